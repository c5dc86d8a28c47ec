/*
 * Finds or creates the world's message target; ShowDialogue may still be empty, and calling it
 * then throws std::bad_function_call.
 */
#include "game/survival/wave_dialogue.h"

#include <memory>

#include "engine/core/world.h"

namespace game {

WaveDialogue& WaveDialogue::of(eng::World& world) {
  if (WaveDialogue* dialogue = world.service<WaveDialogue>()) return *dialogue;
  auto dialogue = std::make_shared<WaveDialogue>();
  world.provide<WaveDialogue>(dialogue);
  return *dialogue;
}

}  // namespace game

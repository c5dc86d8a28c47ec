#pragma once
// The HUD's message routine as a plain function of the text, for callers that do not hold the HUD:
// show the text for 2 seconds of game time, then hide it. The HUD fills it in when it starts; the
// caller starts the returned routine on a component of its own. Empty while there is no HUD.

#include <functional>
#include <string>

#include "engine/core/routine.h"

namespace eng {
class World;
}

namespace game {

struct WaveDialogue {
  std::function<eng::Routine(const std::string& msg)> ShowDialogue;

  // The world's message target, created empty and provided as a service on first use.
  static WaveDialogue& of(eng::World& world);
};

}  // namespace game

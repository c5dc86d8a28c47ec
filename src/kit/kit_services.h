#pragma once
// What the kit keeps in a world: its physics and navigation, made on first use, the game's two
// hooks, the fight's events for effects and sounds, and who may fire now.

#include <memory>

#include "engine/core/layer_services.h"
#include "kit/characters/combat_hooks.h"
#include "kit/characters/fire_tokens.h"
#include "kit/effects/combat_events.h"
#include "kit/effects/sound_cues.h"
#include "kit/player/control_settings.h"

namespace eng {
class World;
}

namespace kit {

class Navigation;
class PhysicsWorld;

struct Services final : eng::LayerServices {
  Services();
  ~Services() override;
  std::unique_ptr<PhysicsWorld> physics;
  std::unique_ptr<Navigation> navigation;
  CombatHooks hooks;
  CombatEvents events;
  FireTokens fire_tokens;
  SoundCues cues;            // what the fight asks to be heard
  ControlSettings controls;  // the player's, as the app last applied them
};

// The world's kit services, made empty on first use.
Services& services(eng::World& world);
// The world's kit services; null while the kit has not been used in it.
Services* find_services(const eng::World& world);

}  // namespace kit

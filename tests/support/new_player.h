#pragma once
// The bot playing like somebody who has never played before: it takes a while to react to an
// enemy coming into sight, turns slowly, and its aim wanders round the enemy's chest. The fairness
// tests run it over a fixed set of seeds and count how often it wins.

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "kit/kit.h"

namespace testing_support {

// The seeds every fairness test plays.
inline const std::vector<std::uint32_t> kNewPlayerSeeds = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// Turns on the world player's bot and makes it play like a newcomer; false when there is none.
inline bool play_like_a_new_player(eng::World& world) {
  eng::Object* player = world.find_with_tag("Player");
  auto* bot = player ? player->get_component<kit::PlayerBot>() : nullptr;
  if (!bot) return false;
  bot->reaction_seconds = 0.7f;           // a person's first look at something new
  bot->turn_degrees_per_second = 120.0f;  // a thumb dragging across the look area
  bot->aim_error_degrees = 4.0f;          // the crosshair wanders about a chest's width at 10 m
  bot->aim_error_seconds = 0.4f;
  bot->aim_tolerance_degrees = 3.0f;  // fires once it thinks it is on
  return kit::set_bot(world, true);
}

}  // namespace testing_support

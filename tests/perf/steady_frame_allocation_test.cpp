// Heap allocations of the main thread in a level-20 fight, counted by the replaced operator new
// this test program is linked with (bench/support/counting_new.cpp). Once the fight has warmed up
// (every list and buffer grown to its size), a frame allocates nothing by itself: what remains
// comes with events (a death's ragdoll bodies and joints, a routine started for a hit flash).

#include <gtest/gtest.h>

#include <cstdint>

#include "allocation_count.h"
#include "content/story/story_data.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "game/core/constants.h"
#include "game/core/game_services.h"
#include "kit/kit.h"
#include "support/game_world.h"

namespace {

constexpr int kWarmUpFrames = 900;
constexpr int kCountedFrames = 600;

struct Fight {
  bool bot = false;
};

// The main thread's allocations over kCountedFrames frames of level 20, after the warm-up.
std::uint64_t allocations_in_fight(const Fight& fight) {
  testing_support::GameWorld game(-1);
  eng::World& world = game.world();
  world.random().reseed(20);
  if (!game::story_table(world)) content::install_story_data(world, content::load_story_data(game.data().assets_dir));
  game::Constants::sceneToLoad = 1;
  game::Constants::selectedLevel = 20;
  game::Constants::currentWeapon = 0;
  world.store().set_int("CurrentLevel", 20);
  world.load_scene_now(1);
  game.frames(1);
  EXPECT_TRUE(kit::set_god_mode(world, true));
  EXPECT_TRUE(kit::set_bot(world, fight.bot));
  game.frames(kWarmUpFrames);
  const std::uint64_t before = korvalent_thread_allocation_count();
  game.frames(kCountedFrames);
  return korvalent_thread_allocation_count() - before;
}

TEST(SteadyFrameAllocations, AFightWithoutDeathsAllocatesNothingFrameByFrame) {
  // The player stands; the enemies see him, close in and shoot (he takes no damage).
  const std::uint64_t count = allocations_in_fight({.bot = false});
  RecordProperty("allocations", static_cast<int>(count));
  EXPECT_EQ(count, 0u) << "over " << kCountedFrames << " frames";
}

TEST(SteadyFrameAllocations, TheBotsFightAllocatesOnlyForItsEvents) {
  // The bot fights: enemies die, and each death builds a ragdoll (about twenty allocations for its
  // bodies, joints and their components). That stays well under one allocation a frame, whereas
  // anything allocated every frame would show here kCountedFrames times over.
  const std::uint64_t count = allocations_in_fight({.bot = true});
  RecordProperty("allocations", static_cast<int>(count));
  EXPECT_LT(count, static_cast<std::uint64_t>(kCountedFrames / 2)) << "over " << kCountedFrames << " frames";
}

}  // namespace

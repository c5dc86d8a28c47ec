// Heap allocations of the main thread in a level-20 fight, counted by the replaced operator new
// this test program is linked with (bench/support/counting_new.cpp). Once the fight has warmed up
// (every list and buffer grown to its size), a frame allocates nothing, nor do the frames where
// something happens: shots, hits, deaths with their ragdolls (whose bodies are made, switched
// off, when the enemy starts, and whose physics entries come from a kept stock).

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

struct Counted {
  std::uint64_t allocations = 0;
  int deaths = 0;  // enemies that died in the counted frames
};

int dead_enemies(eng::World& world) {
  int dead = 0;
  for (kit::NpcDamage* npc : world.find_components<kit::NpcDamage>()) dead += npc->dead() ? 1 : 0;
  return dead;
}

// The main thread's allocations over kCountedFrames frames of level 20, after the warm-up.
Counted allocations_in_fight(const Fight& fight) {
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
  const int dead_before = dead_enemies(world);
  const std::uint64_t before = korvalent_thread_allocation_count();
  game.frames(kCountedFrames);
  const std::uint64_t allocations = korvalent_thread_allocation_count() - before;
  return {allocations, dead_enemies(world) - dead_before};
}

TEST(SteadyFrameAllocations, AFightWithoutDeathsAllocatesNothingFrameByFrame) {
  // The player stands; the enemies see him, close in and shoot (he takes no damage).
  const Counted counted = allocations_in_fight({.bot = false});
  RecordProperty("allocations", static_cast<int>(counted.allocations));
  EXPECT_EQ(counted.allocations, 0u) << "over " << kCountedFrames << " frames";
}

TEST(SteadyFrameAllocations, TheBotsFightWithItsKillsAllocatesNothing) {
  // The bot fights: it shoots, enemies are hit, die and fall as ragdolls.
  const Counted counted = allocations_in_fight({.bot = true});
  RecordProperty("allocations", static_cast<int>(counted.allocations));
  ASSERT_GT(counted.deaths, 0) << "no enemy died in the counted frames, so deaths were not measured";
  EXPECT_EQ(counted.allocations, 0u) << "over " << kCountedFrames << " frames with " << counted.deaths << " deaths";
}

}  // namespace

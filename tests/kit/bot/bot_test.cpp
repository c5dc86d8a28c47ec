// The bot plays the player: in a small walled arena with three enemies it kills all three within
// 60 seconds of game time, the same way on every run with the same seed, and it can be switched
// on and off while the game runs.

#include <gtest/gtest.h>

#include "support/kit_world.h"

namespace kit {
namespace {

using test::KitWorld;

// Builds a walled arena in a fresh KitWorld, lets the bot play it one frame at a time and returns
// the outcome as plain values. The world dies with each call, so two calls with one seed share
// nothing and their results can be compared exactly. A second test keeps one world running and
// flips the bot with set_bot, watching the shot counter before, during and after.
struct ArenaResult {
  int frames_to_clear = -1;
  int ragdoll_deaths = 0;
  float player_hit_points = 0.0f;
};

ArenaResult play_arena(std::uint32_t seed, int max_frames) {
  KitWorld w(seed);
  w.floor();
  for (const glm::vec3& c : {glm::vec3(0, 1.5f, -20), glm::vec3(0, 1.5f, 20)}) {
    make_box(w.world(), {.position = c, .size = {40, 3, 0.5f}, .name = "WallZ"});
  }
  for (const glm::vec3& c : {glm::vec3(-20, 1.5f, 0), glm::vec3(20, 1.5f, 0)}) {
    make_box(w.world(), {.position = c, .size = {0.5f, 3, 40}, .name = "WallX"});
  }
  // The crate stands between the cover point and the enemy starting at (8, -14): that line crosses
  // z = -6 at about x = 4.6, within the crate's 3 to 5.
  make_box(w.world(), {.position = {4, 0.75f, -6}, .size = {2, 1.5f, 1}, .name = "Crate"});
  make_cover_point(w.world(), {.position = {4, 0, -4.5f}});
  std::vector<GunStats> guns = test::test_guns();
  guns[4] = GunStats{.name = "Rifle",
                     .damage = 28,
                     .range = 80,
                     .spread_degrees = 1.5f,
                     .fire_rate = 8,
                     .magazine = 30,
                     .reserve = 150,
                     .reload_seconds = 2.0f,
                     .pellets = 1,
                     .automatic = true};
  PlayerRig rig = make_player_rig(w.world(), {.position = {0, 0, 10}, .guns = guns, .bot = true});
  // Weapon numbers count from one, so weapon 5 is the rifle put at index 4; change both together.
  rig.weapons->weapon(5)->owned = true;
  rig.weapons->first_weapon = 5;
  make_enemy(w.world(), {.position = {-8, 0, -12}, .rotation_degrees = {0, 180, 0}});
  make_enemy(w.world(), {.position = {8, 0, -14}, .rotation_degrees = {0, 180, 0}});
  make_enemy(w.world(), {.position = {12, 0, 6}, .rotation_degrees = {0, 90, 0}});
  ArenaResult result;
  // Only ragdoll deaths reach this hook, so an enemy made with single_body would never be counted
  // and the run would last to max_frames.
  w.hooks().npc_died_as_ragdoll = [&](eng::Object&) { ++result.ragdoll_deaths; };
  for (int f = 1; f <= max_frames; ++f) {
    w.frames(1);
    if (result.ragdoll_deaths == 3) {
      result.frames_to_clear = f;
      break;
    }
  }
  result.player_hit_points = rig.status->hit_points;
  return result;
}

TEST(PlayerBotTest, ClearsASmallArenaOfThreeEnemiesWithinAMinuteTheSameWayEveryRun) {
  // At 60 frames to the second, 60 * 60 is 3600 frames; an uncleared arena leaves -1 and fails the
  // next check.
  const ArenaResult first = play_arena(42, 60 * 60);
  ASSERT_GT(first.frames_to_clear, 0) << "enemies left after 60 s of game time";
  RecordProperty("seconds_to_clear", std::to_string(first.frames_to_clear / 60.0));
  EXPECT_GT(first.player_hit_points, 0.0f);
  const ArenaResult again = play_arena(42, 60 * 60);
  EXPECT_EQ(again.frames_to_clear, first.frames_to_clear);
  EXPECT_EQ(again.player_hit_points, first.player_hit_points);
}

TEST(PlayerBotTest, SwitchesOnAndOffWhileTheGameRuns) {
  KitWorld w;
  w.floor();
  PlayerRig rig = make_player_rig(w.world(), {.guns = test::test_guns()});
  rig.weapons->weapon(1)->owned = true;
  rig.weapons->first_weapon = 1;
  eng::Object& enemy = make_enemy(w.world(), {.position = {6, 0, -8}});
  w.seconds(1.0);
  EXPECT_EQ(rig.weapons->shots_fired(), 0) << "no bot, no person: nobody shoots";
  ASSERT_TRUE(set_bot(w.world(), true));
  w.seconds(3.0);
  EXPECT_GT(rig.weapons->shots_fired(), 0);
  EXPECT_TRUE(enemy.get_component<NpcDamage>()->dead());
  set_bot(w.world(), false);
  const int shots = rig.weapons->shots_fired();
  // The first enemy is dead by now, so without a new target a bot still switched on could also
  // stay silent.
  make_enemy(w.world(), {.position = {-6, 0, -8}});
  w.seconds(2.0);
  EXPECT_EQ(rig.weapons->shots_fired(), shots);
}

}  // namespace
}  // namespace kit

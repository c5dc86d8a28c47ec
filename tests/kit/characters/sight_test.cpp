// Enemy sight and tactics: a wall blocks the view, the view cone limits it from idle, a hit
// alerts an enemy that saw nothing, and an alerted enemy closes in and shoots the player.

#include <gtest/gtest.h>

#include "support/kit_world.h"

namespace kit {
namespace {

using test::KitWorld;

// Checks sight at two levels: first by calling can_see directly with a fixed eye, cone and target,
// then by letting enemies run and reading their state, shots and position. The direct test changes
// one thing at a time from a view that succeeds, so each refusal has a single cause. The later
// tests use the same layout, with the player at the origin and enemies at negative z; a yaw of 180
// degrees turns an enemy to face the player, and no rotation leaves its back to him.
TEST(SightTest, AWallBlocksTheViewAndTheConeLimitsIt) {
  KitWorld w;
  w.floor();
  PlayerRig rig = make_player_rig(w.world(), {.position = {0, 0, 0}});
  eng::Object& watcher = make_enemy(w.world(), {.position = {0, 0, -10}, .rotation_degrees = {0, 180, 0}});
  w.frames(1);
  const glm::vec3 eye = watcher.world_position() + glm::vec3(0, 1.6f, 0);
  const glm::vec3 chest(0, 1.2f, 0);
  const SightCone cone{.range = 30, .cone_degrees = 120};
  EXPECT_TRUE(can_see(w.physics(), eye, forward_of(watcher), cone, chest, *rig.player, &watcher));
  EXPECT_FALSE(can_see(w.physics(), eye, -forward_of(watcher), cone, chest, *rig.player, &watcher)) << "behind it";
  EXPECT_FALSE(
      can_see(w.physics(), eye, forward_of(watcher), {.range = 5, .cone_degrees = 120}, chest, *rig.player, &watcher));
  // Halfway along, the line from the eye at 1.6 m to the chest at 1.2 m is 1.4 m up, well inside
  // this 3 m wall. The call below otherwise repeats the one that succeeded.
  make_box(w.world(), {.position = {0, 1.5f, -5}, .size = {4, 3, 0.3f}, .name = "Wall"});
  EXPECT_FALSE(can_see(w.physics(), eye, forward_of(watcher), cone, chest, *rig.player, &watcher));
}

TEST(EnemyAiTest, BehindAWallItStaysIdleWithAClearViewItAttacks) {
  KitWorld w;
  w.floor();
  PlayerRig rig = make_player_rig(w.world(), {.position = {0, 0, 0}});
  eng::Object& blind = make_enemy(w.world(), {.position = {-6, 0, -10}, .rotation_degrees = {0, 180, 0}});
  eng::Object& clear = make_enemy(w.world(), {.position = {6, 0, -10}, .rotation_degrees = {0, 180, 0}});
  // The wall covers x from -9 to -3. The line from the blind enemy to the player crosses z = -7 at
  // x = -4.2 and is blocked; the other enemy's crosses at 4.2 and is clear.
  make_box(w.world(), {.position = {-6, 1.5f, -7}, .size = {6, 3, 0.3f}, .name = "Wall"});
  w.seconds(3.0);
  EXPECT_EQ(blind.get_component<EnemyAi>()->state(), EnemyState::idle);
  EXPECT_EQ(blind.get_component<EnemyAi>()->shots_fired(), 0);
  EXPECT_EQ(clear.get_component<EnemyAi>()->state(), EnemyState::attack);
  EXPECT_GT(clear.get_component<EnemyAi>()->shots_fired(), 0);
  EXPECT_LT(rig.status->hit_points, 100.0f) << "some of its shots land";
}

TEST(EnemyAiTest, AHitAlertsAnEnemyThatSawNothingAndItComesAfterThePlayer) {
  KitWorld w;
  w.floor();
  PlayerRig rig = make_player_rig(w.world(), {.position = {0, 0, 0}});
  // Facing away, 25 m off.
  eng::Object& enemy = make_enemy(w.world(), {.position = {0, 0, -25}});
  w.seconds(1.0);
  auto* ai = enemy.get_component<EnemyAi>();
  ASSERT_EQ(ai->state(), EnemyState::idle);
  // No Hit is passed, so the damage alone has to raise the alarm, with no point or direction to go
  // by.
  enemy.get_component<NpcDamage>()->apply_damage(10);
  w.seconds(4.0);
  EXPECT_NE(ai->state(), EnemyState::idle);
  EXPECT_GT(enemy.world_position().z, -20.0f) << "it closed in";
  EXPECT_GT(ai->shots_fired(), 0);
  (void)rig;
}

TEST(EnemyAiTest, AHurtEnemyFallsBackToCover) {
  KitWorld w;
  w.floor();
  make_player_rig(w.world(), {.position = {0, 0, 0}});
  eng::Object& cover = make_cover_point(w.world(), {.position = {5, 0, -12}});
  eng::Object& enemy = make_enemy(w.world(), {.position = {0, 0, -10}, .rotation_degrees = {0, 180, 0}});
  w.seconds(1.5);
  // This leaves 40 of the default 100 hit points: hurt, but alive to retreat.
  enemy.get_component<NpcDamage>()->apply_damage(60);
  w.seconds(4.0);
  EXPECT_LT(glm::length(enemy.world_position() - cover.world_position()), 1.0f);
  // Being the holder shows that the enemy claimed the point and did not just happen to stop near
  // it.
  EXPECT_EQ(cover.get_component<CoverPoint>()->holder.get(), &enemy);
}

}  // namespace
}  // namespace kit

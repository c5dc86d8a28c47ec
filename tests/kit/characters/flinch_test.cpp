// A hit enemy flinches: it holds its fire for the flinch and its body tips along the round's
// travel, then stands straight again facing where it faced.

#include <gtest/gtest.h>

#include "kit/characters/flinch.h"
#include "support/kit_world.h"

namespace kit {
namespace {

using test::KitWorld;

float tip_degrees(const eng::Object& o) {
  const glm::vec3 up = o.transform().rotation * glm::vec3(0, 1, 0);
  return glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f)));
}

TEST(FlinchTest, AHitHoldsTheEnemysFireAndTipsItsBodyForAMoment) {
  KitWorld w;
  w.floor();
  PlayerRig rig = make_player_rig(w.world(), {.position = {0, 0, 0}});
  rig.status->god_mode = true;
  // Facing the player, 8 m away: it sees and shoots.
  eng::Object& enemy =
      make_enemy(w.world(), {.position = {0, 0, -8}, .rotation_degrees = {0, 180, 0}, .hit_points = 1000.0f});
  auto* ai = enemy.get_component<EnemyAi>();
  auto* flinch = enemy.get_component<Flinch>();
  ASSERT_NE(flinch, nullptr) << "every enemy flinches";
  w.seconds(2.0);
  ASSERT_GT(ai->shots_fired(), 0) << "the fight is on";
  const glm::vec3 facing = forward_of(enemy);

  // Hit again and again, it never gets a shot away.
  const int shots = ai->shots_fired();
  for (int i = 0; i < 12; ++i) {
    enemy.get_component<NpcDamage>()->apply_damage(1.0f, Hit{{0, 1.2f, -8}, {0, 0, -1}, 0.0f});
    EXPECT_TRUE(flinch->flinching());
    w.seconds(0.15);
  }
  EXPECT_EQ(ai->shots_fired(), shots);

  // One more hit: the body tips back away from the player, then straightens.
  enemy.get_component<NpcDamage>()->apply_damage(1.0f, Hit{{0, 1.2f, -8}, {0, 0, -1}, 0.0f});
  w.seconds(flinch->seconds * 0.5);
  EXPECT_GT(tip_degrees(enemy), flinch->tilt_degrees * 0.7f);
  const glm::vec3 up = enemy.transform().rotation * glm::vec3(0, 1, 0);
  EXPECT_LT(up.z, 0.0f) << "tipped along the round, away from the player";
  w.seconds(flinch->seconds);
  EXPECT_FALSE(flinch->flinching());
  EXPECT_LT(tip_degrees(enemy), 0.01f);
  EXPECT_GT(glm::dot(forward_of(enemy), facing), 0.99f);
  w.seconds(2.0);
  EXPECT_GT(ai->shots_fired(), shots) << "and fights on";
}

TEST(FlinchTest, AnIdleEnemyNeverKeepsATipOnceTheFlinchEnds) {
  KitWorld w;
  w.floor();
  // Nobody to fight: the behaviour never turns the body, so only the flinch moves it.
  eng::Object& enemy = make_enemy(w.world(), {.position = {0, 0, -8}});
  w.frames(1);
  for (int i = 0; i < 3; ++i) {
    enemy.get_component<NpcDamage>()->apply_damage(1.0f, Hit{{0, 1.2f, -8}, {1, 0, 0}, 0.0f});
    w.seconds(0.1);
  }
  EXPECT_GT(tip_degrees(enemy), 1.0f);
  w.seconds(1.0);
  EXPECT_LT(tip_degrees(enemy), 0.01f);
}

}  // namespace
}  // namespace kit

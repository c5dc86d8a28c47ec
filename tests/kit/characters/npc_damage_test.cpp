// The NPC damage operation: nothing at 0 hit points or below, a death at most once, the ragdoll
// path reporting through the hook inside the operation and the single-body path reporting
// nothing, two deaths in one frame counted one after the other, and a dead body out of the way of
// shots.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/kit_world.h"

namespace kit {
namespace {

using test::KitWorld;

class NpcDamageTest : public ::testing::Test {
 protected:
  NpcDamageTest() {
    w.floor();
    w.hooks().npc_died_as_ragdoll = [this](eng::Object& o) {
      reported.push_back(o.name());
      if (inside) inside_operation = true;
      if (auto* r = o.get_component<Ragdoll>()) ragdoll_active_at_report = r->active();
    };
  }
  // Damages through the operation, noting whether the hook ran inside it.
  void hit(eng::Object& o, float amount) {
    inside = true;
    o.get_component<NpcDamage>()->apply_damage(amount, Hit{o.world_position() + glm::vec3(0, 1.2f, 0), {0, 0, -1}, 30});
    inside = false;
  }

  KitWorld w;
  std::vector<std::string> reported;
  bool inside = false;
  bool inside_operation = false;
  bool ragdoll_active_at_report = false;
};

TEST_F(NpcDamageTest, RagdollDeathReportsOnceInsideTheOperationAfterTheSwitch) {
  eng::Object& enemy = make_enemy(w.world(), {.position = {0, 0, -5}, .name = "Grunt"});
  w.frames(1);
  const std::size_t bodies_before = w.physics().body_count();
  hit(enemy, 60);
  EXPECT_TRUE(reported.empty());
  hit(enemy, 60);
  ASSERT_EQ(reported, std::vector<std::string>{"Grunt"});
  EXPECT_TRUE(inside_operation);
  EXPECT_TRUE(ragdoll_active_at_report);
  // Six limbs instead of one capsule.
  EXPECT_EQ(w.physics().body_count(), bodies_before - 1 + 6);
  hit(enemy, 60);
  enemy.get_component<NpcDamage>()->apply_damage(1000);
  EXPECT_EQ(reported.size(), 1u);
  EXPECT_EQ(enemy.get_component<NpcDamage>()->deaths(), 1);
}

TEST_F(NpcDamageTest, ReturnsAtOnceWhenHitPointsAreAlreadyGone) {
  eng::Object& enemy = make_enemy(w.world(), {.position = {0, 0, -5}});
  w.frames(1);
  auto* npc = enemy.get_component<NpcDamage>();
  npc->hit_points = 0.0f;
  hit(enemy, 50);
  EXPECT_FLOAT_EQ(npc->hit_points, 0.0f);
  EXPECT_EQ(npc->deaths(), 0);
  EXPECT_FALSE(enemy.get_component<Ragdoll>()->active());
  EXPECT_TRUE(reported.empty());
}

TEST_F(NpcDamageTest, SingleBodyDeathReportsNothing) {
  eng::Object& enemy = make_enemy(w.world(), {.position = {0, 0, -5}, .single_body = true});
  w.frames(1);
  hit(enemy, 500);
  EXPECT_TRUE(enemy.get_component<NpcDamage>()->dead());
  EXPECT_EQ(enemy.get_component<NpcDamage>()->deaths(), 1);
  EXPECT_TRUE(reported.empty());
  EXPECT_FALSE(enemy.get_component<CapsuleCollider>()->enabled()) << "a dead body stops bullets no more";
}

TEST_F(NpcDamageTest, AHostageDyingAsARagdollIsReportedLikeAnyCharacter) {
  eng::Object& girl = make_hostage(w.world(), {.position = {2, 0, -3}});
  w.frames(1);
  EXPECT_EQ(girl.name(), "Girl");
  hit(girl, 500);
  EXPECT_EQ(reported, std::vector<std::string>{"Girl"});
}

TEST_F(NpcDamageTest, TwoDeathsInOneFrameCountDownOneAfterTheOther) {
  eng::Object& a = make_enemy(w.world(), {.position = {-2, 0, -5}, .name = "A"});
  eng::Object& b = make_enemy(w.world(), {.position = {2, 0, -5}, .name = "B"});
  w.frames(1);
  int enemies_left = 2;
  std::vector<int> counts;
  w.hooks().npc_died_as_ragdoll = [&](eng::Object&) { counts.push_back(--enemies_left); };
  // One grenade, both in reach: both die inside the same explosion.
  explode_at(w.world(), {0, 0.1f, -5}, 6.0f, 300.0f);
  EXPECT_EQ(counts, (std::vector<int>{1, 0}));
  EXPECT_TRUE(a.get_component<NpcDamage>()->dead());
  EXPECT_TRUE(b.get_component<NpcDamage>()->dead());
}

TEST_F(NpcDamageTest, TheRagdollFallsToTheFloorAndStaysInOnePiece) {
  eng::Object& enemy = make_enemy(w.world(), {.position = {0, 0, -5}});
  w.frames(1);
  hit(enemy, 500);
  w.seconds(3.0);
  eng::Object* head = enemy.child("Head");
  eng::Object* torso = enemy.child("Torso");
  ASSERT_TRUE(head && torso);
  EXPECT_LT(head->world_position().y, 0.6f);
  EXPECT_GT(head->world_position().y, 0.0f);
  EXPECT_LT(glm::length(head->world_position() - torso->world_position()), 0.7f);
}

TEST_F(NpcDamageTest, ADeadBodyLiesOutOfTheWayOfShotsAndSightButOnTheFloor) {
  // A corpse between the player and an enemy behind it: the shot and the enemy's sight line
  // pass it by; rays looking for dead bodies find it.
  eng::Object& dead = make_enemy(w.world(), {.position = {0, 0, -5}, .name = "Dead"});
  eng::Object& behind = make_enemy(w.world(), {.position = {0, 0, -9}, .name = "Behind"});
  w.frames(1);
  hit(dead, 500);
  w.seconds(2.0);
  eng::Object* torso = dead.child("Torso");
  ASSERT_NE(torso, nullptr);
  const glm::vec3 over = torso->world_position();
  ASSERT_LT(over.y, 0.6f) << "the body did not fall";
  const glm::vec3 eye(over.x, over.y + 0.05f, 0.0f);
  const glm::vec3 far(over.x, over.y + 0.05f, -12.0f);
  auto shot = w.physics().raycast(eye, far, layer::kShot);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->object->name(), "Behind") << "a shot stopped at the dead body";
  auto limb = w.physics().raycast(eye, far, layer::kRagdoll);
  ASSERT_TRUE(limb);
  EXPECT_TRUE(is_within(limb->object, &dead));
  // Still alive, the one behind was never given a ragdoll body.
  EXPECT_FALSE(behind.get_component<Ragdoll>()->active());
  EXPECT_FALSE(w.physics().raycast({0, 1, -9}, {0, 1, -9.5f}, layer::kRagdoll));
}

TEST_F(NpcDamageTest, NonsenseAmountsDoNothing) {
  eng::Object& enemy = make_enemy(w.world(), {.position = {0, 0, -5}});
  w.frames(1);
  auto* npc = enemy.get_component<NpcDamage>();
  npc->apply_damage(-50);
  npc->apply_damage(std::nanf(""));
  npc->apply_damage(0);
  EXPECT_FLOAT_EQ(npc->hit_points, 100.0f);
}

}  // namespace
}  // namespace kit

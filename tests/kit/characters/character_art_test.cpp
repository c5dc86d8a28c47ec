// Characters drawn by their models: the look and gun chosen by weapon and skill, the gun held on
// the hand's socket, the primitive limbs kept only as stand-ins, the walk following the motor,
// and after a ragdoll death the skeleton following the six limb bodies; far or unseen characters
// posed every few frames.

#include <gtest/gtest.h>

#include <memory>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/art/art_data.h"
#include "content/data/game_config.h"
#include "engine/animation/animator.h"
#include "engine/render/mesh.h"
#include "engine/render/model_description.h"
#include "engine/render/model_items.h"
#include "engine/render/scene_view.h"
#include "support/kit_world.h"

namespace kit {
namespace {

using test::KitWorld;

std::shared_ptr<const CharacterArt> art() {
  static const std::shared_ptr<const CharacterArt> loaded = content::load_character_art(content::default_assets_dir());
  return loaded;
}

// An enemy with the game's art standing at position, built field by field: GCC 12 at -O3 takes
// a designated temporary's strings as uninitialised.
eng::Object& make_enemy_at(eng::World& world, glm::vec3 position) {
  EnemyDef def;
  def.position = position;
  def.art = art();
  return make_enemy(world, def);
}

struct LookCase {
  const char* weapon;
  float skill;
  const char* look;  // the model's name
  const char* gun;
};

class EnemyLook : public ::testing::TestWithParam<LookCase> {};

TEST_P(EnemyLook, FollowsTheWeaponAndSkill) {
  const LookCase& c = GetParam();
  KitWorld w;
  w.floor();
  EnemyTuning tuning;
  tuning.weapon = c.weapon;
  tuning.skill = c.skill;
  eng::Object& enemy = make_enemy(w.world(), {.position = {0, 0, -5}, .tuning = tuning, .art = art()});
  w.frames(1);
  const auto* body = enemy.get_component<eng::ModelDescription>();
  ASSERT_NE(body, nullptr);
  ASSERT_NE(body->model, nullptr);
  EXPECT_EQ(body->model->name, std::string("assets/models/characters/") + c.look + ".glb");
  const eng::Object* held = enemy.child("HeldGun");
  ASSERT_NE(held, nullptr);
  const auto* gun = held->get_component<eng::ModelDescription>();
  ASSERT_NE(gun->model, nullptr);
  EXPECT_EQ(gun->model->name, std::string("assets/models/weapons/") + c.gun + ".glb");
}

INSTANTIATE_TEST_SUITE_P(Weapons, EnemyLook,
                         ::testing::Values(LookCase{"rifle", 0.3f, "enemy_rifleman", "assault_rifle"},
                                           LookCase{"pistol", 0.5f, "enemy_rifleman", "service_pistol"},
                                           LookCase{"rifle", 0.9f, "enemy_gunner", "assault_rifle"},
                                           LookCase{"smg", 0.2f, "enemy_gunner", "compact_smg"},
                                           LookCase{"shotgun", 0.1f, "enemy_gunner", "pump_shotgun"},
                                           LookCase{"sniper", 0.9f, "enemy_scout", "sniper_rifle"},
                                           LookCase{"flamethrower", 0.3f, "enemy_rifleman", "assault_rifle"}));

TEST(CharacterModel, HoldsItsGunInTheRightHandAndKeepsTheLimbsAsStandIns) {
  KitWorld w;
  w.floor();
  eng::Object& enemy = make_enemy_at(w.world(), {2, 0, -5});
  eng::Object& girl = make_hostage(w.world(), {.position = {-2, 0, -5}, .art = art()});
  w.frames(2);
  EXPECT_EQ(girl.get_component<eng::ModelDescription>()->model, art()->hostage);
  EXPECT_EQ(girl.child("HeldGun"), nullptr) << "the hostage is unarmed";
  for (const eng::Object* character : {&enemy, &girl}) {
    for (const LimbJoint& link : kLimbJoints) {
      const eng::Object* limb = character->child(link.limb);
      ASSERT_NE(limb, nullptr) << link.limb;
      EXPECT_TRUE(limb->get_component<eng::MeshDescription>()->stand_in) << link.limb;
    }
  }
  // The gun's grip sits in the palm: a few centimetres from the right hand's joint.
  const auto* animator = enemy.get_component<eng::Animator>();
  const int hand = animator->model()->skeleton.find("hand_r");
  const glm::vec3 hand_at =
      glm::vec3(eng::world_matrix(enemy) * animator->joint_matrices()[static_cast<std::size_t>(hand)][3]);
  const glm::vec3 grip_at = glm::vec3(eng::world_matrix(*enemy.child("HeldGun"))[3]);
  EXPECT_LT(glm::distance(hand_at, grip_at), 0.1f);
  // Both are drawn, the enemy posed by its animator.
  int posed = 0;
  for (const eng::ModelDrawItem& item : eng::collect_model_items(w.world())) {
    EXPECT_FALSE(item.in_hand);
    if (item.skin) ++posed;
  }
  EXPECT_EQ(posed, 2);
}

TEST(CharacterModel, WalksAtTheMotorsSpeed) {
  KitWorld w;
  w.floor();
  eng::Object& girl = make_hostage(w.world(), {.position = {0, 0, -5}, .art = art()});
  w.frames(2);
  auto* animator = girl.get_component<eng::Animator>();
  const int thigh = animator->model()->skeleton.find("thigh_l");
  const glm::quat still = animator->pose()[static_cast<std::size_t>(thigh)].rotation;
  girl.get_component<CharacterMotor>()->velocity = {0.0f, 0.0f, -2.0f};
  w.seconds(0.3);
  const glm::quat walking = animator->pose()[static_cast<std::size_t>(thigh)].rotation;
  EXPECT_GT(glm::degrees(glm::angle(glm::inverse(still) * walking)), 5.0f) << "the legs swing";
}

TEST(CharacterModel, AfterARagdollDeathTheSkeletonFollowsTheLimbBodies) {
  KitWorld w;
  w.floor();
  eng::Object& enemy = make_enemy_at(w.world(), {0, 0, -5});
  w.frames(2);
  enemy.get_component<NpcDamage>()->apply_damage(1000,
                                                 Hit{enemy.world_position() + glm::vec3(0, 1.4f, 0), {0, 0, -1}, 60});
  ASSERT_TRUE(enemy.get_component<Ragdoll>()->active());
  w.frames(1);
  const auto* animator = enemy.get_component<eng::Animator>();
  const auto joint_at = [&](const char* name) {
    const int j = animator->model()->skeleton.find(name);
    return glm::vec3(eng::world_matrix(enemy) * animator->joint_matrices()[static_cast<std::size_t>(j)][3]);
  };
  const auto limb_at = [&](const char* name) { return glm::vec3(eng::world_matrix(*enemy.child(name))[3]); };
  const float head_offset = glm::distance(joint_at("head"), limb_at("Head"));
  const glm::vec3 head_before = joint_at("head");
  w.seconds(1.5);
  // The body has fallen: the head is lower, and still where its limb body is.
  EXPECT_LT(joint_at("head").y, head_before.y - 0.5f);
  EXPECT_NEAR(glm::distance(joint_at("head"), limb_at("Head")), head_offset, 0.02f);
  // And the body holds together: the head stays on the shoulders, the thighs on the hips.
  EXPECT_NEAR(glm::distance(joint_at("head"), joint_at("chest")), 0.29f, 0.1f);
  EXPECT_NEAR(glm::distance(joint_at("thigh_l"), joint_at("thigh_r")), 0.2f, 0.1f);
  EXPECT_NEAR(glm::distance(joint_at("upperarm_l"), joint_at("chest")), 0.29f, 0.1f);
  EXPECT_NEAR(glm::distance(joint_at("hips"), joint_at("chest")), 0.33f, 0.05f) << "the trunk falls as one";
  EXPECT_NEAR(glm::distance(joint_at("hips"), joint_at("thigh_l")), 0.1f, 0.1f);
  EXPECT_EQ(enemy.child("HeldGun")->get_component<eng::ModelDescription>()->model, nullptr) << "the gun is dropped";
}

struct IntervalCase {
  glm::vec3 at;  // the character, seen from an eye at the origin looking along -z
  int interval;
};

class AnimationInterval : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(AnimationInterval, FallsWithDistanceAndBehindTheEye) {
  EXPECT_EQ(animation_interval({0, 1.6f, 0}, {0, 0, -1}, GetParam().at), GetParam().interval);
}

INSTANTIATE_TEST_SUITE_P(Places, AnimationInterval,
                         ::testing::Values(IntervalCase{{0, 0, -5}, 1}, IntervalCase{{15, 0, -10}, 1},
                                           IntervalCase{{0, 0, -30}, 2}, IntervalCase{{-20, 0, -25}, 2},
                                           IntervalCase{{0, 0, -60}, 4}, IntervalCase{{0, 0, 10}, 4},
                                           IntervalCase{{30, 0, 1}, 4}, IntervalCase{{1, 0, 2}, 1}));

TEST(AnimationInterval, FollowsTheMainCamera) {
  KitWorld w;
  w.floor();
  eng::Object& camera = w.world().create("Eye");
  camera.set_tag("MainCamera");
  camera.transform().position = {0, 1.6f, 0};
  eng::Object& near = make_enemy_at(w.world(), {0, 0, -5});
  eng::Object& far = make_enemy_at(w.world(), {0, 0, -50});
  w.frames(2);
  EXPECT_EQ(near.get_component<eng::Animator>()->update_interval(), 1);
  EXPECT_EQ(far.get_component<eng::Animator>()->update_interval(), 4);
  // The camera turns about: the near one is now behind it, the far one still far.
  camera.transform().rotation = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
  w.frames(1);
  EXPECT_EQ(near.get_component<eng::Animator>()->update_interval(), 4);
  camera.transform().rotation = glm::quat(1, 0, 0, 0);
  camera.transform().position = {0, 1.6f, -40};
  w.frames(1);
  EXPECT_EQ(far.get_component<eng::Animator>()->update_interval(), 1);
}

}  // namespace
}  // namespace kit

// The player's arms in first person: the weapon in hand rides on the arms' hand socket exactly
// where a weapon in hand belongs, the arms recoil with a shot and settle again, bob with the walk,
// lag behind a turn and dip through a reload, the plain shapes become stand-ins, and the arms and
// gun are drawn as in hand.

#include <gtest/gtest.h>

#include <memory>

#include <glm/geometric.hpp>

#include "content/art/art_data.h"
#include "content/data/game_config.h"
#include "content/guns/gun_data.h"
#include "engine/render/mesh.h"
#include "engine/render/model_description.h"
#include "engine/render/model_items.h"
#include "engine/render/scene_view.h"
#include "kit/physics/character_motor.h"
#include "kit/player/player_rig.h"
#include "kit/player/view_model.h"
#include "support/kit_world.h"

namespace kit {
namespace {

using test::KitWorld;

// A player with the real arms and weapon models on a floor.
struct FirstPerson {
  explicit FirstPerson(bool gun_models = false) {
    w.floor();
    std::vector<std::string> names;
    if (gun_models) {
      for (const GunStats& gun : content::load_gun_stats(content::default_assets_dir())) names.push_back(gun.name);
    } else {
      for (const GunStats& gun : test::test_guns()) names.push_back(gun.name);
    }
    art = content::load_player_art(content::default_assets_dir(), names);
    rig = make_player_rig(w.world(), {.guns = test::test_guns(), .art = art});
    w.frames(2);
  }

  // The model object of the weapon in hand, in the camera's space.
  glm::mat4 in_camera() {
    eng::Object* weapon = rig.weapons->weapon_object(rig.weapons->current_index());
    for (eng::Object* child : weapon->children()) {
      if (child->tag() == "gun") return glm::inverse(eng::world_matrix(*rig.camera)) * eng::world_matrix(*child);
    }
    ADD_FAILURE() << "no model tagged gun";
    return glm::mat4(1.0f);
  }
  glm::vec3 held_at() { return glm::vec3(in_camera()[3]); }
  ViewModel& view() { return *rig.weapon_root->child("Arms")->get_component<ViewModel>(); }
  eng::Input& input() { return w.world().input(); }

  KitWorld w;
  std::shared_ptr<const PlayerArt> art;
  PlayerRig rig;
};

TEST(ViewModel, TheWeaponInHandSitsOnTheArmsWhereAWeaponInHandBelongs) {
  FirstPerson p;
  ASSERT_NE(p.rig.weapon_root->child("Arms"), nullptr);
  const glm::mat4 held = p.in_camera();
  EXPECT_LT(glm::distance(glm::vec3(held[3]), glm::vec3(0.18f, -0.24f, -0.52f)), 0.01f);
  // Pointing along the view: its -z is the camera's -z.
  EXPECT_GT(glm::dot(glm::normalize(glm::vec3(held * glm::vec4(0, 0, -1, 0))), glm::vec3(0, 0, -1)), 0.999f);
  eng::Object* weapon = p.rig.weapons->weapon_object(p.rig.weapons->current_index());
  int stand_ins = 0;
  for (eng::Object* child : weapon->children()) {
    if (auto* shape = child->get_component<eng::MeshDescription>(); shape && shape->stand_in) ++stand_ins;
  }
  EXPECT_EQ(stand_ins, 1);
  int in_hand = 0;
  for (const eng::ModelDrawItem& item : eng::collect_model_items(p.w.world())) in_hand += item.in_hand ? 1 : 0;
  EXPECT_EQ(in_hand, 2) << "the arms and the one weapon drawn";
}

// A second, identical player that does not fire shows where the gun would be at each moment (the
// arms breathe a little while idle).
TEST(ViewModel, ARecoilMovesTheGunAndItSettlesBack) {
  FirstPerson firing;
  FirstPerson quiet;
  for (FirstPerson* p : {&firing, &quiet}) {
    p->rig.weapons->switch_to(1);
    p->w.seconds(1.0);
  }
  ASSERT_TRUE(firing.rig.weapons->fire());
  for (FirstPerson* p : {&firing, &quiet}) p->w.frames(4);
  EXPECT_GT(glm::distance(firing.held_at(), quiet.held_at()), 0.005f) << "the shot moves the gun";
  for (FirstPerson* p : {&firing, &quiet}) p->w.seconds(1.0);
  EXPECT_LT(glm::distance(firing.held_at(), quiet.held_at()), 0.001f) << "and it settles";
}

TEST(ViewModel, TheGunBobsWhileWalkingAndRestsStandingStill) {
  FirstPerson p;
  p.rig.weapons->switch_to(1);
  p.w.seconds(1.0);
  EXPECT_LT(glm::length(p.view().offset()), 1e-4f) << "standing still";
  p.input().press_key(eng::Key::forward);
  glm::vec3 lowest{0.0f}, highest{0.0f};
  for (int i = 0; i < 90; ++i) {
    p.w.frames(1);
    lowest = glm::min(lowest, p.view().offset());
    highest = glm::max(highest, p.view().offset());
  }
  ASSERT_GT(glm::length(glm::vec2(p.rig.player->get_component<CharacterMotor>()->velocity.x,
                                  p.rig.player->get_component<CharacterMotor>()->velocity.z)),
            1.0f)
      << "the player does not walk";
  EXPECT_GT(highest.x - lowest.x, 0.01f) << "no sway from side to side with the steps";
  EXPECT_GT(highest.y - lowest.y, 0.003f) << "no dip with the footfalls";
  p.input().release_key(eng::Key::forward);
  p.w.seconds(1.5);
  EXPECT_LT(glm::length(p.view().offset()), 1e-3f) << "the bob goes on after stopping";
}

TEST(ViewModel, TheGunLagsBehindATurnOfTheViewAndCatchesUp) {
  struct Case {
    const char* what;
    float mouse_x;
    float mouse_y;
    int side;  // the sign the gun moves to, across (x) for a turn, up and down (y) for a look
  };
  const Case cases[] = {
      {"turning right", 6.0f, 0.0f, -1}, {"turning left", -6.0f, 0.0f, 1}, {"looking up", 0.0f, 6.0f, -1}};
  for (const Case& c : cases) {
    FirstPerson p;
    p.rig.weapons->switch_to(1);
    p.w.seconds(1.0);
    p.input().set_pointer_locked(true);
    // Mouse movement counts for the frame it comes in.
    for (int i = 0; i < 10; ++i) {
      p.input().set_axis("Mouse X", c.mouse_x);
      p.input().set_axis("Mouse Y", c.mouse_y);
      p.w.frames(1);
    }
    const glm::vec3 during = p.view().offset();
    const float moved = c.mouse_x != 0.0f ? during.x : during.y;
    EXPECT_GT(moved * static_cast<float>(c.side), 0.004f) << c.what;
    EXPECT_LE(glm::length(glm::vec2(during)), p.view().motion.sway_max_metres * 1.5f) << c.what;
    p.input().set_axis("Mouse X", 0.0f);
    p.input().set_axis("Mouse Y", 0.0f);
    p.w.seconds(1.0);
    EXPECT_LT(glm::length(p.view().offset()), 1e-3f) << c.what << ": the gun does not catch up";
  }
}

TEST(ViewModel, AReloadDipsTheGunOutOfTheWayAndBringsItBack) {
  // The test guns with the game's gun models, so that the gun in hand rides on the arms.
  FirstPerson reloading(true);
  FirstPerson quiet(true);
  for (FirstPerson* p : {&reloading, &quiet}) {
    p->rig.weapons->weapon(1)->owned = true;
    p->rig.weapons->switch_to(1);
    p->w.seconds(1.0);
  }
  ASSERT_TRUE(reloading.rig.weapons->fire());
  reloading.w.seconds(0.5);
  quiet.w.seconds(0.5);
  ASSERT_TRUE(reloading.rig.weapons->reload());
  // Halfway through the test guns' one-second reload the gun is well down.
  reloading.w.seconds(0.5);
  quiet.w.seconds(0.5);
  EXPECT_LT(reloading.held_at().y - quiet.held_at().y, -0.05f) << "the gun stays up through the reload";
  reloading.w.seconds(1.5);
  quiet.w.seconds(1.5);
  EXPECT_FALSE(reloading.rig.weapons->reloading());
  EXPECT_LT(glm::distance(reloading.held_at(), quiet.held_at()), 0.002f) << "the gun does not come back";
}

}  // namespace
}  // namespace kit

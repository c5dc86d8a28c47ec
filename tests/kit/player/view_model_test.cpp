// The player's arms in first person: the weapon in hand rides on the arms' hand socket exactly
// where a weapon in hand belongs, the arms recoil with a shot and settle again, the plain shapes
// become stand-ins, and the arms and gun are drawn as in hand.

#include <gtest/gtest.h>

#include <memory>

#include <glm/geometric.hpp>

#include "content/art/art_data.h"
#include "content/data/game_config.h"
#include "engine/render/mesh.h"
#include "engine/render/model_description.h"
#include "engine/render/model_items.h"
#include "engine/render/scene_view.h"
#include "kit/player/player_rig.h"
#include "support/kit_world.h"

namespace kit {
namespace {

using test::KitWorld;

// A player with the real arms and weapon models on a floor.
struct FirstPerson {
  FirstPerson() {
    w.floor();
    std::vector<std::string> names;
    for (const GunStats& gun : test::test_guns()) names.push_back(gun.name);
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

}  // namespace
}  // namespace kit

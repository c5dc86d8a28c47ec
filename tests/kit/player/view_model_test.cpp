// The player's arms in first person: the weapon in hand rides on the arms' hand socket exactly
// where a weapon in hand belongs, the arms recoil with a shot and settle again, bob with the walk,
// lag behind a turn and dip through a reload, the plain shapes become stand-ins, and the arms and
// gun are drawn as in hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "content/art/art_data.h"
#include "content/data/game_config.h"
#include "content/guns/gun_data.h"
#include "engine/animation/animator.h"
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

// The weapon in hand through the hand's lens: x and y from -1 to 1 across the screen.
glm::vec2 on_screen(glm::vec3 in_camera) {
  const glm::mat4 lens = glm::perspective(glm::radians(eng::kHandFieldOfView), 16.0f / 9.0f, 0.01f, 10.0f);
  const glm::vec4 clip = lens * glm::vec4(in_camera, 1.0f);
  return glm::vec2(clip) / clip.w;
}

// Where a socket of the weapon in hand, and each palm of the arms, is in the camera's space.
struct Grasp {
  glm::mat4 weapon{1.0f};
  std::optional<glm::vec3> grip, support, muzzle;
  glm::vec3 right_palm{0.0f}, left_palm{0.0f};
};

Grasp grasp(FirstPerson& p) {
  Grasp g;
  g.weapon = p.in_camera();
  eng::Object* weapon = p.rig.weapons->weapon_object(p.rig.weapons->current_index());
  const eng::Model* model = nullptr;
  for (eng::Object* child : weapon->children()) {
    if (auto* d = child->get_component<eng::ModelDescription>()) model = d->model.get();
  }
  if (!model) return g;
  const auto at = [&](const char* name) -> std::optional<glm::vec3> {
    const eng::ModelSocket* s = model->find_socket(name);
    if (!s) return std::nullopt;
    return glm::vec3(g.weapon * s->placement[3]);
  };
  g.grip = at("grip");
  g.support = at("support");
  g.muzzle = at("muzzle");
  eng::Object* arms = p.rig.weapon_root->child("Arms");
  const auto* animator = arms->get_component<eng::Animator>();
  const glm::mat4 arms_in_camera = glm::inverse(eng::world_matrix(*p.rig.camera)) * eng::world_matrix(*arms);
  const auto palm = [&](const char* name) {
    const eng::ModelSocket* s = animator->model()->find_socket(name);
    return glm::vec3(arms_in_camera * animator->joint_matrices()[static_cast<std::size_t>(s->joint)] * s->placement[3]);
  };
  g.right_palm = palm("palm_r");
  g.left_palm = palm("palm_l");
  return g;
}

// Every weapon with the game's models, drawn and settled at the hip.
struct Armoury : FirstPerson {
  Armoury() : FirstPerson(true) {
    for (int i = 0; i < WeaponList::kCount; ++i) rig.weapons->weapon(i)->owned = true;
  }
  void draw(int index) {
    ASSERT_TRUE(rig.weapons->switch_to(index));
    w.seconds(1.0);
  }
};

TEST(ViewModel, TheWeaponModelsStandInForThePlainShapesAndAreDrawnInHand) {
  FirstPerson p(true);
  ASSERT_NE(p.rig.weapon_root->child("Arms"), nullptr);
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

TEST(ViewModel, EachWeaponSitsInTheLowerRightByItsOwnHoldWithTheHandsOnIt) {
  Armoury p;
  float handgun_reach = 0.0f, long_gun_reach = 1.0f;
  for (int i = 0; i < WeaponList::kCount; ++i) {
    p.draw(i);
    SCOPED_TRACE("weapon " + std::to_string(i));
    const Grasp g = grasp(p);
    ASSERT_TRUE(g.grip && g.muzzle) << "the weapon's model has a grip and a muzzle";
    const glm::vec2 grip = on_screen(*g.grip);
    EXPECT_GT(grip.x, 0.1f) << "right of the centre";
    EXPECT_LT(grip.y, -0.3f) << "below the centre";
    EXPECT_GT(grip.y, -1.0f) << "the hand on the grip shows";
    EXPECT_LT(glm::distance(g.right_palm, *g.grip), 0.01f) << "the right palm is on the grip";
    if (g.support) {
      EXPECT_LT(glm::distance(g.left_palm, *g.support), 0.01f) << "the left palm is on its point";
    } else {
      EXPECT_LT(on_screen(g.left_palm).y, -1.0f) << "a free left hand is out of view";
    }
    const bool knife_or_grenade = i == WeaponList::kMelee || i == WeaponList::kGrenade;
    EXPECT_EQ(g.support.has_value(), !knife_or_grenade) << "guns in both hands, the knife and grenade in the right";
    if (knife_or_grenade) continue;
    // Along the view, so its line runs into the screen towards the crosshair.
    const glm::vec3 barrel = glm::normalize(glm::vec3(g.weapon * glm::vec4(0, 0, -1, 0)));
    EXPECT_GT(glm::dot(barrel, glm::vec3(0, 0, -1)), 0.99f);
    const glm::vec2 muzzle = on_screen(*g.muzzle);
    EXPECT_GT(muzzle.x, 0.0f) << "the muzzle stays right of the crosshair";
    EXPECT_LT(muzzle.y, 0.0f) << "and below it";
    const float reach = -g.muzzle->z;
    const bool handgun = i == 1 || i == 7;
    if (handgun) handgun_reach = std::max(handgun_reach, reach);
    if (!handgun && i != 2) long_gun_reach = std::min(long_gun_reach, reach);
  }
  EXPECT_GT(long_gun_reach, handgun_reach + 0.1f) << "the long guns reach further into the view";
}

TEST(ViewModel, AimingBringsTheSightsToTheCentreAndBack) {
  Armoury p;
  for (int i = WeaponList::kFirstGun; i < WeaponList::kFirstGun + WeaponList::kGunCount; ++i) {
    p.draw(i);
    SCOPED_TRACE("gun " + std::to_string(i));
    const Grasp hip = grasp(p);
    p.input().press_key(eng::Key::aim);
    p.w.seconds(0.5);
    const Grasp aimed = grasp(p);
    EXPECT_FLOAT_EQ(p.view().aimed(), 1.0f);
    const eng::Model* model = nullptr;
    for (eng::Object* child : p.rig.weapons->weapon_object(i)->children()) {
      if (auto* d = child->get_component<eng::ModelDescription>()) model = d->model.get();
    }
    ASSERT_TRUE(model && model->find_socket("sight"));
    EXPECT_LT(glm::length(glm::vec3(aimed.weapon * model->find_socket("sight")->placement[3])), 2e-3f)
        << "the eye is on the sights' line";
    const glm::vec2 muzzle = on_screen(*aimed.muzzle);
    EXPECT_LT(std::abs(muzzle.x), 0.01f) << "the muzzle is centred across";
    EXPECT_LT(muzzle.y, 0.0f) << "just under the crosshair";
    EXPECT_GT(muzzle.y, -0.25f) << "just under the crosshair";
    EXPECT_LT(glm::distance(aimed.right_palm, *aimed.grip), 0.01f) << "the right hand stays on the grip";
    EXPECT_LT(glm::distance(aimed.left_palm, *aimed.support), 0.01f) << "the left hand stays on its point";
    p.input().release_key(eng::Key::aim);
    p.w.seconds(0.5);
    EXPECT_LT(glm::distance(glm::vec3(grasp(p).weapon[3]), glm::vec3(hip.weapon[3])), 1e-3f) << "back at the hip";
  }
}

// Aimed all the way, a gun with a telescopic sight shows the view through it in place of the arms
// and gun; lowered, or another weapon drawn, they are back. Other guns keep their own sights.
TEST(ViewModel, AScopedGunAimedShowsTheViewThroughItsScope) {
  const auto drawn_in_hand = [](FirstPerson& p) {
    std::vector<std::string> names;
    for (const eng::ModelDrawItem& item : eng::collect_model_items(p.w.world())) {
      if (item.in_hand) names.push_back(item.model->name);
    }
    std::sort(names.begin(), names.end());
    return names;
  };
  Armoury p;
  const std::vector<std::string> scope = {"assets/models/weapons/scope_view.glb"};
  for (const int gun : {8, 11, 4}) {
    SCOPED_TRACE("gun " + std::to_string(gun));
    const bool scoped = gun != 4;
    p.draw(gun);
    const std::vector<std::string> at_hip = drawn_in_hand(p);
    ASSERT_EQ(at_hip.size(), 2u) << "the arms and the gun";
    p.input().press_key(eng::Key::aim);
    p.w.seconds(0.1);
    EXPECT_FALSE(p.view().through_scope()) << "not before the sight is at the eye";
    p.w.seconds(0.4);
    EXPECT_EQ(p.view().through_scope(), scoped);
    EXPECT_EQ(drawn_in_hand(p), scoped ? scope : at_hip);
    if (gun == 11) {
      // Another weapon drawn while looking through the scope.
      p.input().release_key(eng::Key::aim);
      ASSERT_TRUE(p.rig.weapons->switch_to(1));
      p.w.seconds(1.0);
      EXPECT_FALSE(p.view().through_scope());
      EXPECT_EQ(drawn_in_hand(p).size(), 2u) << "the pistol and the arms";
      p.draw(11);
      EXPECT_EQ(drawn_in_hand(p), at_hip) << "the sniper rifle shows again";
      continue;
    }
    p.input().release_key(eng::Key::aim);
    p.w.seconds(0.5);
    EXPECT_FALSE(p.view().through_scope());
    EXPECT_EQ(drawn_in_hand(p), at_hip);
  }
}

// The muzzle flash of the player's shot shows on the muzzle of the gun as the first-person pass
// draws it: at the same spot of the screen through the world's lens, whatever its zoom.
TEST(ViewModel, TheMuzzleAsDrawnIsWhereTheWorldsLensShowsIt) {
  for (const bool aiming : {false, true}) {
    Armoury p;
    p.draw(5);
    if (aiming) {
      p.input().press_key(eng::Key::aim);
      p.w.seconds(0.5);
    }
    SCOPED_TRACE(aiming ? "aimed" : "at the hip");
    const std::optional<DrawnMuzzle> drawn = p.view().muzzle();
    ASSERT_TRUE(drawn);
    const eng::SceneView scene = eng::collect_scene_view(p.w.world(), 1280, 720);
    const glm::vec4 in_world = scene.projection * scene.view * glm::vec4(drawn->position, 1.0f);
    const glm::vec4 in_hand =
        scene.hand_projection * scene.view * eng::world_matrix(*p.rig.camera) * glm::vec4(*grasp(p).muzzle, 1.0f);
    const glm::vec3 eye_to_muzzle =
        glm::vec3(glm::inverse(eng::world_matrix(*p.rig.camera)) * glm::vec4(drawn->position, 1.0f));
    EXPECT_LT(glm::distance(glm::vec2(in_world) / in_world.w, on_screen(*grasp(p).muzzle)), 1e-3f);
    EXPECT_LT(glm::distance(glm::vec2(in_hand) / in_hand.w, on_screen(*grasp(p).muzzle)), 1e-3f);
    EXPECT_NEAR(eye_to_muzzle.z, grasp(p).muzzle->z, 1e-3f) << "at the muzzle's own depth";
    EXPECT_GT(glm::dot(drawn->direction, -glm::vec3(eng::world_matrix(*p.rig.camera)[2])), 0.98f);
  }
}

TEST(ViewModel, ADrawnWeaponRisesIntoItsPlace) {
  Armoury p;
  p.draw(4);
  const glm::vec3 rifle = p.held_at();
  ASSERT_TRUE(p.rig.weapons->switch_to(1));
  // The switch takes effect over the next frames (put away, then drawn); then it rises.
  float lowest = 1.0f;
  for (int frame = 0; frame < 30; ++frame) {
    p.w.frames(1);
    if (p.rig.weapons->current_index() == 1) lowest = std::min(lowest, p.view().offset().y);
  }
  EXPECT_LT(lowest, -0.1f) << "the pistol appears in its place at once";
  p.w.seconds(1.0);
  EXPECT_LT(glm::length(p.view().offset()), 1e-3f) << "it does not settle";
  EXPECT_GT(glm::distance(p.held_at(), rifle), 0.01f) << "each weapon has a place of its own";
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

TEST(ViewModel, AGunKicksBackAndTheKnifeStabsForward) {
  struct Case {
    const char* what;
    int weapon;
    float way;  // the sign of the move along the view's z: + back towards the eye, - forward
  };
  for (const Case& c : {Case{"a rifle", 4, 1.0f}, Case{"the knife", WeaponList::kMelee, -1.0f}}) {
    Armoury p;
    p.draw(c.weapon);
    ASSERT_TRUE(p.rig.weapons->fire()) << c.what;
    p.w.frames(2);
    EXPECT_GT(p.view().offset().z * c.way, 0.003f) << c.what;
    p.w.seconds(1.0);
    EXPECT_LT(glm::length(p.view().offset()), 1e-3f) << c.what << " does not settle";
  }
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

// Through a reload the gun dips and the left hand leaves its place: down out of view for a fresh
// magazine, up under the magazine well to push it in, and back; then all is as it was.
TEST(ViewModel, AReloadDipsTheGunWhileTheLeftHandFetchesAMagazine) {
  for (const int gun : {1, 4}) {
    SCOPED_TRACE(gun == 1 ? "a pistol" : "a rifle");
    Armoury reloading;
    Armoury quiet;
    for (Armoury* p : {&reloading, &quiet}) p->draw(gun);
    ASSERT_TRUE(reloading.rig.weapons->fire());
    reloading.w.seconds(0.5);
    quiet.w.seconds(0.5);
    ASSERT_TRUE(reloading.rig.weapons->reload());
    // The test guns reload in one second.
    reloading.w.seconds(0.4);
    quiet.w.seconds(0.4);
    EXPECT_LT(reloading.held_at().y - quiet.held_at().y, -0.04f) << "the gun stays up through the reload";
    EXPECT_LT(on_screen(grasp(reloading).left_palm).y, -1.0f) << "the left hand does not go for a magazine";
    reloading.w.seconds(0.38);
    quiet.w.seconds(0.38);
    const Grasp at_well = grasp(reloading);
    // Pushing the magazine in from below: under the gun, in the gun's own frame.
    const glm::vec3 palm_on_gun = glm::vec3(glm::inverse(at_well.weapon) * glm::vec4(at_well.left_palm, 1.0f));
    const glm::vec3 support_on_gun = glm::vec3(glm::inverse(at_well.weapon) * glm::vec4(*at_well.support, 1.0f));
    EXPECT_LT(palm_on_gun.y, support_on_gun.y - 0.05f) << "the left hand is not under the gun";
    EXPECT_LT(glm::length(glm::vec2(palm_on_gun.x, palm_on_gun.z + 0.05f)), 0.03f) << "nor under the magazine well";
    reloading.w.seconds(1.0);
    quiet.w.seconds(1.0);
    EXPECT_FALSE(reloading.rig.weapons->reloading());
    EXPECT_LT(glm::distance(reloading.held_at(), quiet.held_at()), 0.002f) << "the gun does not come back";
    const Grasp after = grasp(reloading);
    EXPECT_LT(glm::distance(after.left_palm, *after.support), 0.01f) << "the left hand does not come back";
  }
}

}  // namespace
}  // namespace kit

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
    ASSERT_EQ(at_hip.size(), 3u) << "the arms, the gun and its magazine";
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
      EXPECT_EQ(drawn_in_hand(p).size(), 3u) << "the pistol, its magazine and the arms";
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

// The part a reload moves (a magazine, a round loaded by hand) of the weapon in hand, and where
// its seat on the gun is, in the camera's space.
struct ReloadPart {
  eng::Object* object = nullptr;
  glm::mat4 at{1.0f};
  glm::mat4 seat{1.0f};
  glm::vec3 middle{0.0f};  // the middle of the part
  bool shown = false;
};

ReloadPart reload_part(FirstPerson& p, ReloadPartKind kind) {
  ReloadPart r;
  eng::Object* weapon = p.rig.weapons->weapon_object(p.rig.weapons->current_index());
  for (eng::Object* model : weapon->children()) {
    if (model->tag() != "gun") continue;
    for (eng::Object* child : model->children()) {
      if (child->tag() == kReloadPartTag) r.object = child;
    }
    const auto* body = model->get_component<eng::ModelDescription>();
    if (const eng::ModelSocket* seat = body->model->find_socket(reload_part_name(kind)))
      r.seat = p.in_camera() * seat->placement;
  }
  if (!r.object) return r;
  r.at = glm::inverse(eng::world_matrix(*p.rig.camera)) * eng::world_matrix(*r.object);
  const auto* look = r.object->get_component<eng::ModelDescription>();
  r.shown = look->enabled();
  r.middle = glm::vec3(r.at * glm::vec4((look->model->bounds_min + look->model->bounds_max) * 0.5f, 1.0f));
  return r;
}

// Through a reload the left hand takes the magazine out, lowers it out of view and brings a fresh
// one back into its seat, or, on a gun loaded by hand, fetches a round from out of view and pushes
// it in; meanwhile the gun comes up and rolls its underside towards the eye. Then all is as it was.
TEST(ViewModel, AReloadTakesTheMagazineOutAndBringsAFreshOneBackOrLoadsARoundByHand) {
  struct Case {
    int gun;
    ReloadPartKind kind;
  };
  for (const Case c :
       {Case{1, ReloadPartKind::magazine}, Case{4, ReloadPartKind::magazine}, Case{10, ReloadPartKind::magazine},
        Case{3, ReloadPartKind::round}, Case{7, ReloadPartKind::round}}) {
    SCOPED_TRACE(c.gun);
    const bool magazine = c.kind == ReloadPartKind::magazine;
    Armoury reloading;
    Armoury quiet;
    for (Armoury* p : {&reloading, &quiet}) p->draw(c.gun);
    ASSERT_TRUE(reloading.rig.weapons->fire());
    const auto both = [&](double seconds) {
      reloading.w.seconds(seconds);
      quiet.w.seconds(seconds);
    };
    both(0.5);
    const ReloadPart before = reload_part(reloading, c.kind);
    ASSERT_NE(before.object, nullptr) << "no reload part";
    EXPECT_LT(glm::distance(glm::vec3(before.at[3]), glm::vec3(before.seat[3])), 1e-3f) << "out of its seat";
    EXPECT_EQ(before.shown, magazine) << "a magazine shows in the gun, a round is not there yet";

    // The test guns reload in one second.
    ASSERT_TRUE(reloading.rig.weapons->reload());
    both(0.25);
    ReloadPart r = reload_part(reloading, c.kind);
    if (magazine) {
      EXPECT_LT((glm::inverse(r.seat) * r.at)[3].y, -0.03f) << "the magazine is not out of its seat";
      EXPECT_LT(glm::distance(grasp(reloading).left_palm, r.middle), 0.06f) << "nor in the left hand";
    } else {
      EXPECT_FALSE(r.shown) << "a round shows before the hand has fetched one";
    }
    both(0.2);
    r = reload_part(reloading, c.kind);
    EXPECT_LT(on_screen(grasp(reloading).left_palm).y, -1.0f) << "the left hand does not go out of view";
    EXPECT_LT(on_screen(glm::vec3(r.at[3])).y, -1.0f) << "the part is not swapped out of view";
    // The gun comes up and rolls its underside towards the eye.
    const glm::mat4 gun = reloading.in_camera();
    EXPECT_GT(gun[1].x, 0.4f) << "the gun does not roll";
    EXPECT_GT(gun[3].y - quiet.in_camera()[3].y, 0.03f) << "the gun does not come up";

    both(0.31);
    r = reload_part(reloading, c.kind);
    EXPECT_TRUE(r.shown) << "the fresh part does not show on its way in";
    const glm::vec3 on_seat = glm::vec3((glm::inverse(r.seat) * r.at)[3]);
    EXPECT_LT(glm::length(glm::vec2(on_seat.x, on_seat.z)), 0.01f) << "the part does not come in along its seat";
    EXPECT_LT(on_seat.y, 0.0f) << "the part is not below its seat";
    EXPECT_LT(glm::distance(grasp(reloading).left_palm, r.middle), 0.06f) << "nor in the left hand";

    both(1.0);
    EXPECT_FALSE(reloading.rig.weapons->reloading());
    EXPECT_LT(glm::distance(reloading.held_at(), quiet.held_at()), 0.002f) << "the gun does not come back";
    r = reload_part(reloading, c.kind);
    EXPECT_LT(glm::distance(glm::vec3(r.at[3]), glm::vec3(r.seat[3])), 1e-3f) << "the part is not home";
    EXPECT_EQ(r.shown, magazine);
    const Grasp after = grasp(reloading);
    EXPECT_LT(glm::distance(after.left_palm, *after.support), 0.01f) << "the left hand does not come back";
  }
}

// The knife and the grenade have nothing to reload.
TEST(ViewModel, TheKnifeAndTheGrenadeCarryNoReloadPart) {
  Armoury p;
  for (const int index : {0, 12}) {
    p.draw(index);
    EXPECT_EQ(reload_part(p, ReloadPartKind::magazine).object, nullptr) << index;
  }
}

}  // namespace
}  // namespace kit

/*
 * Builds the player as one object tree under the given parent and links its parts to one another.
 * make_player_rig creates the body with its components, then the camera rig, the camera and the
 * weapon root, and fills the WeaponList slot by slot through add_weapon. When the definition
 * brings art, add_arms dresses the finished list, matching models to slots by index. Later steps
 * lean on earlier ones: the arms need the motor and the full weapon list, and the controller gets
 * its links last.
 */
#include "kit/player/player_rig.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/camera_description.h"
#include "engine/render/effect_field.h"
#include "engine/render/mesh.h"
#include "engine/render/model_description.h"
#include "kit/bot/player_bot.h"
#include "kit/effects/combat_effects.h"
#include "kit/effects/combat_sounds.h"
#include "kit/effects/footsteps.h"
#include "kit/physics/character_motor.h"
#include "kit/physics/collider.h"
#include "kit/player/camera.h"
#include "kit/player/player_controller.h"
#include "kit/player/player_status.h"
#include "kit/player/screen_flash.h"
#include "kit/player/touch_controls.h"

namespace kit {

namespace {
// The collider and the motor are both built from this radius and height, so the two describe the
// same body.
constexpr float kRadius = 0.35f;
constexpr float kHeight = 1.8f;
constexpr float kEyeHeight = 1.6f;
// Where a weapon in hand sits, in the camera's space: right of and below the eye, ahead.
// (Where a plain shape stands in for a weapon without a model.)
constexpr glm::vec3 kInHand{0.18f, -0.24f, -0.52f};
// The arms model's shoulders' midpoint, and where it sits in the camera's space.
constexpr glm::vec3 kArmsShoulders{0.0f, 1.45f, 0.0f};
constexpr glm::vec3 kShoulders{0.0f, -0.26f, -0.08f};

// Returns the object that carries the Weapon. The box it is drawn as sits on a child, so the model
// can be moved in the hand without moving the weapon's own object.
eng::Object& add_weapon(eng::Object& root, const std::string& name, WeaponKind kind, const GunStats& stats,
                        glm::vec3 model_size) {
  eng::Object& o = root.add_child(name);
  o.add_component<Weapon>(kind, stats);
  eng::Object& model = o.add_child(name + " Model");
  // add_arms and ViewModel::weapon_model find the model by this tag, so the knife and the grenade
  // carry it too.
  model.set_tag("gun");
  model.transform().position = kInHand;
  model.add_component<eng::MeshDescription>(eng::PrimitiveShape::box, model_size, glm::vec4(0.15f, 0.15f, 0.17f, 1.0f));
  return o;
}
// The arms under the weapon root, their shoulders just below and behind the eye; the ViewModel
// places the weapon in hand and turns the arms so that the hands hold it.
void add_arms(eng::Object& root, const PlayerArt& art, eng::Object& player, WeaponList& list) {
  // Without arms the rest of the art is skipped as well, the scope and the weapon models included,
  // and the boxes remain.
  if (!art.arms) return;
  eng::Object& arms = root.add_child("Arms");
  arms.add_component<eng::ModelDescription>(art.arms);
  auto& animator = arms.add_component<eng::Animator>();
  animator.set_model(art.arms);
  animator.set_aiming(true);
  animator.action_weights = {1.0f, 0.3f, 1.0f};
  animator.advance(1.0f);  // settled in the aim
  // Puts the model's origin at (0, -1.71, -0.08), so that its shoulders, 1.45 above that origin,
  // land at kShoulders. The ViewModel takes this placement as the arms' rest on its first move, so
  // it has to be set before then.
  arms.transform().position = kShoulders - kArmsShoulders;
  auto& view = arms.add_component<ViewModel>();
  view.animator = &animator;
  view.weapons = &list;
  view.motor = player.get_component<CharacterMotor>();
  if (art.scope) {
    eng::Object& scope = root.add_child("Scope View");
    scope.add_component<eng::ModelDescription>(art.scope);
    scope.set_active(false);
    view.scope_view = &scope;
  }
  // Slots beyond the end of the art, and slots whose art is null, keep their box.
  for (std::size_t i = 0; i < list.weapons.size() && i < art.weapons.size(); ++i) {
    Weapon* weapon = list.weapons[i].get();
    if (!weapon || !art.weapons[i]) continue;
    HeldWeaponArt held;
    held.body = art.weapons[i];
    // An entry here replaces the whole of held, so it has to bring its own body as well as the
    // part.
    if (i < art.held.size()) held = art.held[i];
    for (eng::Object* model : weapon->object().children()) {
      if (model->tag() != "gun") continue;
      if (auto* shape = model->get_component<eng::MeshDescription>()) shape->stand_in = true;
      model->add_component<eng::ModelDescription>(held.body);
      // The part a reload moves rides in its seat until the left hand takes it.
      if (held.part) {
        eng::Object& part = model->add_child(weapon->object().name() + " " + std::string(reload_part_name(held.kind)));
        part.set_tag(kReloadPartTag);
        part.add_component<eng::ModelDescription>(held.part);
        // Column 3 of the placement is the seat's position and its upper 3x3 the turn. Without
        // this socket the part stays at the model's origin.
        if (const eng::ModelSocket* seat = held.body->find_socket(reload_part_name(held.kind))) {
          part.transform().position = glm::vec3(seat->placement[3]);
          part.transform().rotation = glm::normalize(glm::quat_cast(glm::mat3(seat->placement)));
        }
      }
    }
  }
}

}  // namespace

GunStats plain_pistol() {
  return GunStats{.name = "Pistol",
                  .damage = 20.0f,
                  .range = 50.0f,
                  .spread_degrees = 1.5f,
                  .fire_rate = 4.0f,
                  .magazine = 12,
                  .reserve = 60,
                  .reload_seconds = 1.5f,
                  .pellets = 1,
                  .automatic = false};
}

// Everything is created in the world; the returned rig only points at it and owns nothing.
PlayerRig make_player_rig(eng::World& world, const PlayerRigDef& def, eng::Object* parent) {
  PlayerRig rig;
  eng::Object& player = world.create("Player", parent);
  player.set_tag("Player");
  player.transform().position = def.position;
  player.transform().set_euler_degrees(glm::vec3(0.0f, def.rotation_degrees.y, 0.0f));
  rig.player = &player;

  // The controller comes first so that its per-frame step feeds the weapons of the same frame.
  auto& controller = player.add_component<PlayerController>();
  auto& status = player.add_component<PlayerStatus>();
  status.hit_points = def.hit_points;
  // Kept at 1 or more: a definition with 0 hit points gives 0 of 1, not 0 of 0.
  status.max_hit_points = std::max(def.hit_points, 1.0f);
  rig.status = &status;
  player.add_component<CapsuleCollider>(kRadius, kHeight);
  player.add_component<CharacterMotor>(kRadius, kHeight);
  auto& bot = player.add_component<PlayerBot>();
  bot.set_enabled(def.bot);
  if (def.touch_controls) player.add_component<TouchControls>();
  player.add_component<eng::EffectField>();
  player.add_component<CombatEffects>();
  player.add_component<CombatSounds>();
  player.add_component<Footsteps>();

  eng::Object& camera_rig = player.add_child("CameraRig");
  camera_rig.transform().position = glm::vec3(0.0f, kEyeHeight, 0.0f);
  rig.camera_rig = &camera_rig;
  eng::Object& camera = camera_rig.add_child("MainCamera");
  camera.set_tag("MainCamera");
  rig.camera = &camera;
  auto& cam = camera.add_component<Camera>();
  rig.camera_component = &cam;
  camera.add_component<eng::CameraDescription>(cam.field_of_view, cam.near_plane, cam.far_plane);
  rig.flash = &camera.add_component<ScreenFlash>();

  eng::Object& root = camera.add_child("FPS Weapons");
  rig.weapon_root = &root;
  cam.weapon_root = &root;
  status.weapon_root = &root;
  auto& list = root.add_component<WeaponList>();
  list.aim = &camera;
  list.shooter = &player;
  list.grenade = def.grenade;
  rig.weapons = &list;

  // The order of these additions is the slot numbering: the knife at 0, the guns from 1, the
  // grenade last. The art lists are indexed the same way, so a new weapon in between shifts both.
  eng::Object& knife = add_weapon(root, def.melee.name.empty() ? "Knife" : def.melee.name, WeaponKind::melee, def.melee,
                                  glm::vec3(0.03f, 0.03f, 0.25f));
  knife.get_component<Weapon>()->owned = true;
  list.weapons.emplace_back(knife.get_component<Weapon>());
  // Runs kGunCount times whatever the definition holds: with three guns given, i from 0 to 2 takes
  // them and the remaining slots get the plain pistol.
  for (int i = 0; i < WeaponList::kGunCount; ++i) {
    const GunStats stats =
        i < static_cast<int>(def.guns.size()) ? def.guns[static_cast<std::size_t>(i)] : plain_pistol();
    // A nameless gun at i = 2 becomes "Gun 3", and its model "Gun 3 Model".
    const std::string name = stats.name.empty() ? "Gun " + std::to_string(i + 1) : stats.name;
    eng::Object& gun = add_weapon(root, name, WeaponKind::gun, stats, glm::vec3(0.06f, 0.12f, 0.5f));
    list.weapons.emplace_back(gun.get_component<Weapon>());
  }
  // The grenade is fitted into the gun fields: its radius stands as the range and the number
  // carried as the magazine, with no reserve behind it.
  GunStats grenade_stats{.name = "Grenade",
                         .damage = def.grenade.damage,
                         .range = def.grenade.radius,
                         .spread_degrees = 0.0f,
                         .fire_rate = 1.0f,
                         .magazine = def.grenades,
                         .reserve = 0,
                         .reload_seconds = 0.0f,
                         .pellets = 1,
                         .automatic = false};
  eng::Object& grenade = add_weapon(root, "Grenade", WeaponKind::grenade, grenade_stats, glm::vec3(0.08f));
  grenade.get_component<Weapon>()->owned = true;
  list.weapons.emplace_back(grenade.get_component<Weapon>());
  // Nothing is in hand until the first frame draws the first weapon.
  for (auto& w : list.weapons) w->object().set_active(false);
  if (def.art) add_arms(root, *def.art, player, list);

  // The controller was added before these objects existed, so its links can only be filled in
  // here.
  controller.camera_rig = &camera_rig;
  controller.weapons = &list;
  return rig;
}

}  // namespace kit

#pragma once
// Builds the player from a plain definition:
//
//   Player (tag "Player": PlayerStatus, PlayerController, CharacterMotor, CapsuleCollider,
//   │       PlayerBot (off unless asked), TouchControls)
//   └ CameraRig (pitches)
//     └ MainCamera (tag "MainCamera": Camera naming the weapon root, ScreenFlash)
//       └ FPS Weapons (WeaponList: 0 melee, 1..11 the guns, 12 grenade)
//         ├ Knife, the eleven guns, Grenade (each Weapon, with its model tagged "gun")
//         ├ Arms (with art: the player's arms; their ViewModel places the models tagged "gun" by
//         │       their own hold points and turns the arms to hold them; the plain shapes are
//         │       then stand-ins)
//         └ Scope View (with art: the view through a telescopic sight, shown while one is aimed)

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "kit/player/view_model.h"
#include "kit/weapons/gun_stats.h"
#include "kit/weapons/weapon_list.h"

namespace eng {
class Object;
class World;
}  // namespace eng

namespace kit {

class Camera;
class PlayerStatus;
class ScreenFlash;

struct PlayerRigDef {
  glm::vec3 position{0.0f};          // at the feet
  glm::vec3 rotation_degrees{0.0f};  // only the yaw (y) is used
  float hit_points = 100.0f;
  // The eleven guns in shop order; missing ones are filled with a plain pistol, extra ones dropped.
  std::vector<GunStats> guns{};
  GunStats melee{.name = "Combat Knife",
                 .damage = 45.0f,
                 .range = 1.8f,
                 .spread_degrees = 0.0f,
                 .fire_rate = 2.0f,
                 .magazine = 0,
                 .reserve = 0,
                 .reload_seconds = 0.0f,
                 .pellets = 1,
                 .automatic = true};
  GrenadeStats grenade{};
  int grenades = 0;
  bool bot = false;
  bool touch_controls = true;
  std::shared_ptr<const PlayerArt> art{};
};

struct PlayerRig {
  eng::Object* player = nullptr;
  eng::Object* camera_rig = nullptr;
  eng::Object* camera = nullptr;
  eng::Object* weapon_root = nullptr;
  PlayerStatus* status = nullptr;
  WeaponList* weapons = nullptr;
  Camera* camera_component = nullptr;
  ScreenFlash* flash = nullptr;
};

PlayerRig make_player_rig(eng::World& world, const PlayerRigDef& def = {}, eng::Object* parent = nullptr);

// The gun a rig uses where its definition has none.
GunStats plain_pistol();

}  // namespace kit

#pragma once
// The story level templates as data: one JSON file per level in assets/levels/ (level01.json to
// level20.json), and the survival arena in the same format (survival.json), written by
// tools/levelgen and read here through the one data-file reader.
// Lengths are metres, angles degrees, colours 0..1 linear RGB. +y is up. A facing is the yaw of
// the Euler rotation (0, facing, 0): as everywhere in the kit, 0 looks along -z and 90 along -x.
//
//   {
//     "name": "Level 1",
//     "theme": "warehouse",        // one of kLevelThemes
//     "area": { "size": [32, 10, 32] },
//         // the playable box: x from -w/2 to w/2, y from 0 to h, z from -d/2 to d/2; 10..200 each
//     "geometry": [                // at least one piece; a box each, centred on "position"
//       { "kind": "wall",          // wall | floor | cover | ramp | blocker | prop
//         "name": "RoofEdge",      // optional, unique; what a trigger names
//         "position": [0, 2, 16],
//         "rotation": [0, 90, 0],  // optional, Euler degrees as eng::Transform takes them
//         "size": [32, 4, 1],      // full extents, 0.01..500 each
//         "material": "concrete",  // or "colour": [0.5, 0.5, 0.5]; exactly one of the two
//         "enabled": false },      // optional (default true): the box collider starts disabled
//       { "kind": "cover", "position": [4, 0.46, 6], "rotation": [0, 30, 0], "size": [1.2, 0.92, 0.6],
//         "material": "metal",
//         "props": [               // optional, cover only: what stands in the box, each prop at its
//                                  // own size with its own collider instead of the box's
//           { "prop": "barrel_red",         // one of kPropKinds
//             "position": [-0.3, 0, 0],     // its bottom centre, in the box's frame from the
//                                           // middle of the box's bottom face
//             "yaw": 40 } ] },              // optional, degrees about the box's +y
//       { "kind": "prop", "prop": "door_steel",   // one prop on its own, at its own size
//         "position": [0, 1.1, 15.4], "rotation": [0, 180, 0], "size": [1.2, 2.2, 0.2],
//         "material": "metal" }    // the size must be the prop's (kPropKinds)
//     ],
//     "lights": [ { "position": [0, 8, 0], "colour": [1, 0.9, 0.8], "intensity": 1.5 } ],
//     "spawns": [                  // exactly one "playerspawner", any number of "enemyspawner"
//       { "tag": "playerspawner", "position": [0, 0, -12], "facing": 180 },
//       { "tag": "enemyspawner", "position": [3, 0, 10], "facing": 0,
//         "weapon": "rifle",       // optional: one of kEnemyWeapons (default "rifle")
//         "skill": 0.5,            // optional: 0..1 (default 0.5)
//         "single_body": false }   // optional (default false): no ragdoll, so no death report
//     ],
//     "hostages": [ { "name": "Girl", "position": [5, 0, 12], "facing": 0 } ],   // optional
//     "hostage_copies": [          // optional: further hostages made from the template "Girl"
//       { "template": "Girl", "position": [3, 0, 14], "facing": 90 } ],
//     "triggers": [                // optional
//       { "script": "EdgeClimbTriggerActivate",
//         "position": [0, 3.5, 8], "rotation": [0, 0, 0], "size": [2, 2, 2],
//         "triggerToActivate": "RoofEdge" }   // a named geometry piece that starts disabled
//     ]
//   }
//
// Spawn and hostage positions are feet positions: inside the area, and the body above them
// (1.8 m tall, 0.3 m around) clear of every geometry box. Ramps tilt at most kMaxRampDegrees.
// docs/levels.md describes the format for level designers and how to regenerate the files.

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "content/levels/prop_catalogue.h"

namespace content {

enum class PieceKind { wall, floor, cover, ramp, blocker, prop };

inline constexpr std::array<std::string_view, 10> kLevelThemes = {
    "warehouse", "yard", "town", "outpost", "compound", "depot", "checkpoint", "base", "rooftop", "haven"};
inline constexpr std::array<std::string_view, 5> kEnemyWeapons = {"pistol", "rifle", "smg", "shotgun", "sniper"};
inline constexpr std::string_view kHostageName = "Girl";
inline constexpr std::string_view kEdgeClimbScript = "EdgeClimbTriggerActivate";
// Steeper than this and a walking character (player or bot) can no longer climb a ramp.
inline constexpr float kMaxRampDegrees = 40.0f;
// A character's body as the spawn checks see it.
inline constexpr float kBodyHeight = 1.8f;
inline constexpr float kBodyRadius = 0.3f;

// A prop standing in a cover box, placed in the box's frame: its bottom centre measured from the
// middle of the box's bottom face, turned by yaw degrees about the box's up axis.
struct PlacedProp {
  const PropKind* kind = nullptr;  // never null once read
  glm::vec3 position{0.0f};
  float yaw_degrees = 0.0f;
};

// One box of the level: a wall, floor, cover box, ramp, invisible blocker or a prop on its own.
struct GeometryPiece {
  PieceKind kind = PieceKind::wall;
  std::string name;  // empty when unnamed
  glm::vec3 position{0.0f};
  glm::vec3 rotation_degrees{0.0f};  // Euler angles: x pitch, y yaw, z roll
  glm::vec3 size{1.0f};
  glm::vec3 colour{1.0f};
  std::string material;  // empty when the file gave a colour; else the colour is the material's
  bool enabled = true;   // false: the box collider starts disabled until a trigger enables it
  // A "prop" piece: the prop it is, whose size the piece's size is. Else null.
  const PropKind* prop = nullptr;
  // A cover box's props: when there are any, they are what is drawn and what collides, and the
  // box is only the cover's outline (where the cover points go). Empty: the box itself.
  std::vector<PlacedProp> props = {};
};

struct LightData {
  glm::vec3 position{0.0f};
  glm::vec3 colour{1.0f};
  float intensity = 1.0f;
};

// The object tagged "playerspawner": where the player rig is moved at the start.
struct PlayerSpawn {
  glm::vec3 position{0.0f};
  float facing = 0.0f;  // yaw degrees
};

// An object tagged "enemyspawner": one enemy is created here.
struct EnemySpawn {
  glm::vec3 position{0.0f};
  float facing = 0.0f;
  std::string weapon = "rifle";
  float skill = 0.5f;
  bool single_body = false;
};

// A hostage object; always named "Girl", the name the level's end sequences look for.
struct HostageSpawn {
  std::string name{kHostageName};
  glm::vec3 position{0.0f};
  float facing = 0.0f;
};

// A further hostage of a level: made when the level is built from the hostage template named
// "Girl", so it is called "Girl(Clone)".
struct HostageCopy {
  glm::vec3 position{0.0f};
  float facing = 0.0f;
};

// A trigger volume carrying a script; for EdgeClimbTriggerActivate, entering the box enables the
// box collider of geometry[target].
struct LevelTrigger {
  std::string script;
  glm::vec3 position{0.0f};
  glm::vec3 rotation_degrees{0.0f};
  glm::vec3 size{1.0f};
  std::string triggerToActivate;
  std::size_t target = 0;  // index into LevelData::geometry
};

struct LevelData {
  std::string file;  // display name of the file it came from
  std::string name;
  std::string theme;
  glm::vec3 area_size{0.0f};
  std::vector<GeometryPiece> geometry;
  std::vector<LightData> lights;
  PlayerSpawn player_spawn;
  std::vector<EnemySpawn> enemy_spawns;  // in file order, the order enemies are created
  std::vector<HostageSpawn> hostages;
  std::vector<HostageCopy> hostage_copies;
  std::vector<LevelTrigger> triggers;
};

// The number of story levels; level n is the file levelNN.json.
inline constexpr int kStoryLevelCount = 20;

// Reads one level file. Throws DataError naming the file and the first bad field.
LevelData load_level_file(const std::filesystem::path& file, std::string display_name);

// Reads assets_dir/levels/level01.json to level20.json in level order. Refuses a missing file by
// name, and a level that could never be cleared (no enemy, or an enemy whose death is never
// reported because it has a single body).
std::vector<LevelData> load_story_levels(const std::filesystem::path& assets_dir);

// The survival arena's file in assets_dir/levels, written by tools/levelgen like the story's.
inline constexpr std::string_view kSurvivalArenaFile = "survival.json";

// Reads the survival arena, assets_dir/levels/survival.json: a level file whose enemy spawns are
// where the waves come in (at least one) and whose player spawn is where a run starts. Refuses
// what survival would ignore: an enemy's weapon, skill or single body, hostages and triggers.
LevelData load_survival_arena(const std::filesystem::path& assets_dir);

// The name of story level n's file: "level07.json".
std::string story_level_file_name(int level);

std::string_view piece_kind_name(PieceKind kind);

}  // namespace content

#pragma once
// Builds the kit's characters from plain definitions (designated initializers welcome):
//
//   kit::make_enemy(world, {.position = {4, 0, -10}, .rotation_degrees = {0, 180, 0}});
//   kit::make_hostage(world, {.position = {0, 0, -3}});
//
// A character's object stands at its feet, looks along -Z, and carries a capsule collider, a
// character motor and NpcDamage. A humanoid character also has six limb objects (torso, head,
// arms, legs) making a six-body ragdoll; single_body characters have one body and die without a
// ragdoll, unreported. With art, the character is drawn by its model (posed by an Animator and
// CharacterAnimation; an enemy also holds its gun on the hand's socket) and the primitive shapes
// are only stand-ins for backends that do not draw models.

#include <memory>
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "kit/characters/character_art.h"
#include "kit/characters/enemy_ai.h"

namespace eng {
class Object;
class World;
}  // namespace eng

namespace kit {

// Every character's capsule: its radius and its height, standing on its feet.
inline constexpr float kCharacterRadius = 0.35f;
inline constexpr float kCharacterHeight = 1.8f;

struct EnemyDef {
  glm::vec3 position{0.0f};
  glm::vec3 rotation_degrees{0.0f};  // only the yaw (y) is used
  float hit_points = 100.0f;
  bool single_body = false;
  std::string name = "Enemy";
  std::string tag = "Enemy";
  glm::vec4 colour{0.35f, 0.4f, 0.3f, 1.0f};
  EnemyTuning tuning{};
  std::shared_ptr<const CharacterArt> art{};
};

struct HostageDef {
  glm::vec3 position{0.0f};
  glm::vec3 rotation_degrees{0.0f};
  float hit_points = 50.0f;
  bool single_body = false;
  std::string name = "Girl";
  std::string tag = "Hostage";
  glm::vec4 colour{0.8f, 0.55f, 0.6f, 1.0f};
  std::shared_ptr<const CharacterArt> art{};
};

eng::Object& make_enemy(eng::World& world, const EnemyDef& def = {}, eng::Object* parent = nullptr);
eng::Object& make_hostage(eng::World& world, const HostageDef& def = {}, eng::Object* parent = nullptr);

}  // namespace kit

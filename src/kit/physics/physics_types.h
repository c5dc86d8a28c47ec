#pragma once
// Plain types of the kit's physics, free of any Bullet type so the game can include them.

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace eng {
class Object;
}

namespace kit {

// Collision layers, as bits: a body is on one layer and collides with the layers of its mask.
namespace layer {
inline constexpr int kStatic = 1 << 0;     // level geometry
inline constexpr int kCharacter = 1 << 1;  // player, enemy and hostage capsules
inline constexpr int kDynamic = 1 << 2;    // thrown things, loose props
inline constexpr int kRagdoll = 1 << 3;    // limbs of dead characters
inline constexpr int kTrigger = 1 << 4;    // trigger volumes
inline constexpr int kAll = 0xffff;
// What a bullet or a line of sight can hit: everything solid except dead bodies.
inline constexpr int kShot = kStatic | kCharacter | kDynamic;
}  // namespace layer

enum class BodyKind {
  fixed,      // does not move by physics; follows its object when the object is moved
  kinematic,  // follows its object every step (characters, moving platforms)
  dynamic,    // moved by physics; drives its object
  trigger,    // detects overlaps, blocks nothing
};

enum class ShapeKind { box, sphere, capsule, cylinder };

struct ShapeDef {
  ShapeKind kind = ShapeKind::box;
  glm::vec3 half_extents{0.5f};  // box
  float radius = 0.5f;           // sphere, capsule, cylinder
  float height = 1.0f;           // capsule: total height, end caps included (at least 2 radius);
                                 // cylinder: upright along y, flat ends
};

using BodyId = std::uint32_t;
inline constexpr BodyId kNoBody = 0;

struct BodyDef {
  ShapeDef shape;
  BodyKind kind = BodyKind::fixed;
  eng::Object* object = nullptr;  // the object the body belongs to (what a ray or trigger reports)
  glm::vec3 offset{0.0f};         // the shape's centre in the object's space
  int layer = layer::kStatic;
  int mask = layer::kAll;
  float mass = 0.0f;  // dynamic bodies only
  float friction = 0.6f;
  float restitution = 0.1f;
  glm::vec3 linear_velocity{0.0f};  // dynamic bodies only, at creation
};

struct RayHit {
  eng::Object* object = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

struct SweepHit {
  eng::Object* object = nullptr;
  float fraction = 1.0f;  // of the way from the start to the end where the shape first touches
  glm::vec3 normal{0.0f};
};

}  // namespace kit

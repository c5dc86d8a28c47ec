#pragma once
// Collider components: each puts one Bullet body in the world's physics while it is active and
// enabled, and takes it out when disabled or destroyed. So a collider's enabled flag turns its
// collision on and off.

#include <memory>

#include "engine/core/component.h"
#include "kit/physics/physics_types.h"

namespace kit {

class PhysicsWorld;

class Collider : public eng::Component {
 public:
  ~Collider() override;
  void on_enable() override;
  void on_disable() override;

  // The body while the collider is on, else kNoBody.
  BodyId body() const { return body_; }
  // The physics world the body is in, or null.
  PhysicsWorld* physics() const;

 protected:
  // The body to create, with its object already filled in.
  virtual BodyDef body_def() const = 0;

 private:
  void remove();
  BodyId body_ = kNoBody;
};

// A box: level geometry by default (fixed; follows its object if the object is moved).
class BoxCollider : public Collider {
 public:
  BoxCollider() = default;
  explicit BoxCollider(glm::vec3 size, glm::vec3 center = glm::vec3(0.0f)) : size(size), center(center) {}
  ~BoxCollider() override;
  std::string_view class_name() const override { return "BoxCollider"; }
  // Level geometry coming or going also changes where characters can walk.
  void on_enable() override;
  void on_disable() override;

  glm::vec3 size{1.0f};    // full edge lengths
  glm::vec3 center{0.0f};  // in the object's space
  int layer = layer::kStatic;

 protected:
  BodyDef body_def() const override;

 private:
  bool was_enabled_ = false;  // switched on at least once: later switches are not new geometry
};

// An upright cylinder standing in the box of `size` (round props: barrels): its diameter is the
// smaller of size.x and size.z, its height size.y. It is level geometry like a box, and whatever
// reads the level's boxes (the navigation mesh, the mini map) finds it among them; only shots,
// characters and thrown things meet the round shape itself.
class CylinderCollider : public BoxCollider {
 public:
  CylinderCollider() = default;
  explicit CylinderCollider(glm::vec3 size, glm::vec3 center = glm::vec3(0.0f)) : BoxCollider(size, center) {}
  std::string_view class_name() const override { return "CylinderCollider"; }
  float radius() const;

 protected:
  BodyDef body_def() const override;
};

// An upright capsule that follows its object every step (characters).
class CapsuleCollider : public Collider {
 public:
  CapsuleCollider() = default;
  CapsuleCollider(float radius, float height) : radius(radius), height(height) {}
  std::string_view class_name() const override { return "CapsuleCollider"; }

  float radius = 0.35f;
  float height = 1.8f;  // total; the object's origin is at the capsule's foot
  int layer = layer::kCharacter;

 protected:
  BodyDef body_def() const override;
};

// A body moved by physics that drives its object (grenades, props, ragdoll limbs).
class RigidBody : public Collider {
 public:
  RigidBody() = default;
  RigidBody(ShapeDef shape, float mass, glm::vec3 velocity = glm::vec3(0.0f))
      : shape(shape), mass(mass), initial_velocity(velocity) {}
  std::string_view class_name() const override { return "RigidBody"; }

  ShapeDef shape;
  float mass = 1.0f;
  glm::vec3 initial_velocity{0.0f};
  int layer = layer::kDynamic;
  int mask = layer::kAll;

 protected:
  BodyDef body_def() const override;
};

}  // namespace kit

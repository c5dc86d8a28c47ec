#include "kit/physics/collider.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "kit/physics/physics_world.h"

namespace kit {

Collider::~Collider() { remove(); }

void Collider::on_enable() {
  if (body_ != kNoBody) return;
  PhysicsWorld& physics = PhysicsWorld::of(world());
  physics_ = physics.weak_from_this();
  BodyDef def = body_def();
  def.object = &object();
  body_ = physics.add_body(def);
}

void Collider::on_disable() { remove(); }

PhysicsWorld* Collider::physics() const { return physics_.lock().get(); }

void Collider::remove() {
  if (body_ == kNoBody) return;
  // The physics may already be gone when the world is torn down; then so is the body.
  if (auto physics = physics_.lock()) physics->remove_body(body_);
  body_ = kNoBody;
}

BodyDef BoxCollider::body_def() const {
  BodyDef def;
  def.shape.kind = ShapeKind::box;
  def.shape.half_extents = size * 0.5f;
  def.offset = center;
  def.kind = BodyKind::fixed;
  def.layer = layer;
  return def;
}

BodyDef CapsuleCollider::body_def() const {
  BodyDef def;
  def.shape.kind = ShapeKind::capsule;
  def.shape.radius = radius;
  def.shape.height = height;
  def.offset = glm::vec3(0.0f, height * 0.5f, 0.0f);
  def.kind = BodyKind::kinematic;
  def.layer = layer;
  return def;
}

BodyDef RigidBody::body_def() const {
  BodyDef def;
  def.shape = shape;
  def.kind = BodyKind::dynamic;
  def.mass = mass;
  def.linear_velocity = initial_velocity;
  def.layer = layer;
  def.mask = mask;
  return def;
}

}  // namespace kit

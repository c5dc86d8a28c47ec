/*
 * Turns enable and disable calls into the creation and removal of a physics body. The base class
 * keeps the body's id, and the derived classes supply a BodyDef that is built afresh at each
 * enabling, so a changed size or layer reaches the body only at the next one. Boxes on the static
 * layer also tell Navigation, which hears a first appearance or a destruction as a different
 * change from a switch.
 */
#include "kit/physics/collider.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "kit/navigation/navigation.h"
#include "kit/physics/physics_world.h"

namespace kit {

Collider::~Collider() { remove(); }

void Collider::on_enable() {
  if (body_ != kNoBody) return;
  PhysicsWorld& physics = PhysicsWorld::of(world());
  BodyDef def = body_def();
  def.object = &object();
  body_ = physics.add_body(def);
}

void Collider::on_disable() { remove(); }

PhysicsWorld* Collider::physics() const { return body_ == kNoBody ? nullptr : PhysicsWorld::find(world()); }

void Collider::remove() {
  // Disabling and then destroying comes here twice; the id cleared below makes the second call do
  // nothing.
  if (body_ == kNoBody) return;
  // The world keeps its physics until after its last component, so the body's world is there.
  if (PhysicsWorld* physics = PhysicsWorld::find(world())) physics->remove_body(body_);
  body_ = kNoBody;
}

BoxCollider::~BoxCollider() {
  // A box that was never enabled was never announced, so its end goes unreported.
  if (was_enabled_ && layer == layer::kStatic) Navigation::geometry_changed(world(), GeometryChange::added_or_removed);
}

void BoxCollider::on_enable() {
  Collider::on_enable();
  if (layer == layer::kStatic) {
    Navigation::geometry_changed(world(), was_enabled_ ? GeometryChange::switched : GeometryChange::added_or_removed);
  }
  was_enabled_ = true;
}

void BoxCollider::on_disable() {
  Collider::on_disable();
  if (layer == layer::kStatic) Navigation::geometry_changed(world(), GeometryChange::switched);
}

BodyDef BoxCollider::body_def() const {
  BodyDef def;
  def.shape.kind = ShapeKind::box;
  // Full edges become half extents: a size of {40, 1, 40} gives {20, 0.5, 20}.
  def.shape.half_extents = size * 0.5f;
  def.offset = center;
  def.kind = BodyKind::fixed;
  def.layer = layer;
  return def;
}

float CylinderCollider::radius() const { return std::min(size.x, size.z) * 0.5f; }

BodyDef CylinderCollider::body_def() const {
  BodyDef def = BoxCollider::body_def();
  def.shape.kind = ShapeKind::cylinder;
  def.shape.radius = radius();
  def.shape.height = size.y;
  return def;
}

BodyDef CapsuleCollider::body_def() const {
  BodyDef def;
  def.shape.kind = ShapeKind::capsule;
  def.shape.radius = radius;
  def.shape.height = height;
  // Lifts the shape's centre so that its foot meets the object's origin: a height of 1.8 gives
  // 0.9.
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
  // Re-enabling makes a new body, which starts with this velocity again.
  def.linear_velocity = initial_velocity;
  def.layer = layer;
  def.mask = mask;
  return def;
}

}  // namespace kit

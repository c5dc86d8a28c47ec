#include "kit/characters/ragdoll.h"

#include "engine/core/object.h"
#include "kit/physics/collider.h"
#include "kit/physics/physics_world.h"
#include "kit/physics/pose.h"

namespace kit {

void Ragdoll::start() { make_bodies(); }

void Ragdoll::make_bodies() {
  if (!bodies_.empty() || limbs.empty()) return;
  bodies_.reserve(limbs.size());
  body_ids_.reserve(limbs.size());
  for (const Limb& limb : limbs) {
    eng::Object* o = limb.object.get();
    if (!o) {
      bodies_.emplace_back();
      continue;
    }
    auto& body = o->add_component<RigidBody>(limb.shape, limb.mass);
    // Switched off before its layer is set, so that it is made on its own layer when switched on.
    body.set_enabled(false);
    body.layer = layer::kRagdoll;
    // Limbs lie on the level and on each other, but not in the way of the living.
    body.mask = layer::kStatic | layer::kRagdoll | layer::kDynamic;
    bodies_.emplace_back(&body);
  }
}

void Ragdoll::activate(const Hit& hit) {
  if (active_) return;
  active_ = true;
  make_bodies();
  PhysicsWorld& physics = PhysicsWorld::of(world());
  std::vector<BodyId>& bodies = body_ids_;
  bodies.clear();
  for (const eng::Handle<RigidBody>& handle : bodies_) {
    RigidBody* body = handle.get();
    if (body) body->set_enabled(true);
    bodies.push_back(body ? body->body() : kNoBody);
  }
  const glm::vec3 origin = object().world_position();
  const glm::quat rotation = world_rotation(object());
  for (const Joint& j : joints) {
    if (j.a < 0 || j.b < 0 || j.a >= body_count() || j.b >= body_count()) continue;
    physics.add_ball_joint(bodies[j.a], bodies[j.b], origin + rotation * j.pivot);
  }
  if (hit.impulse > 0.0f && !bodies.empty()) {
    // The push goes to the limb nearest the hit point.
    std::size_t nearest = 0;
    float best = 1e30f;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      if (bodies[i] == kNoBody) continue;
      const float d = glm::length(physics.body_position(bodies[i]) - hit.point);
      if (d < best) {
        best = d;
        nearest = i;
      }
    }
    physics.apply_impulse(bodies[nearest], hit.direction * hit.impulse, hit.point);
  }
}

}  // namespace kit

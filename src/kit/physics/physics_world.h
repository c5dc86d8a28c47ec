#pragma once
// The kit's physics: a Bullet dynamics world stepped with the engine's fixed step (60 Hz game
// time). It is the world's fixed stepper and a world service. After each step dynamic bodies
// write their poses to their objects and trigger volumes report entries, so no script ever runs
// from inside Bullet. The same inputs in the same order give the same results.

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/world.h"
#include "kit/physics/character_crowd.h"
#include "kit/physics/physics_types.h"

namespace kit {

class PhysicsWorld : public eng::FixedStepper {
 public:
  explicit PhysicsWorld(eng::World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world's physics, created, kept in the kit's services and installed as the fixed stepper
  // on first use.
  static PhysicsWorld& of(eng::World& world);
  // The world's physics, or null when none has been installed.
  static PhysicsWorld* find(eng::World& world);

  // Bodies.
  BodyId add_body(const BodyDef& def);
  // Removes a body and every joint on it; unknown ids are ignored.
  void remove_body(BodyId id);
  bool has_body(BodyId id) const;
  std::size_t body_count() const;
  // Pairs of bodies whose contact points the last step worked out: only pairs where at least one
  // body is dynamic (moved by the solver) have them.
  std::size_t contact_pairs() const;
  // Moves a body to its object's current pose now (fixed and kinematic bodies follow by
  // themselves at each step).
  void sync_body(BodyId id);
  glm::vec3 body_position(BodyId id) const;
  glm::vec3 linear_velocity(BodyId id) const;
  void apply_impulse(BodyId id, glm::vec3 impulse, glm::vec3 world_point);

  // A ball joint holding two dynamic bodies together at a world point.
  void add_ball_joint(BodyId a, BodyId b, glm::vec3 world_pivot);

  // Queries.
  // The first body along the segment whose layer is in mask, skipping triggers and bodies of
  // ignore (and of its descendants).
  std::optional<RayHit> raycast(glm::vec3 from, glm::vec3 to, int mask = layer::kShot,
                                const eng::Object* ignore = nullptr) const;
  // Sweeps an upright capsule from one centre to another; the first blocking contact, skipping
  // contacts the capsule is moving away from.
  std::optional<SweepHit> sweep_capsule(float radius, float height, glm::vec3 from, glm::vec3 to, int mask,
                                        const eng::Object* ignore) const;

  // Where the characters stand, for checking their walks against each other.
  CharacterCrowd& crowd();

  // One fixed step: follow objects, simulate, write back dynamic poses, report trigger entries.
  void step(float dt) override;
  std::uint64_t step_count() const { return steps_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::uint64_t steps_ = 0;
};

}  // namespace kit

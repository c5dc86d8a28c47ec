#pragma once
// Where the world's characters stand, for checking a character's walk against the others. Upright
// capsules whose heights overlap meet as circles on the ground, so a step is checked with a little
// arithmetic against the few characters in the grid cells it crosses, instead of a Bullet capsule
// cast against every capsule near it: in a crowd those casts start touching their neighbours and
// cost many times more, so the cost of a crowd grew faster than the crowd.
//
// The grid is rebuilt at the first query of each physics step (or frame, outside the steps); the
// exact test reads each character's position at the time of the query.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/handle.h"
#include "kit/physics/physics_types.h"

namespace eng {
class Object;
class World;
}  // namespace eng

namespace kit {

class CapsuleCollider;

class CharacterCrowd {
 public:
  explicit CharacterCrowd(eng::World& world) : world_(world) {}

  // The first character capsule that an upright capsule (foot at feet) meets moving horizontally
  // by displacement, skipping mover and its parts; contacts it moves away from do not count.
  std::optional<SweepHit> sweep(const eng::Object& mover, float radius, float height, glm::vec3 feet,
                                glm::vec3 displacement, std::uint64_t step);

  // The first character top that an upright capsule (foot at feet) lands on dropping by drop
  // metres, as the fraction of the drop and an upward normal; characters stand on heads as on
  // any flat top.
  std::optional<SweepHit> drop(const eng::Object& mover, float radius, glm::vec3 feet, float drop, std::uint64_t step);

  // Grid cells are this wide, in metres: wider than a character and a step's walk.
  static constexpr float kCellSize = 2.0f;

 private:
  struct Member {
    long long cell = 0;
    std::size_t order = 0;  // creation order among the members, for a repeatable sort
    eng::Handle<CapsuleCollider> capsule;
  };
  void rebuild();
  void rebuild_if_stale(std::uint64_t step);
  // Calls visit(capsule, object) for every character within reach of the ground-plane box.
  template <class Visit>
  void near(const eng::Object& mover, glm::vec3 a, glm::vec3 b, float reach, Visit visit);
  static long long key(int x, int z) { return (static_cast<long long>(x) << 32) ^ static_cast<unsigned int>(z); }

  eng::World& world_;
  // Sorted by cell; one list that keeps its storage, so a steady step allocates nothing.
  std::vector<Member> members_;
  std::uint64_t built_step_ = ~std::uint64_t{0};
  std::uint64_t built_frame_ = ~std::uint64_t{0};
  float widest_ = 0.0f;  // the largest radius among the members
};

}  // namespace kit

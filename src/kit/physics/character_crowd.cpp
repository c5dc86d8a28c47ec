/*
 * Finds the first character that a walking or falling capsule meets, treating characters as
 * circles on the ground with a height range. Both queries first refresh a list of capsules sorted
 * by grid cell, then let near() pick candidates from the cells around the move, and last run an
 * exact test on each candidate's present position. The cells only narrow the search, so they may
 * be slightly out of date as long as the search reach allows for it.
 */
#include "kit/physics/character_crowd.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "kit/physics/collider.h"
#include "kit/physics/pose.h"

namespace kit {

namespace {

// How far a character may have walked since the grid was built, in metres (a fast run for a step).
constexpr float kDrift = 0.5f;

// Rounds down rather than towards zero, so -0.5 falls in cell -1 and 0.5 in cell 0 instead of both
// sharing cell 0.
int cell_of(float v) { return static_cast<int>(std::floor(v / CharacterCrowd::kCellSize)); }

}  // namespace

void CharacterCrowd::rebuild() {
  members_.clear();
  widest_ = 0.0f;
  for (CapsuleCollider* capsule : world_.active_components<CapsuleCollider>()) {
    if (!(capsule->layer & layer::kCharacter)) continue;
    const glm::vec3 at = capsule->object().world_position();
    members_.push_back({key(cell_of(at.x), cell_of(at.z)), members_.size(), capsule});
    widest_ = std::max(widest_, capsule->radius);
  }
  // std::sort does not keep equal elements in order, so the order field settles ties within a cell
  // and visits repeat exactly.
  std::sort(members_.begin(), members_.end(),
            [](const Member& a, const Member& b) { return a.cell != b.cell ? a.cell < b.cell : a.order < b.order; });
}

void CharacterCrowd::rebuild_if_stale(std::uint64_t step) {
  const std::uint64_t frame = world_.time().frame_count;
  if (step == built_step_ && frame == built_frame_) return;
  rebuild();
  built_step_ = step;
  built_frame_ = frame;
}

template <class Visit>
void CharacterCrowd::near(const eng::Object& mover, glm::vec3 a, glm::vec3 b, float reach, Visit visit) {
  // With both ends at x = 1 and a reach of 1.2, the span -0.2 to 2.2 covers columns -1 to 1.
  const int x0 = cell_of(std::min(a.x, b.x) - reach);
  const int x1 = cell_of(std::max(a.x, b.x) + reach);
  const int z0 = cell_of(std::min(a.z, b.z) - reach);
  const int z1 = cell_of(std::max(a.z, b.z) + reach);
  for (int x = x0; x <= x1; ++x) {
    for (int z = z0; z <= z1; ++z) {
      const long long cell = key(x, z);
      // Members of one cell lie next to each other in the sorted list, so the search finds the
      // first and the loop runs until the cell changes.
      auto it = std::lower_bound(members_.begin(), members_.end(), cell,
                                 [](const Member& m, long long c) { return m.cell < c; });
      for (; it != members_.end() && it->cell == cell; ++it) {
        const Member& m = *it;
        CapsuleCollider* other = m.capsule.get();
        // The list may be older than this query, so a capsule gone or switched off since the
        // rebuild is passed over here.
        if (!other || !other->is_active_and_enabled()) continue;
        eng::Object& body = other->object();
        if (!is_within(&body, &mover)) visit(*other, body);
      }
    }
  }
}

std::optional<SweepHit> CharacterCrowd::sweep(const eng::Object& mover, float radius, float height, glm::vec3 feet,
                                              glm::vec3 displacement, std::uint64_t step) {
  rebuild_if_stale(step);
  const float dx = displacement.x;
  const float dz = displacement.z;
  const float a = dx * dx + dz * dz;
  std::optional<SweepHit> best;
  // Members are filed under where they stood at the rebuild, so the reach adds the widest radius
  // and the drift allowance to the mover's own radius.
  near(mover, feet, feet + displacement, radius + widest_ + kDrift,
       [&](const CapsuleCollider& other, eng::Object& body) {
         const glm::vec3 at = body.world_position();
         // Side by side only when their heights overlap.
         if (at.y >= feet.y + height || feet.y >= at.y + other.height) return;
         const float mx = feet.x - at.x;
         const float mz = feet.z - at.z;
         const float reach_sum = radius + other.radius;
         // Contact is where the distance between centres equals the summed radii, which gives
         // a*t*t + 2*b*t + c = 0. Starting 1.5 m away with radii summing to 0.7 and moving 1 m
         // straight at the other, a = 1, b = -1.5 and c = 1.76, so disc = 0.49 and t = 0.8.
         const float c = mx * mx + mz * mz - reach_sum * reach_sum;
         const float b = mx * dx + mz * dz;  // half of the quadratic's middle term
         float t = 0.0f;
         if (c <= 0.0f) {
           // Already touching: it blocks only a move towards it.
           if (b >= 0.0f) return;
         } else {
           if (b >= 0.0f || a <= 0.0f) return;  // moving apart or not at all
           const float disc = b * b - a * c;
           if (disc < 0.0f) return;
           t = (-b - std::sqrt(disc)) / a;
           if (t > 1.0f) return;
         }
         if (best && t >= best->fraction) return;
         glm::vec3 normal(mx + t * dx, 0.0f, mz + t * dz);
         const float length = std::sqrt(normal.x * normal.x + normal.z * normal.z);
         // Centres almost on top of each other give no usable direction, so the normal then points
         // back against the motion.
         normal = length > 1e-6f ? normal / length : glm::vec3(-dx, 0.0f, -dz) / std::sqrt(a);
         best = SweepHit{&body, t, normal};
       });
  return best;
}

std::optional<SweepHit> CharacterCrowd::drop(const eng::Object& mover, float radius, glm::vec3 feet, float drop,
                                             std::uint64_t step) {
  // Also keeps the division by drop below away from zero.
  if (!(drop > 0.0f)) return std::nullopt;
  rebuild_if_stale(step);
  std::optional<SweepHit> best;
  near(mover, feet, feet, radius + widest_ + kDrift, [&](const CapsuleCollider& other, eng::Object& body) {
    const glm::vec3 at = body.world_position();
    const float top = at.y + other.height;
    if (feet.y < top || feet.y - drop > top) return;  // not above that head, or out of reach of it
    const float mx = feet.x - at.x;
    const float mz = feet.z - at.z;
    const float reach_sum = radius + other.radius;
    // Circles that merely touch give no support; they have to overlap.
    if (mx * mx + mz * mz >= reach_sum * reach_sum) return;
    // Feet at 2.0 over a top at 1.8 with a drop of 0.5 give 0.4; feet exactly level with the top
    // give 0.
    const float t = (feet.y - top) / drop;
    if (!best || t < best->fraction) best = SweepHit{&body, t, glm::vec3(0.0f, 1.0f, 0.0f)};
  });
  return best;
}

}  // namespace kit

#pragma once
// An independent look at a level's layout as a walking character sees it: the ground is sampled on
// a 0.5 m grid, each cell taking the highest top of any solid box above it, and a character may
// step between neighbouring cells whose heights differ by at most a step. A cell is only stood on
// when all eight neighbours are within a step too, so gaps narrower than a body do not count.

#include <cmath>
#include <limits>
#include <optional>
#include <queue>
#include <set>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "content/levels/level_data.h"

namespace levels_test {

constexpr float kCell = 0.5f;
constexpr float kStep = 0.45f;
constexpr float kNoGround = -std::numeric_limits<float>::infinity();

// Whether a point lies strictly inside a rotated box.
inline bool inside_box(const glm::vec3& point, const glm::vec3& centre, const glm::vec3& rotation_degrees,
                       const glm::vec3& size) {
  const glm::vec3 local = glm::inverse(glm::quat(glm::radians(rotation_degrees))) * (point - centre);
  return std::abs(local.x) < size.x / 2 && std::abs(local.y) < size.y / 2 && std::abs(local.z) < size.z / 2;
}

// The highest point of a rotated box on the vertical line through (x, z), if the line meets it.
inline std::optional<float> top_at(const content::GeometryPiece& piece, float x, float z) {
  constexpr float kFrom = 1000.0f;
  const glm::quat inverse = glm::inverse(glm::quat(glm::radians(piece.rotation_degrees)));
  const glm::vec3 origin = inverse * (glm::vec3(x, kFrom, z) - piece.position);
  const glm::vec3 dir = inverse * glm::vec3(0.0f, -1.0f, 0.0f);
  const glm::vec3 half = piece.size * 0.5f;
  float t_min = -std::numeric_limits<float>::infinity();
  float t_max = std::numeric_limits<float>::infinity();
  for (int axis = 0; axis < 3; ++axis) {
    if (std::abs(dir[axis]) < 1e-6f) {
      if (std::abs(origin[axis]) > half[axis]) return std::nullopt;
      continue;
    }
    float t1 = (-half[axis] - origin[axis]) / dir[axis];
    float t2 = (half[axis] - origin[axis]) / dir[axis];
    if (t1 > t2) std::swap(t1, t2);
    t_min = std::max(t_min, t1);
    t_max = std::min(t_max, t2);
  }
  if (t_max < t_min || t_max < 0.0f) return std::nullopt;
  return kFrom - t_min;
}

class WalkGrid {
 public:
  // solid_extra: indices of pieces that count as solid although they start disabled.
  WalkGrid(const content::LevelData& level, const std::set<std::size_t>& solid_extra = {})
      : nx_(static_cast<int>(std::ceil(level.area_size.x / kCell))),
        nz_(static_cast<int>(std::ceil(level.area_size.z / kCell))),
        x0_(-level.area_size.x / 2),
        z0_(-level.area_size.z / 2),
        height_(static_cast<std::size_t>(nx_ * nz_), kNoGround) {
    for (std::size_t p = 0; p < level.geometry.size(); ++p) {
      const auto& piece = level.geometry[p];
      if (!piece.enabled && !solid_extra.contains(p)) continue;
      // Only the cells within the box's bounding sphere can lie under it.
      const float reach = glm::length(piece.size) / 2;
      const int i0 = std::max(0, static_cast<int>(std::floor((piece.position.x - reach - x0_) / kCell)));
      const int i1 = std::min(nx_ - 1, static_cast<int>(std::floor((piece.position.x + reach - x0_) / kCell)));
      const int j0 = std::max(0, static_cast<int>(std::floor((piece.position.z - reach - z0_) / kCell)));
      const int j1 = std::min(nz_ - 1, static_cast<int>(std::floor((piece.position.z + reach - z0_) / kCell)));
      for (int i = i0; i <= i1; ++i) {
        for (int j = j0; j <= j1; ++j) {
          if (auto top = top_at(piece, centre_x(i), centre_z(j))) {
            float& h = height_[index(i, j)];
            h = std::max(h, *top);
          }
        }
      }
    }
  }

  // Every cell reachable on foot from the cell under (x, z).
  void flood_from(const glm::vec3& start) {
    reached_.assign(height_.size(), false);
    const auto [si, sj] = cell_of(start);
    if (!standable(si, sj)) return;
    std::queue<std::pair<int, int>> open;
    open.push({si, sj});
    reached_[index(si, sj)] = true;
    constexpr int kMoves[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (!open.empty()) {
      const auto [i, j] = open.front();
      open.pop();
      for (const auto& m : kMoves) {
        const int a = i + m[0], b = j + m[1];
        if (!standable(a, b) || reached_[index(a, b)]) continue;
        if (std::abs(height_[index(a, b)] - height_[index(i, j)]) > kStep) continue;
        reached_[index(a, b)] = true;
        open.push({a, b});
      }
    }
  }

  bool reached(const glm::vec3& p) const {
    const auto [i, j] = cell_of(p);
    return inside(i, j) && reached_[index(i, j)];
  }

  // The ground height under (x, z), or kNoGround outside the area or over a hole.
  float height_under(const glm::vec3& p) const {
    const auto [i, j] = cell_of(p);
    return inside(i, j) ? height_[index(i, j)] : kNoGround;
  }

  bool standable_at(const glm::vec3& p) const {
    const auto [i, j] = cell_of(p);
    return standable(i, j);
  }

 private:
  std::size_t index(int i, int j) const { return static_cast<std::size_t>(i * nz_ + j); }
  bool inside(int i, int j) const { return i >= 0 && j >= 0 && i < nx_ && j < nz_; }
  float centre_x(int i) const { return x0_ + (static_cast<float>(i) + 0.5f) * kCell; }
  float centre_z(int j) const { return z0_ + (static_cast<float>(j) + 0.5f) * kCell; }
  std::pair<int, int> cell_of(const glm::vec3& p) const {
    return {static_cast<int>(std::floor((p.x - x0_) / kCell)), static_cast<int>(std::floor((p.z - z0_) / kCell))};
  }
  bool standable(int i, int j) const {
    if (!inside(i, j)) return false;
    const float h = height_[index(i, j)];
    if (h == kNoGround) return false;
    for (int di = -1; di <= 1; ++di) {
      for (int dj = -1; dj <= 1; ++dj) {
        if (!inside(i + di, j + dj)) return false;
        if (std::abs(height_[index(i + di, j + dj)] - h) > kStep) return false;
      }
    }
    return true;
  }

  int nx_, nz_;
  float x0_, z0_;
  std::vector<float> height_;
  std::vector<bool> reached_;
};

}  // namespace levels_test

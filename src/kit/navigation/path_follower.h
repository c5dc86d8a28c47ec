#pragma once
// Walks a character along a mesh path to a goal: it asks for a path when the goal moves or the
// last one grows old, and steers at the next corner, passing each one as it reaches it. Where the
// world has no mesh or no path leads there, it steers straight at the goal, as before meshes.

#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

#include "kit/navigation/nav_mesh.h"

namespace eng {
class World;
}

namespace kit {

class PathFollower {
 public:
  PathFollower() { corners_.reserve(kKeptCorners); }

  // The horizontal direction (unit length) to walk this frame from position towards goal; zero
  // once within arrive_within of it.
  glm::vec3 steer(eng::World& world, glm::vec3 position, glm::vec3 goal, double now);
  // Forgets the path; the next steer plans a new one.
  void clear();

  // The corners still ahead, the goal last; empty when steering straight.
  std::vector<glm::vec3> corners_ahead() const;
  // False when the last plan found a path that stops short of the goal.
  bool goal_reachable() const { return reachable_; }

  float arrive_within = 0.3f;
  double replan_seconds = 1.0;  // a moving goal is planned for again at most this often
  float replan_when_moved = 1.0f;

 private:
  void plan(eng::World& world, glm::vec3 position, glm::vec3 goal, double now);

  // Room for this many corners from the start, so a first walk in a fight allocates nothing;
  // a longer path grows it once.
  static constexpr std::size_t kKeptCorners = 16;
  std::vector<glm::vec3> corners_;
  std::size_t next_ = 0;
  glm::vec3 planned_goal_{0.0f};
  double planned_at_ = -1e9;
  bool planned_ = false;
  bool reachable_ = true;
};

}  // namespace kit

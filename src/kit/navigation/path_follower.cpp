#include "kit/navigation/path_follower.h"

#include <glm/geometric.hpp>

#include "kit/navigation/navigation.h"

namespace kit {

namespace {
constexpr float kCornerReached = 0.25f;

glm::vec2 flat(glm::vec3 v) { return glm::vec2(v.x, v.z); }

glm::vec3 heading(glm::vec3 from, glm::vec3 to) {
  glm::vec3 d = to - from;
  d.y = 0.0f;
  const float length = glm::length(d);
  return length > 1e-4f ? d / length : glm::vec3(0.0f);
}
}  // namespace

void PathFollower::clear() {
  corners_.clear();
  next_ = 0;
  planned_ = false;
}

std::vector<glm::vec3> PathFollower::corners_ahead() const {
  if (next_ >= corners_.size()) return {};
  return {corners_.begin() + static_cast<std::ptrdiff_t>(next_), corners_.end()};
}

void PathFollower::plan(eng::World& world, glm::vec3 position, glm::vec3 goal, double now) {
  planned_ = true;
  planned_goal_ = goal;
  planned_at_ = now;
  corners_.clear();
  next_ = 0;
  Navigation& navigation = Navigation::of(world);
  NavPath& path = navigation.search_result();
  navigation.mesh().find_path(position, goal, path);
  // No mesh, or the character off it: it walks straight and cannot tell.
  reachable_ = path.complete || path.corners.empty();
  if (path.corners.empty()) return;
  corners_.assign(path.corners.begin(), path.corners.end());  // into storage kept from earlier plans
  // The mesh ends a little short of walls; a reachable goal off its edge is still the goal.
  if (path.complete) corners_.back() = goal;
  // The first corner is the start itself.
  next_ = corners_.size() > 1 ? 1 : 0;
}

glm::vec3 PathFollower::steer(eng::World& world, glm::vec3 position, glm::vec3 goal, double now) {
  if (glm::length(flat(goal - position)) <= arrive_within) return glm::vec3(0.0f);
  const bool goal_moved = glm::length(goal - planned_goal_) > replan_when_moved;
  if (!planned_ || (goal_moved && now - planned_at_ >= replan_seconds) ||
      (glm::length(goal - planned_goal_) > 1e-3f && now - planned_at_ >= replan_seconds * 3.0)) {
    plan(world, position, goal, now);
  }
  while (next_ < corners_.size() && next_ + 1 < corners_.size() &&
         glm::length(flat(corners_[next_] - position)) <= kCornerReached) {
    ++next_;
  }
  if (next_ >= corners_.size()) return heading(position, goal);
  const glm::vec3 corner = next_ + 1 == corners_.size() && reachable_ ? goal : corners_[next_];
  return heading(position, corner);
}

}  // namespace kit

#pragma once
// A navigation mesh: the floor a walking character can use, built from level boxes (floors,
// walls, cover, ramps, props), with path queries over it. Building voxelises the boxes, keeps the
// surfaces that are flat enough, have head room and lie a character's radius away from every
// wall, and joins them into convex polygons; steps no higher than max_climb connect. A path is
// the string of corners a character walks through, bending round whatever stands in the way.
// Recast and Detour do the work inside nav_mesh.cpp; this header speaks glm only.

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace kit {

// A solid box of the level in world space; a round one is the upright cylinder standing in it
// (a barrel), which a character may pass closer by at its corners.
struct NavBox {
  glm::vec3 centre{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 half_extents{0.5f};
  bool round = false;
};

struct NavMeshSettings {
  float cell_size = 0.15f;     // horizontal voxel size, metres
  float cell_height = 0.1f;    // vertical voxel size, metres
  float agent_radius = 0.45f;  // clearance kept from walls: a character's radius and a little room
  float agent_height = 1.8f;
  float max_climb = 0.45f;  // the highest step a character walks up
  float max_slope_degrees = 40.0f;
};

struct NavPath {
  // From the start (snapped onto the mesh) to the goal (snapped too), corner by corner.
  std::vector<glm::vec3> corners;
  // False when the goal cannot be reached: the corners then end as near to it as the mesh goes.
  bool complete = false;
};

class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(NavMesh&&) noexcept;
  NavMesh& operator=(NavMesh&&) noexcept;

  // Builds the mesh of these boxes, replacing any earlier one. False (and empty) when nothing
  // walkable came out.
  bool build(const std::vector<NavBox>& boxes, const NavMeshSettings& settings = {});
  bool empty() const;
  std::size_t polygon_count() const;
  const NavMeshSettings& settings() const { return settings_; }

  // The point of the mesh nearest to point within reach (half extents of the search box).
  std::optional<glm::vec3> nearest_point(glm::vec3 point, glm::vec3 reach = {2.0f, 2.0f, 2.0f}) const;
  // The walking path from one point to another; no corners when either lies off the mesh.
  NavPath find_path(glm::vec3 from, glm::vec3 to) const;
  // The same into out, reusing its storage (a character replanning allocates nothing).
  void find_path(glm::vec3 from, glm::vec3 to, NavPath& out) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  NavMeshSettings settings_{};
};

}  // namespace kit

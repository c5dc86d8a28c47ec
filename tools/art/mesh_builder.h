#pragma once
// Builds flat-shaded low-poly meshes from closed convex pieces (boxes, tapered boxes, prisms,
// any eight-cornered block). Each piece is closed and wound counter-clockwise seen from outside,
// so a mesh of pieces is closed with outward normals; each corner follows one joint with weight 1
// (a piece may span two joints: its low side follows one, its high side the other).

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/assets/model.h"

namespace art {

// Corners of a block: index bits x (1), y (2), z (4); bit clear is the low side.
using Corners = std::array<glm::vec3, 8>;

// The corners of a box of size centred on centre.
Corners box_corners(glm::vec3 centre, glm::vec3 size);
// A box whose top face (+y) is scaled in x and z by top_scale and shifted by top_shift.
Corners tapered_corners(glm::vec3 centre, glm::vec3 size, glm::vec2 top_scale, glm::vec3 top_shift = glm::vec3(0.0f));

// How much of each piece is built: a piece whose every side is under `smallest` metres is left
// out, and a prism has at most `most_sides` sides. The defaults build everything.
struct Detail {
  float smallest = 0.0f;
  int most_sides = 1 << 16;
};

// While one lives, every builder builds to its detail: a model's low-detail version is made by
// the very code that makes the full one.
class ReducedDetail {
 public:
  explicit ReducedDetail(Detail detail);
  ~ReducedDetail();
  ReducedDetail(const ReducedDetail&) = delete;
  ReducedDetail& operator=(const ReducedDetail&) = delete;

 private:
  Detail outer_;
};

class MeshBuilder {
 public:
  // Pieces added from now on follow this joint (0 when the mesh is not skinned).
  void set_joint(int joint) { low_joint_ = high_joint_ = joint; }
  // Pieces added from now on stretch between two joints: a block's bottom corners (and a prism's
  // first end) follow low, its top corners (the prism's second end) follow high. A trunk of one
  // block bends with the spine that way.
  void set_joints(int low, int high) {
    low_joint_ = low;
    high_joint_ = high;
  }
  // Pieces added from now on are placed by this matrix (rotation and translation only).
  void set_place(const glm::mat4& place) { place_ = place; }

  void block(const Corners& corners);
  void box(glm::vec3 centre, glm::vec3 size) { block(box_corners(centre, size)); }
  // A prism with sides faces around the axis from a to b, radius r (r_b at b when given).
  void prism(glm::vec3 a, glm::vec3 b, float r, int sides, float r_b = -1.0f, float twist = 0.0f);

  bool empty() const { return mesh_.vertices.empty(); }
  eng::ModelMesh finish(std::string name, int material, bool skinned);

 private:
  struct Corner {
    glm::vec3 at;
    int joint;
  };
  void triangle(Corner a, Corner b, Corner c, glm::vec3 inside);

  // A vertex's position, normal and joint; its uv follows from the first two.
  using VertexKey = std::tuple<float, float, float, float, float, float, int>;

  eng::ModelMesh mesh_;
  std::map<VertexKey, std::uint32_t> welded_;
  int low_joint_ = 0;
  int high_joint_ = 0;
  glm::mat4 place_{1.0f};
};

}  // namespace art

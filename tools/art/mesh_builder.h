#pragma once
// Builds flat-shaded low-poly meshes from closed convex pieces (boxes, tapered boxes, prisms,
// any eight-cornered block). Each piece is closed and wound counter-clockwise seen from outside,
// so a mesh of pieces is closed with outward normals; each piece follows one joint with weight 1.

#include <array>
#include <string>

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

class MeshBuilder {
 public:
  // Pieces added from now on follow this joint (0 when the mesh is not skinned).
  void set_joint(int joint) { joint_ = joint; }
  // Pieces added from now on are placed by this matrix (rotation and translation only).
  void set_place(const glm::mat4& place) { place_ = place; }

  void block(const Corners& corners);
  void box(glm::vec3 centre, glm::vec3 size) { block(box_corners(centre, size)); }
  // A prism with sides faces around the axis from a to b, radius r (r_b at b when given).
  void prism(glm::vec3 a, glm::vec3 b, float r, int sides, float r_b = -1.0f, float twist = 0.0f);

  bool empty() const { return mesh_.vertices.empty(); }
  eng::ModelMesh finish(std::string name, int material, bool skinned);

 private:
  void triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 inside);

  eng::ModelMesh mesh_;
  int joint_ = 0;
  glm::mat4 place_{1.0f};
};

}  // namespace art

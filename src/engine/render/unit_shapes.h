#pragma once
// The unit shapes the world's primitive meshes are drawn from, as indexed triangle lists: extents
// 1 centred on the origin, a cylinder's axis along y, a plane facing +y. Vertices are shared
// wherever a face is smooth, so a sphere costs a few hundred vertices, not thousands.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/mesh.h"

namespace eng {

struct ShapeVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f};
};

struct IndexedShape {
  std::vector<ShapeVertex> vertices;
  std::vector<std::uint16_t> indices;  // three per triangle, counter-clockwise seen from outside
};

// The shape's geometry; a capsule has none of its own (it is a cylinder and two spheres).
IndexedShape unit_shape(PrimitiveShape shape);

}  // namespace eng

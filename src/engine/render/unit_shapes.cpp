/*
 * Builds indexed triangle meshes of extent 1 centred on the origin, with a normal at each vertex,
 * for a model matrix to scale and place. Triangles are wound counter-clockwise seen from the side
 * their normals face, and every builder has to keep to that. Vertices are shared where a surface
 * is smooth and repeated where the normal changes, as between a cylinder's side and its caps.
 * Indices are 16-bit, which limits how finely the shapes can be divided.
 */
#include "engine/render/unit_shapes.h"

#include <cmath>
#include <utility>

#include <glm/gtc/constants.hpp>

namespace eng {

namespace {

// The sphere has (12 + 1) * (24 + 1) = 325 vertices at these counts, far below the 65536 that
// 16-bit indices can address.
constexpr int kSlices = 24;
constexpr int kStacks = 12;

// The corners must run counter-clockwise seen from the side n points to. Each quad adds its own
// four vertices, so neighbouring faces keep hard edges, and is split along the diagonal from a to
// c.
void add_quad(IndexedShape& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
  const auto first = static_cast<std::uint16_t>(out.vertices.size());
  for (glm::vec3 p : {a, b, c, d}) out.vertices.push_back({p, n});
  for (int i : {0, 1, 2, 0, 2, 3}) out.indices.push_back(static_cast<std::uint16_t>(first + i));
}

IndexedShape box() {
  IndexedShape s;
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {-1.0f, 1.0f}) {
      glm::vec3 n(0.0f);
      n[axis] = sign;
      // Two axes across the face, ordered so that u x w points along n.
      glm::vec3 u(0.0f), w(0.0f);
      // For axis 0, u lies along y and w along z, and y x z = +x. The swap for the negative face
      // reverses the product to -x, so add_quad's order faces outwards both times.
      u[(axis + 1) % 3] = 0.5f;
      w[(axis + 2) % 3] = 0.5f;
      if (sign < 0.0f) std::swap(u, w);
      const glm::vec3 c = n * 0.5f;
      add_quad(s, c - u - w, c + u - w, c + u + w, c - u + w, n);
    }
  }
  return s;
}

glm::vec3 on_sphere(int stack, int slice) {
  const float theta = static_cast<float>(stack) / kStacks * glm::pi<float>();  // from the top
  const float phi = static_cast<float>(slice) / kSlices * glm::two_pi<float>();
  // Stack 0 is the top pole (y = 1) and stack kStacks the bottom. The minus on z makes slices run
  // counter-clockwise seen from above, which the winding in sphere() and cylinder() relies on.
  return {std::sin(theta) * std::cos(phi), std::cos(theta), -std::sin(theta) * std::sin(phi)};
}

IndexedShape sphere() {
  IndexedShape s;
  // One ring of vertices per stack; the seam column is repeated so the ring closes.
  for (int i = 0; i <= kStacks; ++i) {
    for (int j = 0; j <= kSlices; ++j) {
      const glm::vec3 p = on_sphere(i, j);
      // A point on the radius 1 sphere is its own normal; halving it gives the position at
      // diameter 1.
      s.vertices.push_back({p * 0.5f, p});
    }
  }
  auto at = [](int i, int j) { return static_cast<std::uint16_t>(i * (kSlices + 1) + j); };
  for (int i = 0; i < kStacks; ++i) {
    for (int j = 0; j < kSlices; ++j) {
      // a is the upper corner, b is below it, and c and d are the same two one slice on. In the
      // top stack a and d coincide, in the bottom one b and c do.
      const std::uint16_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
      // The poles' rings are points: skip the triangle that would have no area.
      if (i != 0) s.indices.insert(s.indices.end(), {a, b, d});
      if (i != kStacks - 1) s.indices.insert(s.indices.end(), {b, c, d});
    }
  }
  return s;
}

IndexedShape cylinder() {
  IndexedShape s;
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  auto radial = [](int j) {
    const float phi = static_cast<float>(j) / kSlices * glm::two_pi<float>();
    return glm::vec3(std::cos(phi), 0.0f, -std::sin(phi));
  };
  // The side: a bottom and a top vertex per slice edge, smooth around.
  for (int j = 0; j <= kSlices; ++j) {
    const glm::vec3 r = radial(j);
    s.vertices.push_back({r * 0.5f - up * 0.5f, r});
    s.vertices.push_back({r * 0.5f + up * 0.5f, r});
  }
  for (int j = 0; j < kSlices; ++j) {
    // Bottom vertices have even indices and top ones odd, so slice 3 joins 6 and 7 to 8 and 9.
    const auto b0 = static_cast<std::uint16_t>(2 * j), t0 = static_cast<std::uint16_t>(2 * j + 1);
    const auto b1 = static_cast<std::uint16_t>(2 * j + 2), t1 = static_cast<std::uint16_t>(2 * j + 3);
    s.indices.insert(s.indices.end(), {b0, b1, t1, b0, t1, t0});
  }
  // The caps: a centre and a flat ring each.
  for (float end : {-1.0f, 1.0f}) {
    const glm::vec3 n = up * end;
    const auto centre = static_cast<std::uint16_t>(s.vertices.size());
    s.vertices.push_back({n * 0.5f, n});
    for (int j = 0; j < kSlices; ++j) s.vertices.push_back({radial(j) * 0.5f + n * 0.5f, n});
    for (int j = 0; j < kSlices; ++j) {
      const auto a = static_cast<std::uint16_t>(centre + 1 + j);
      // The caps do not repeat the seam vertex, so the last slice wraps: j = 23 joins ring vertex
      // 23 back to 0.
      const auto b = static_cast<std::uint16_t>(centre + 1 + (j + 1) % kSlices);
      if (end > 0.0f) {
        s.indices.insert(s.indices.end(), {centre, a, b});
      } else {
        // Seen from below the ring runs the other way, so the order is reversed to face down.
        s.indices.insert(s.indices.end(), {centre, b, a});
      }
    }
  }
  return s;
}

IndexedShape plane() {
  IndexedShape s;
  // A single face in the xz plane, pointing up; a backend that culls back faces shows nothing from
  // below.
  add_quad(s, {-0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, -0.5f}, {-0.5f, 0.0f, -0.5f}, {0.0f, 1.0f, 0.0f});
  return s;
}

}  // namespace

IndexedShape unit_shape(PrimitiveShape shape) {
  switch (shape) {
    case PrimitiveShape::box: return box();
    case PrimitiveShape::sphere: return sphere();
    case PrimitiveShape::cylinder: return cylinder();
    case PrimitiveShape::plane: return plane();
    // A capsule gives an empty mesh, because stretching one unit capsule would distort its round
    // caps. Callers must cope with having no vertices.
    case PrimitiveShape::capsule: return {};
  }
  return {};
}

}  // namespace eng

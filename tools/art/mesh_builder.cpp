/*
 * Collects convex pieces into one triangle mesh. block() and prism() place their corners with the
 * current matrix, tag each with a joint and pass triangles to triangle(), which settles the
 * winding, works out the flat normal and uv, and shares equal vertices through welded_. The
 * file-wide current_detail is read as each piece is added, so a ReducedDetail must be alive then;
 * it has no effect on finish(), which hands the mesh over and readies the builder for another.
 */
#include "art/mesh_builder.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace art {

namespace {

// The six faces of a block, counter-clockwise from outside for an axis-aligned box.
constexpr int kFaces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};

// Drops the normal's largest axis, so a face is never projected edge-on; ties go to x, then y. The
// uv is the position itself, unscaled: with normal (0, 1, 0), the point (2, 5, 3) gets (2, 3).
glm::vec2 planar_uv(glm::vec3 p, glm::vec3 n) {
  const glm::vec3 a = glm::abs(n);
  if (a.x >= a.y && a.x >= a.z) return {p.z, p.y};
  if (a.y >= a.z) return {p.x, p.z};
  return {p.x, p.y};
}

// The generators run on one thread; a ReducedDetail sets this for as long as it lives.
Detail current_detail;

}  // namespace

// outer_ keeps the detail in force before, so these nest, provided they are destroyed in reverse
// order of creation.
ReducedDetail::ReducedDetail(Detail detail) : outer_(current_detail) { current_detail = detail; }
ReducedDetail::~ReducedDetail() { current_detail = outer_; }

Corners box_corners(glm::vec3 centre, glm::vec3 size) { return tapered_corners(centre, size, glm::vec2(1.0f)); }

Corners tapered_corners(glm::vec3 centre, glm::vec3 size, glm::vec2 top_scale, glm::vec3 top_shift) {
  Corners c;
  for (int i = 0; i < 8; ++i) {
    const bool top = i & 2;
    glm::vec3 p((i & 1) ? 0.5f : -0.5f, top ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    p *= size;
    // The taper acts about the box's own centre line, before the shift; top_scale.y is the factor
    // for z.
    if (top) {
      p.x *= top_scale.x;
      p.z *= top_scale.y;
      p += top_shift;
    }
    c[static_cast<std::size_t>(i)] = centre + p;
  }
  return c;
}

void MeshBuilder::triangle(Corner a, Corner b, Corner c, glm::vec3 inside) {
  glm::vec3 n = glm::cross(b.at - a.at, c.at - a.at);
  const float area = glm::length(n);
  if (area < 1e-9f) return;  // a collapsed face adds nothing
  n /= area;
  // Convex pieces: a face points away from the piece's centre.
  if (glm::dot(n, (a.at + b.at + c.at) / 3.0f - inside) < 0.0f) {
    // Swapping two corners reverses the winding, so callers may pass either order as long as
    // inside lies within the piece.
    std::swap(b, c);
    n = -n;
  }
  for (const Corner& p : {a, b, c}) {
    eng::ModelVertex v;
    v.position = p.at;
    v.normal = n;
    v.uv = planar_uv(p.at, n);
    v.joints = {static_cast<std::uint16_t>(p.joint), 0, 0, 0};
    v.weights = {1.0f, 0.0f, 0.0f, 0.0f};
    // The corners a face's triangles share are one vertex: the vertex work follows the corners,
    // not the triangles. Faces meeting at an edge keep their own copies (their normals differ).
    const VertexKey key{p.at.x, p.at.y, p.at.z, n.x, n.y, n.z, p.joint};
    // The index offered is that of the vertex about to be appended; a known key keeps its old
    // index. Keys match exactly, without tolerance. A plain box gives 24 vertices and 36 indices.
    const auto [it, added] = welded_.try_emplace(key, static_cast<std::uint32_t>(mesh_.vertices.size()));
    if (added) mesh_.vertices.push_back(v);
    mesh_.indices.push_back(it->second);
  }
}

void MeshBuilder::block(const Corners& corners) {
  Corners p;
  glm::vec3 centre(0.0f);
  for (std::size_t i = 0; i < 8; ++i) {
    p[i] = glm::vec3(place_ * glm::vec4(corners[i], 1.0f));
    centre += p[i] / 8.0f;
  }
  glm::vec3 low = p[0], high = p[0];
  for (const glm::vec3& at : p) {
    low = glm::min(low, at);
    high = glm::max(high, at);
  }
  const glm::vec3 extent = high - low;
  // Only the largest extent counts, so a long thin bar stays.
  if (std::max({extent.x, extent.y, extent.z}) < current_detail.smallest) return;
  const auto corner = [&](int i) { return Corner{p[static_cast<std::size_t>(i)], (i & 2) ? high_joint_ : low_joint_}; };
  // A block with a collapsed face would leave a hole; a flat block adds nothing worth drawing.
  for (const auto& f : kFaces) {
    // These are the same two triangles emitted below, tested first so that a block goes in whole
    // or not at all.
    if (glm::length(glm::cross(p[f[1]] - p[f[0]], p[f[2]] - p[f[0]])) < 1e-9f) return;
    if (glm::length(glm::cross(p[f[2]] - p[f[0]], p[f[3]] - p[f[0]])) < 1e-9f) return;
  }
  for (const auto& f : kFaces) {
    triangle(corner(f[0]), corner(f[1]), corner(f[2]), centre);
    triangle(corner(f[0]), corner(f[2]), corner(f[3]), centre);
  }
}

void MeshBuilder::prism(glm::vec3 a, glm::vec3 b, float r, int sides, float r_b, float twist) {
  // A radius of 0 at b makes a cone; triangle() drops the faces that collapse at its tip.
  const float rb = r_b < 0.0f ? r : r_b;
  if (std::max({glm::length(b - a), 2.0f * r, 2.0f * rb}) < current_detail.smallest) return;
  // The detail's limit never brings a prism below 3 sides: 12 sides with a limit of 6 become 6,
  // with a limit of 2 they become 3.
  sides = std::min(sides, std::max(current_detail.most_sides, 3));
  const glm::vec3 axis = glm::normalize(b - a);
  // The helper must not be nearly parallel to the axis, or the cross product would vanish; an
  // upright prism takes x.
  const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 u = glm::normalize(glm::cross(axis, helper));
  const glm::vec3 w = glm::cross(axis, u);
  std::vector<Corner> ring_a;
  std::vector<Corner> ring_b;
  for (int k = 0; k < sides; ++k) {
    const float angle = twist + glm::two_pi<float>() * static_cast<float>(k) / static_cast<float>(sides);
    const glm::vec3 d = u * std::cos(angle) + w * std::sin(angle);
    ring_a.push_back({glm::vec3(place_ * glm::vec4(a + d * r, 1.0f)), low_joint_});
    ring_b.push_back({glm::vec3(place_ * glm::vec4(b + d * rb, 1.0f)), high_joint_});
  }
  const glm::vec3 pa = glm::vec3(place_ * glm::vec4(a, 1.0f));
  const glm::vec3 pb = glm::vec3(place_ * glm::vec4(b, 1.0f));
  const glm::vec3 centre = (pa + pb) * 0.5f;
  for (int k = 0; k < sides; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const auto j = static_cast<std::size_t>((k + 1) % sides);
    triangle(ring_a[i], ring_a[j], ring_b[j], centre);
    triangle(ring_a[i], ring_b[j], ring_b[i], centre);
    // Each end is a fan from corner 0, so k skips the first and last. Twelve sides give 24 side
    // and 20 end triangles.
    if (k > 0 && k < sides - 1) {
      triangle(ring_a[0], ring_a[i], ring_a[j], centre);
      triangle(ring_b[0], ring_b[i], ring_b[j], centre);
    }
  }
}

eng::ModelMesh MeshBuilder::finish(std::string name, int material, bool skinned) {
  eng::ModelMesh out = std::move(mesh_);
  mesh_ = {};
  // The welded indices point into the mesh just moved out. Joints and placement carry over to the
  // next mesh.
  welded_.clear();
  out.name = std::move(name);
  out.material = material;
  out.skinned = skinned;
  if (!skinned) {
    for (eng::ModelVertex& v : out.vertices) {
      v.joints = glm::u16vec4(0);
      v.weights = glm::vec4(0.0f);
    }
  }
  return out;
}

}  // namespace art

/*
 * Turns a level's boxes into a walkable mesh and answers path queries on it. build makes a
 * triangle soup, voxelises it with Recast, reduces the walkable voxels to polygons and hands those
 * to Detour; the lookups then run on the resulting query object. A build that fails leaves the
 * mesh empty, and an empty mesh answers with no point or no corners. Polygons must carry the walk
 * flag to be visible to the searches, which share one filter.
 */
#include "kit/navigation/nav_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include "engine/core/free_heap.h"

namespace kit {

namespace {

constexpr unsigned short kWalkFlag = 1;
// A longer route is cut off at its far end, and find_path then reports it as incomplete.
constexpr int kMaxPolygonsPerPath = 1024;
constexpr int kMaxCorners = 256;
// Size of the query's node pool; a search that uses it up ends at the best polygon found so far.
constexpr int kQueryNodes = 4096;
// Detour accepts at most six vertices per polygon, so raising this makes dtCreateNavMeshData fail.
constexpr int kVertsPerPoly = 6;

// Recast and Detour objects come from the libraries' own allocators, so each needs its matching
// free function rather than delete.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
struct NavMeshDeleter {
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct QueryDeleter {
  void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

// The level's boxes as one triangle soup, every triangle wound so that its normal points out of
// its box: Recast calls a triangle walkable from its normal.
struct TriangleSoup {
  // Three floats per vertex in verts and three vertex indices per triangle in tris, the flat
  // layout Recast reads.
  std::vector<float> verts;
  std::vector<int> tris;
};

// Appends a triangle of the soup's vertices base + a, b, c, wound so that its normal points away
// from inside (a point within the solid it bounds).
void add_outward_triangle(TriangleSoup& soup, int base, const std::array<int, 3>& tri, const glm::vec3& inside) {
  const auto vertex = [&](int i) {
    const std::size_t at = static_cast<std::size_t>(base + i) * 3;
    return glm::vec3(soup.verts[at], soup.verts[at + 1], soup.verts[at + 2]);
  };
  const glm::vec3 a = vertex(tri[0]), b = vertex(tri[1]), c = vertex(tri[2]);
  // The line from the inside point to the triangle's centroid stands for outward; a normal
  // pointing against it means the last two indices must swap. For a box with half extents of 1,
  // the top triangle 2, 3, 7 has edges (0, 0, 2) and (2, 0, 2), whose cross product (0, 4, 0)
  // points up, so its order is kept. This works because the solids are convex.
  const glm::vec3 outward = (a + b + c) / 3.0f - inside;
  const bool flip = glm::dot(glm::cross(b - a, c - a), outward) < 0.0f;
  soup.tris.insert(soup.tris.end(), {base + tri[0], base + (flip ? tri[2] : tri[1]), base + (flip ? tri[1] : tri[2])});
}

void add_box(TriangleSoup& soup, const NavBox& box) {
  // The six faces of a unit cube, corners by sign: each face as four corner indices.
  static constexpr std::array<std::array<int, 4>, 6> kFaces{{
      {0, 1, 3, 2},  // -x
      {4, 6, 7, 5},  // +x
      {0, 4, 5, 1},  // -y
      {2, 3, 7, 6},  // +y
      {0, 2, 6, 4},  // -z
      {1, 5, 7, 3},  // +z
  }};
  // Taken before the corners are appended, since the face indices count from this box's first
  // vertex.
  const int base = static_cast<int>(soup.verts.size() / 3);
  for (int i = 0; i < 8; ++i) {
    // Bit 4 of the index selects the x side, bit 2 the y side and bit 1 the z side: corner 5 is
    // (+, -, +). kFaces depends on this numbering.
    const glm::vec3 sign((i & 4) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 1) ? 1.0f : -1.0f);
    const glm::vec3 c = box.centre + box.rotation * (sign * box.half_extents);
    soup.verts.insert(soup.verts.end(), {c.x, c.y, c.z});
  }
  for (const auto& face : kFaces) {
    add_outward_triangle(soup, base, {face[0], face[1], face[2]}, box.centre);
    add_outward_triangle(soup, base, {face[0], face[2], face[3]}, box.centre);
  }
}

// A round box as a prism of kSides whose faces touch the cylinder, so the mesh keeps at least a
// character's radius from the round shape and no more than a few centimetres beyond it.
void add_cylinder(TriangleSoup& soup, const NavBox& box) {
  constexpr int kSides = 12;
  // Pushes the corners out so that the middle of each side touches the circle. With 12 sides the
  // factor is 1 / cos(15°), about 1.035, so a radius of 0.5 puts the corners at about 0.518.
  const float out = 1.0f / std::cos(glm::pi<float>() / kSides);
  const int base = static_cast<int>(soup.verts.size() / 3);
  for (int i = 0; i < kSides; ++i) {
    const float angle = glm::two_pi<float>() * static_cast<float>(i) / kSides;
    for (float y : {-1.0f, 1.0f}) {
      const glm::vec3 local(std::cos(angle) * out, y, std::sin(angle) * out);
      const glm::vec3 c = box.centre + box.rotation * (local * box.half_extents);
      soup.verts.insert(soup.verts.end(), {c.x, c.y, c.z});
    }
  }
  // Vertex 2i is the bottom of side i's first edge, 2i + 1 its top.
  for (int i = 0; i < kSides; ++i) {
    const int j = (i + 1) % kSides;
    add_outward_triangle(soup, base, {2 * i, 2 * j, 2 * j + 1}, box.centre);
    add_outward_triangle(soup, base, {2 * i, 2 * j + 1, 2 * i + 1}, box.centre);
    // The caps are fans around vertices 0 (bottom) and 1 (top). Sides that contain the fan's
    // centre would give triangles without area, so the first and last are skipped, leaving ten
    // triangles per cap.
    if (i > 0 && j > 0) {
      add_outward_triangle(soup, base, {0, 2 * i, 2 * j}, box.centre);
      add_outward_triangle(soup, base, {1, 2 * i + 1, 2 * j + 1}, box.centre);
    }
  }
}

TriangleSoup triangulate(const std::vector<NavBox>& boxes) {
  TriangleSoup soup;
  soup.verts.reserve(boxes.size() * 8 * 3);
  // Exact for plain boxes at 12 triangles each; a round box needs 44, so the vectors may still
  // grow.
  soup.tris.reserve(boxes.size() * 12 * 3);
  for (const NavBox& box : boxes) {
    if (box.round)
      add_cylinder(soup, box);
    else
      add_box(soup, box);
  }
  return soup;
}

}  // namespace

struct NavMesh::Impl {
  // Declared before query, which keeps a raw pointer to the mesh: members are destroyed in reverse
  // order, so the query goes first.
  std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
  dtQueryFilter filter;
  std::size_t polygons = 0;
};

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
// The destructor and moves are defined here because unique_ptr needs the complete Impl to destroy
// it.
NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

// Returns true only when a usable mesh is in place. Each stage consumes the one before it, so
// their order is fixed, and any failing stage ends the build.
bool NavMesh::build(const std::vector<NavBox>& boxes, const NavMeshSettings& settings) {
  // The voxel fields of a level take megabytes for moments; made first, this is undone last,
  // once they are freed, and hands their pages back to the system whichever way the build ends.
  struct ReleaseHeapAfterwards {
    ~ReleaseHeapAfterwards() { eng::release_free_heap(); }
  } release_heap_afterwards;
  // Drops the old mesh at once, so every early return below leaves this object empty rather than
  // holding a mesh of a former level.
  impl_ = std::make_unique<Impl>();
  settings_ = settings;
  if (boxes.empty()) return false;
  TriangleSoup soup = triangulate(boxes);
  const int vert_count = static_cast<int>(soup.verts.size() / 3);
  const int tri_count = static_cast<int>(soup.tris.size() / 3);

  rcConfig config{};
  config.cs = settings.cell_size;
  config.ch = settings.cell_height;
  config.walkableSlopeAngle = settings.max_slope_degrees;
  // Sizes in cells are rounded to the cautious side: height and radius up, climb down. With cells
  // of 0.2, a radius of 0.5 becomes 3 cells (0.6) and a climb of 0.5 becomes 2 cells (0.4).
  config.walkableHeight = static_cast<int>(std::ceil(settings.agent_height / config.ch));
  config.walkableClimb = static_cast<int>(std::floor(settings.max_climb / config.ch));
  config.walkableRadius = static_cast<int>(std::ceil(settings.agent_radius / config.cs));
  config.maxEdgeLen = static_cast<int>(12.0f / config.cs);
  config.maxSimplificationError = 1.3f;
  // Region areas are counted in cells: isolated patches under 64 cells are dropped, and regions
  // under 400 are merged into a neighbour where possible.
  config.minRegionArea = 8 * 8;
  config.mergeRegionArea = 20 * 20;
  config.maxVertsPerPoly = kVertsPerPoly;
  config.detailSampleDist = config.cs * 6.0f;
  config.detailSampleMaxError = config.ch;
  rcCalcBounds(soup.verts.data(), vert_count, config.bmin, config.bmax);
  // Room above the highest surface for a standing character.
  config.bmax[1] += settings.agent_height;
  rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);

  rcContext context(false);
  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax, config.cs,
                                     config.ch)) {
    return false;
  }
  // Zero means not walkable, and the marking call only changes triangles gentle enough to stand
  // on. Steep ones are still rasterised, because they block the way.
  std::vector<unsigned char> areas(static_cast<std::size_t>(tri_count), 0);
  rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, soup.verts.data(), vert_count, soup.tris.data(),
                          tri_count, areas.data());
  if (!rcRasterizeTriangles(&context, soup.verts.data(), vert_count, soup.tris.data(), areas.data(), tri_count, *solid,
                            config.walkableClimb)) {
    return false;
  }
  // This filter can only make spans walkable, by letting a character step over low obstacles; the
  // next two only take that away, at ledges and under low ceilings. Run last, it could bring back
  // spans they had refused.
  rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
  rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact)) {
    return false;
  }
  // The voxel field is no longer needed once compacted, so it is freed before the next stages
  // allocate.
  solid.reset();
  // Pulls the walkable area back from walls and edges by the character's radius, so that paths can
  // treat the character as a point.
  if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact)) return false;
  // The region step splits the area along this distance field, so it has to exist first.
  if (!rcBuildDistanceField(&context, *compact)) return false;
  if (!rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea)) return false;

  std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours)) {
    return false;
  }
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polys)) return false;
  contours.reset();
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&context, *polys, *compact, config.detailSampleDist,
                                        config.detailSampleMaxError, *detail)) {
    return false;
  }
  // Boxes may still yield nothing to stand on, for example when every surface is too steep or too
  // small.
  if (polys->npolys == 0) return false;
  for (int i = 0; i < polys->npolys; ++i) {
    // Detour's filter tests flags, not areas: a polygon left at 0 would never be found by a
    // search.
    polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
  }

  dtNavMeshCreateParams params{};
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // These three are in world units, unlike the cell counts in config.
  params.walkableHeight = settings.agent_height;
  params.walkableRadius = settings.agent_radius;
  params.walkableClimb = settings.max_climb;
  std::copy(polys->bmin, polys->bmin + 3, params.bmin);
  std::copy(polys->bmax, polys->bmax + 3, params.bmax);
  params.cs = config.cs;
  params.ch = config.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int data_size = 0;
  if (!dtCreateNavMeshData(&params, &data, &data_size)) return false;

  // Assembled aside and moved in only when complete, so impl_ never holds a mesh without a working
  // query. The move passes on pointers only, and the query's pointer to the mesh stays valid.
  auto fresh = std::make_unique<Impl>();
  fresh->mesh.reset(dtAllocNavMesh());
  if (!fresh->mesh) {
    dtFree(data);
    return false;
  }
  // The mesh owns the data from here on and frees it with itself.
  if (dtStatusFailed(fresh->mesh->init(data, data_size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return false;
  }
  fresh->query.reset(dtAllocNavMeshQuery());
  if (!fresh->query || dtStatusFailed(fresh->query->init(fresh->mesh.get(), kQueryNodes))) return false;
  fresh->filter.setIncludeFlags(kWalkFlag);
  fresh->filter.setExcludeFlags(0);
  fresh->polygons = static_cast<std::size_t>(polys->npolys);
  impl_ = std::move(fresh);
  return true;
}

// The query is the last part of a build that can fail, so its presence stands for the whole mesh.
bool NavMesh::empty() const { return !impl_->query; }

std::size_t NavMesh::polygon_count() const { return impl_->polygons; }

std::optional<glm::vec3> NavMesh::nearest_point(glm::vec3 point, glm::vec3 reach) const {
  if (empty()) return std::nullopt;
  dtPolyRef ref = 0;
  float nearest[3];
  // Detour reads three consecutive floats from each address, which is how glm::vec3 lies in
  // memory. Finding no polygon within reach still counts as success, so the reference must be
  // checked for 0 as well.
  if (dtStatusFailed(impl_->query->findNearestPoly(&point.x, &reach.x, &impl_->filter, &ref, nearest)) || ref == 0) {
    return std::nullopt;
  }
  return glm::vec3(nearest[0], nearest[1], nearest[2]);
}

NavPath NavMesh::find_path(glm::vec3 from, glm::vec3 to) const {
  NavPath out;
  find_path(from, to, out);
  return out;
}

// Fills a path the caller can keep and reuse, so its corner storage survives between searches.
// Early returns leave it with no corners and complete false.
void NavMesh::find_path(glm::vec3 from, glm::vec3 to, NavPath& out) const {
  out.corners.clear();
  out.complete = false;
  if (empty()) return;
  const dtNavMeshQuery& query = *impl_->query;
  // Half extents of the search box around each end: a start more than 2 units off the mesh on any
  // axis may find nothing, and then there is no path.
  const float reach[3] = {2.0f, 2.0f, 2.0f};
  dtPolyRef start_ref = 0;
  dtPolyRef end_ref = 0;
  float start[3];
  float end[3];
  if (dtStatusFailed(query.findNearestPoly(&from.x, reach, &impl_->filter, &start_ref, start)) || start_ref == 0) {
    return;
  }
  if (dtStatusFailed(query.findNearestPoly(&to.x, reach, &impl_->filter, &end_ref, end)) || end_ref == 0) {
    // The goal is off the mesh (up on a box, say): head for the mesh nearest below it.
    const float wide[3] = {6.0f, 6.0f, 6.0f};
    if (dtStatusFailed(query.findNearestPoly(&to.x, wide, &impl_->filter, &end_ref, end)) || end_ref == 0) return;
  }
  std::array<dtPolyRef, kMaxPolygonsPerPath> polys{};
  int poly_count = 0;
  const dtStatus status =
      query.findPath(start_ref, end_ref, start, end, &impl_->filter, polys.data(), &poly_count, kMaxPolygonsPerPath);
  if (dtStatusFailed(status) || poly_count == 0) return;
  // A truncated polygon list ends short of the goal's polygon, and an unreachable goal also sets
  // the partial flag; either makes the path incomplete. Complete refers to the snapped end point,
  // so a goal above the mesh can still have a complete path that stops beneath it.
  out.complete = polys[static_cast<std::size_t>(poly_count - 1)] == end_ref && !(status & DT_PARTIAL_RESULT);
  float goal[3] = {end[0], end[1], end[2]};
  if (!out.complete) {
    // Ends on the last polygon the search reached, at its point nearest the goal.
    query.closestPointOnPoly(polys[static_cast<std::size_t>(poly_count - 1)], end, goal, nullptr);
  }
  std::array<float, kMaxCorners * 3> corners{};
  int corner_count = 0;
  // Pulls the polygon corridor tight into its turning points. The first corner is the start
  // snapped to the mesh, not the caller's own position.
  if (dtStatusFailed(query.findStraightPath(start, goal, polys.data(), poly_count, corners.data(), nullptr, nullptr,
                                            &corner_count, kMaxCorners))) {
    out.complete = false;
    return;
  }
  out.corners.reserve(kMaxCorners);  // the longest path at once: later searches reuse it
  for (int i = 0; i < corner_count; ++i) {
    const std::size_t k = static_cast<std::size_t>(i) * 3;
    out.corners.emplace_back(corners[k], corners[k + 1], corners[k + 2]);
  }
}

}  // namespace kit

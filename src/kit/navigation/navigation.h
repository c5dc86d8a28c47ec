#pragma once
// The world's navigation: one mesh of the level geometry as it stands, kept in the kit's
// services. Every enabled static box collider (floors, walls, cover, ramps, props, blockers once
// switched on) is part of it.
//
// A box collider made or destroyed (a level built or torn down) makes the next query build the
// mesh again at once. A box collider switched on or off mid-fight (a trigger enabling a blocker)
// must not stall a frame for the build: the new mesh is built on a worker thread while the old one
// goes on answering, and it takes over at the first query kSwapSeconds of game time after the
// switch, waiting for the worker if it is slower. So the frame a new mesh takes over depends on
// game time alone and a headless run repeats exactly.

#include <cstdint>
#include <future>
#include <vector>

#include "kit/navigation/nav_mesh.h"

namespace eng {
class World;
}

namespace kit {

enum class GeometryChange {
  added_or_removed,  // a box collider made or destroyed
  switched,          // an existing box collider enabled or disabled
};

class Navigation {
 public:
  explicit Navigation(eng::World& world) : world_(world) {}
  ~Navigation();
  Navigation(const Navigation&) = delete;
  Navigation& operator=(const Navigation&) = delete;

  // The world's navigation, made on first use.
  static Navigation& of(eng::World& world);
  // Tells the world's navigation, if it has one, that the level geometry changed.
  static void geometry_changed(eng::World& world, GeometryChange change = GeometryChange::added_or_removed);

  // The mesh of the level geometry (see above for when a change shows in it).
  const NavMesh& mesh();
  // How many meshes have been built and taken over.
  std::uint64_t builds() const { return builds_; }
  // True while a mesh for switched colliders is being built.
  bool rebuilding() const { return pending_.valid(); }

  static constexpr double kSwapSeconds = 0.25;
  NavMeshSettings settings{};

  // One search result for every walker's plans, which copy what they need of it: a search
  // reserves room for the longest path, and one such buffer is enough.
  NavPath& search_result() { return search_result_; }

 private:
  std::vector<NavBox> level_boxes() const;

  eng::World& world_;
  NavMesh mesh_;
  bool rebuild_now_ = true;
  bool switched_ = false;
  std::future<NavMesh> pending_;
  double swap_at_ = 0.0;
  std::uint64_t builds_ = 0;
  NavPath search_result_;
};

}  // namespace kit

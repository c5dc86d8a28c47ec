#pragma once
// The world's navigation: one mesh of the level geometry as it stands, kept in the kit's
// services. Every enabled static box collider (floors, walls, cover, ramps, props, blockers once
// switched on) is part of it. A box collider that comes, goes or is switched marks the mesh out of
// date; the next query builds it again, so a scene load or a trigger that enables a blocker costs
// one build, made when someone first needs a path.

#include <cstdint>

#include "kit/navigation/nav_mesh.h"

namespace eng {
class World;
}

namespace kit {

class Navigation {
 public:
  explicit Navigation(eng::World& world) : world_(world) {}

  // The world's navigation, made on first use.
  static Navigation& of(eng::World& world);
  // Tells the world's navigation, if it has one, that the level geometry changed.
  static void geometry_changed(eng::World& world);

  // The mesh of the level geometry, rebuilt first when the geometry changed since the last build.
  const NavMesh& mesh();
  // How often the mesh has been built.
  std::uint64_t builds() const { return builds_; }

  NavMeshSettings settings{};

 private:
  eng::World& world_;
  NavMesh mesh_;
  bool out_of_date_ = true;
  std::uint64_t builds_ = 0;
};

}  // namespace kit

/*
 * Hands out the walking mesh for the level's static boxes and decides when a changed level shows
 * in it. Geometry changes only set flags; the next call to mesh() acts on them, either building on
 * the spot or starting a worker whose result a later call takes over.
 */
#include "kit/navigation/navigation.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "kit/kit_services.h"
#include "kit/physics/collider.h"
#include "kit/physics/pose.h"

namespace kit {

Navigation::~Navigation() {
  // A build still under way finishes before the boxes' copy it works on goes.
  if (pending_.valid()) pending_.wait();
}

Navigation& Navigation::of(eng::World& world) {
  Services& s = services(world);
  if (!s.navigation) s.navigation = std::make_unique<Navigation>(world);
  return *s.navigation;
}

void Navigation::geometry_changed(eng::World& world, GeometryChange change) {
  Services* s = find_services(world);
  if (!s || !s->navigation) return;
  if (change == GeometryChange::added_or_removed) {
    s->navigation->rebuild_now_ = true;
  } else {
    s->navigation->switched_ = true;
  }
}

std::vector<NavBox> Navigation::level_boxes() const {
  std::vector<NavBox> boxes;
  for (BoxCollider* box : world_.find_components<BoxCollider>()) {
    if (box->layer != layer::kStatic || box->body() == kNoBody || box->object().is_destroyed()) continue;
    const eng::Object& o = box->object();
    const glm::quat rotation = world_rotation(o);
    const auto* cylinder = dynamic_cast<const CylinderCollider*>(box);
    const glm::vec3 half =
        cylinder ? glm::vec3(cylinder->radius(), box->size.y * 0.5f, cylinder->radius()) : box->size * 0.5f;
    boxes.push_back({.centre = o.world_position() + rotation * box->center,
                     .rotation = rotation,
                     .half_extents = half,
                     .round = cylinder != nullptr});
  }
  return boxes;
}

const NavMesh& Navigation::mesh() {
  const double now = world_.time().game_time;
  if (rebuild_now_) {
    // A new level: whatever was being built for the old one is of no use.
    if (pending_.valid()) pending_.get();
    rebuild_now_ = false;
    switched_ = false;
    mesh_.build(level_boxes(), settings);
    ++builds_;
    return mesh_;
  }
  // Comes before the switch check below, so a switch flagged during a running build starts the
  // next build in the same call that takes the finished one.
  if (pending_.valid() && now + 1e-9 >= swap_at_) {
    mesh_ = pending_.get();
    ++builds_;
  }
  if (switched_ && !pending_.valid()) {
    switched_ = false;
    // The captures are filled on the calling thread, so the worker reads its own copies of the
    // boxes and settings, not the world.
    pending_ = std::async(std::launch::async, [boxes = level_boxes(), settings = settings] {
      NavMesh fresh;
      fresh.build(boxes, settings);
      return fresh;
    });
    // A build started at game time 10.0 is taken over by the first query at 10.25 or later.
    swap_at_ = now + kSwapSeconds;
  }
  return mesh_;
}

}  // namespace kit

#include "kit/navigation/navigation.h"

#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "kit/kit_services.h"
#include "kit/physics/collider.h"
#include "kit/physics/pose.h"

namespace kit {

Navigation& Navigation::of(eng::World& world) {
  Services& s = services(world);
  if (!s.navigation) s.navigation = std::make_unique<Navigation>(world);
  return *s.navigation;
}

void Navigation::geometry_changed(eng::World& world) {
  if (Services* s = find_services(world); s && s->navigation) s->navigation->out_of_date_ = true;
}

const NavMesh& Navigation::mesh() {
  if (!out_of_date_) return mesh_;
  out_of_date_ = false;
  std::vector<NavBox> boxes;
  for (BoxCollider* box : world_.find_components<BoxCollider>()) {
    if (box->layer != layer::kStatic || box->body() == kNoBody || box->object().is_destroyed()) continue;
    const eng::Object& o = box->object();
    const glm::quat rotation = world_rotation(o);
    boxes.push_back({.centre = o.world_position() + rotation * box->center,
                     .rotation = rotation,
                     .half_extents = box->size * 0.5f});
  }
  mesh_.build(boxes, settings);
  ++builds_;
  return mesh_;
}

}  // namespace kit

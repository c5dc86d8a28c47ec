/*
 * Builds level pieces as world objects: each function creates an object under the given parent,
 * places it from its definition, adds the components that give it its role and returns it for
 * further changes. Boxes and ramps get their collision from BoxCollider, so they count as static
 * level geometry by default. Only the ramp needs geometry worked out, since its definition
 * describes the ground it covers and not the tilted slab.
 */
#include "kit/physics/level_geometry.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/mesh.h"
#include "kit/characters/cover_point.h"
#include "kit/physics/collider.h"
#include "kit/triggers/trigger_volume.h"

namespace kit {

eng::Object& make_box(eng::World& world, const BoxDef& def, eng::Object* parent) {
  eng::Object& o = world.create(def.name, parent);
  o.transform().position = def.position;
  o.transform().set_euler_degrees(def.rotation_degrees);
  if (def.visible) {
    auto& mesh = o.add_component<eng::MeshDescription>(eng::PrimitiveShape::box, def.size, def.colour, def.material);
    mesh.casts_shadow = def.casts_shadow;
  }
  // The round collider is a BoxCollider too, so one reference serves both; the mesh above stays a
  // box either way.
  BoxCollider& box = def.round ? o.add_component<CylinderCollider>(def.size) : o.add_component<BoxCollider>(def.size);
  if (!def.collides) box.set_enabled(false);
  return o;
}

eng::Object& make_ramp(eng::World& world, const RampDef& def, eng::Object* parent) {
  const float slope = std::atan2(def.rise, def.length);
  // The slab is as long as the slope, not its ground length: length 4 and rise 1.5 give about
  // 4.27.
  const float surface = std::sqrt(def.length * def.length + def.rise * def.rise);
  eng::Object& o = world.create(def.name, parent);
  const glm::quat yaw = glm::angleAxis(glm::radians(def.yaw_degrees), glm::vec3(0, 1, 0));
  const glm::quat tilt = glm::angleAxis(slope, glm::vec3(1, 0, 0));
  // Tilt applies first, about the ramp's own x axis, then yaw turns the tilted slab; swapped, a
  // turned ramp would lean sideways.
  o.transform().rotation = yaw * tilt;
  // The slab's top face runs from the low edge up to the high edge; its centre sits half a
  // thickness below the middle of that face.
  const glm::vec3 top_middle = def.position + yaw * glm::vec3(0.0f, def.rise * 0.5f, -def.length * 0.5f);
  // The half thickness is taken along the tilted normal. With position {0, 0, -5}, length 4, rise
  // 1.5, thickness 0.2 and no yaw, top_middle is {0, 0.75, -7} and the centre about {0, 0.656,
  // -7.035}.
  o.transform().position = top_middle - (yaw * tilt) * glm::vec3(0.0f, def.thickness * 0.5f, 0.0f);
  const glm::vec3 size(def.width, def.thickness, surface);
  o.add_component<eng::MeshDescription>(eng::PrimitiveShape::box, size, def.colour, def.material);
  o.add_component<BoxCollider>(size);
  return o;
}

eng::Object& make_trigger(eng::World& world, const TriggerDef& def, eng::Object* parent) {
  eng::Object& o = world.create(def.name, parent);
  o.transform().position = def.position;
  o.transform().set_euler_degrees(def.rotation_degrees);
  o.add_component<TriggerVolume>(def.size);
  return o;
}

eng::Object& make_cover_point(eng::World& world, const CoverDef& def, eng::Object* parent) {
  eng::Object& o = world.create(def.name, parent);
  o.transform().position = def.position;
  o.add_component<CoverPoint>();
  return o;
}

}  // namespace kit

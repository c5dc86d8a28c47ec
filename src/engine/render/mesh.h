#pragma once
// What a visible object looks like, for the renderer: one primitive shape of a given size with a
// colour or a named material. The object's transform places it; size is in the object's space.

#include <string>
#include <string_view>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"

namespace eng {

enum class PrimitiveShape { box, sphere, capsule, cylinder, plane };

class MeshDescription : public Component {
 public:
  MeshDescription() = default;
  MeshDescription(PrimitiveShape shape, glm::vec3 size, glm::vec4 colour, std::string material = {})
      : shape(shape), size(size), colour(colour), material(std::move(material)) {}

  std::string_view class_name() const override { return "MeshDescription"; }

  PrimitiveShape shape = PrimitiveShape::box;
  // Full extents: a box's edges; a sphere's diameter in x; a capsule's or cylinder's diameter in x
  // and total height in y; a plane's width in x and depth in z.
  glm::vec3 size{1.0f};
  glm::vec4 colour{1.0f};
  // A material of the renderer's library; empty draws the plain colour.
  std::string material;
  // Stands in for a model drawn on the object or a parent (a character's primitive limbs): a
  // backend that draws models leaves it out, one that does not draws it instead.
  bool stand_in = false;
  // False for what no shadow could fall from onto anything (a floor slab on the ground).
  bool casts_shadow = true;
};

}  // namespace eng

#pragma once
// One frame's 3D view of the world: the camera's view and projection and one draw item per
// visible mesh, gathered from the world so that a backend only has to draw it.

#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/mesh.h"

namespace eng {

class Object;
class World;

struct DrawItem {
  PrimitiveShape shape = PrimitiveShape::box;
  // Places the unit shape (extents 1, centred on the origin, a capsule's or cylinder's axis along
  // y) in the world: the object's world matrix times the shape's scale.
  glm::mat4 model{1.0f};
  // The shape's scale as read from the description: a box's size; a sphere's diameter on all
  // three axes; a capsule's or cylinder's diameter in x and z, height in y; a plane's width and
  // depth with y left at 1. A capsule's caps stay round only if the backend knows its proportions.
  glm::vec3 scale{1.0f};
  glm::vec4 colour{1.0f};
  std::string material;
};

struct SceneView {
  // False when no active camera is tagged "MainCamera" (the menus): nothing is drawn then.
  bool has_camera = false;
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 eye{0.0f};
  std::vector<DrawItem> items;
};

// The object's placement in the world: its own matrix composed with all its parents'.
glm::mat4 world_matrix(const Object& object);
// The scale that stretches the unit shape to a description's size (see DrawItem::scale).
glm::vec3 shape_scale(PrimitiveShape shape, glm::vec3 size);

// The world's view for a screen of width by height pixels: the active "MainCamera" object's
// inverted world matrix, a perspective from its CameraDescription (defaults when it has none) at
// the screen's aspect, and every enabled mesh on an active object that is not being destroyed.
// Empty, without items, when there is no camera.
SceneView collect_scene_view(const World& world, int width, int height);

}  // namespace eng

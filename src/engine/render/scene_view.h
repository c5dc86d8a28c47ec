#pragma once
// One frame's 3D view of the world: the camera's view and projection and one draw item per
// visible mesh, gathered from the world so that a backend only has to draw it.

#include <optional>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/environment.h"
#include "engine/render/mesh.h"
#include "engine/render/model_items.h"
#include "engine/ui/rect_layout.h"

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
  // Stands in for a model drawn on the object or a parent; a backend that draws models skips it.
  bool stand_in = false;
  // Left out of the sun's shadow map.
  bool casts_shadow = true;
};

// A short-lived light (a muzzle flash, an explosion): full strength at position, none beyond radius.
struct PointLight {
  glm::vec3 position{0.0f};
  float radius = 1.0f;
  glm::vec3 colour{1.0f};
};

// One particle, spark, tracer or decal: a soft round spot of size metres at position, facing the
// camera; stretched from position to tail when tail differs (a tracer, a spark's streak); lying
// flat against a surface when normal is not zero (a decal). Additive ones add light (flashes,
// sparks); the others blend over what is behind (smoke, dust, decals).
struct EffectSprite {
  glm::vec3 position{0.0f};
  glm::vec3 tail{0.0f};
  glm::vec3 normal{0.0f};
  float size = 0.1f;
  glm::vec4 colour{1.0f};
  bool additive = false;
  bool has_tail = false;
};

// Which way harm came from, shown around the view's centre while strength (1 to 0) lasts.
struct HitMarker {
  glm::vec3 from{0.0f};
  float strength = 1.0f;
};

struct SceneView {
  // False when no active camera is tagged "MainCamera" (the menus): nothing is drawn then.
  bool has_camera = false;
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 eye{0.0f};
  // The world's meshes, and those under the camera (the gun in hand), which are drawn last with
  // their own lens (hand_projection, after the same view) so they never sink into a wall.
  std::vector<DrawItem> items;
  std::vector<DrawItem> view_items;
  // The models (characters, props, guns); in_hand ones go with view_items.
  std::vector<ModelDrawItem> models;
  glm::mat4 hand_projection{1.0f};
  EnvironmentLook environment;
  std::vector<PointLight> lights;
  std::vector<EffectSprite> effects;
  // Added to the camera's placement for this frame only (an explosion's shake), in metres.
  glm::vec3 shake{0.0f};
  // Over the finished view: a colour over everything, and the hit markers.
  glm::vec4 screen_tint{0.0f};
  std::vector<HitMarker> hit_markers;
  // Set for a view inside a UI element (screen pixels): drawn there over the UI beneath, with no
  // sky, fog or shadows.
  std::optional<Rect> viewport;
};

// The lens the gun in hand is drawn with: a fixed vertical field of view in degrees, whatever the
// camera's zoom, so the gun keeps its place and size on screen.
inline constexpr float kHandFieldOfView = 54.0f;

// Where a point of the gun in hand (world space, as placed under the camera) belongs in the
// world's pass so that it shows on the same spot of the screen at the same depth: the two lenses
// share the view but not the field of view. eye is the camera's world matrix, field_of_view the
// world lens's (vertical, degrees). A flash at the muzzle is placed with it.
glm::vec3 hand_point_in_world(const glm::mat4& eye, float field_of_view, glm::vec3 point);

// The object's placement in the world: its own matrix composed with all its parents'.
glm::mat4 world_matrix(const Object& object);
// The scale that stretches the unit shape to a description's size (see DrawItem::scale).
glm::vec3 shape_scale(PrimitiveShape shape, glm::vec3 size);

// The world's view for a screen of width by height pixels: the active "MainCamera" object's
// inverted world matrix, a perspective from its CameraDescription (defaults when it has none) at
// the screen's aspect, and every enabled mesh on an active object that is not being destroyed.
// Empty, without items, when there is no camera. render_scale is the share of the screen's
// resolution the world is drawn at: a model small in those pixels draws its low detail.
SceneView collect_scene_view(const World& world, int width, int height, float render_scale = 1.0f);
// The same view written over scene, whose lists keep their storage: a frame after frame caller
// (the window) allocates nothing once they have grown to the fight's size.
void collect_scene_view(const World& world, int width, int height, float render_scale, SceneView& scene);

}  // namespace eng

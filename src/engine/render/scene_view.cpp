/*
 * Turns the world into the flat lists, matrices and settings of a SceneView, as seen from the
 * object tagged as main camera. collect_scene_view first resets the view it is given, then sets up
 * the camera, and only then gathers meshes and models, since both depend on it. Meshes below the
 * camera go to a list of their own, apart from the world's. Without a camera or a drawable size
 * the result stays reset, with has_camera false.
 */
#include "engine/render/scene_view.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/camera_description.h"
#include "engine/render/effect_field.h"

namespace eng {

namespace {
constexpr std::string_view kCameraTag = "MainCamera";
// The gun in hand's lens has a near plane close enough for a barrel a few centimetres from the eye.
constexpr float kHandNear = 0.01f;
constexpr float kHandFar = 10.0f;

// Starts at the parent, so an object is not below itself: a mesh on the camera object counts as
// part of the world.
bool below(const Object& object, const Object& ancestor) {
  for (const Object* o = object.parent(); o; o = o->parent()) {
    if (o == &ancestor) return true;
  }
  return false;
}
}  // namespace

glm::mat4 world_matrix(const Object& object) {
  glm::mat4 m = object.transform().matrix();
  // Each parent multiplies from the left, so the object's own transform applies first and the
  // root's last.
  for (const Object* o = object.parent(); o; o = o->parent()) m = o->transform().matrix() * m;
  return m;
}

glm::vec3 hand_point_in_world(const glm::mat4& eye, float field_of_view, glm::vec3 point) {
  const float world_fov = std::clamp(field_of_view, 1.0f, 179.0f);
  // Same depth, and across the view as much wider or narrower as the world's lens is.
  const float widen = std::tan(glm::radians(world_fov) * 0.5f) / std::tan(glm::radians(kHandFieldOfView) * 0.5f);
  // In camera space a point's place on screen goes with x / (depth * tan(fov / 2)), so scaling x
  // and y by the ratio of the tangents keeps that place under the other lens. If the tangents were
  // 1.0 and 0.5, widen would be 2.
  glm::vec4 local = glm::inverse(eye) * glm::vec4(point, 1.0f);
  local.x *= widen;
  local.y *= widen;
  return glm::vec3(eye * local);
}

glm::vec3 shape_scale(PrimitiveShape shape, glm::vec3 size) {
  switch (shape) {
    case PrimitiveShape::box: return size;
    case PrimitiveShape::sphere: return glm::vec3(size.x);
    case PrimitiveShape::capsule:
    // Round shapes take their width from x alone and ignore z.
    case PrimitiveShape::cylinder: return {size.x, size.y, size.x};
    // A plane ignores its y size; the 1 keeps the matrix invertible even if that size is 0.
    case PrimitiveShape::plane: return {size.x, 1.0f, size.z};
  }
  return size;
}

SceneView collect_scene_view(const World& world, int width, int height, float render_scale) {
  SceneView scene;
  collect_scene_view(world, width, height, render_scale, scene);
  return scene;
}

void collect_scene_view(const World& world, int width, int height, float render_scale, SceneView& scene) {
  // Back to a fresh view, the lists emptied but keeping their capacity.
  scene.has_camera = false;
  // The caller may reuse one SceneView for many frames, so whatever is not reset here would carry
  // over from the last.
  scene.view = scene.projection = scene.hand_projection = glm::mat4(1.0f);
  scene.eye = glm::vec3(0.0f);
  scene.items.clear();
  scene.view_items.clear();
  scene.models.clear();
  scene.environment = EnvironmentLook{};
  scene.lights.clear();
  scene.effects.clear();
  scene.shake = glm::vec3(0.0f);
  scene.screen_tint = glm::vec4(0.0f);
  scene.hit_markers.clear();
  scene.viewport.reset();
  const Object* camera = world.find_with_tag(kCameraTag);
  if (!camera || width <= 0 || height <= 0) return;

  // Made once: a component carries a life token, whose making allocates.
  static const CameraDescription fallback;
  const CameraDescription* lens = camera->get_component<CameraDescription>();
  if (!lens) lens = &fallback;
  const glm::mat4 eye = world_matrix(*camera);
  scene.has_camera = true;
  scene.eye = glm::vec3(eye[3]);
  scene.view = glm::inverse(eye);
  // A degenerate lens would make the projection infinite or NaN; keep it drawable instead.
  const float fov = std::clamp(lens->field_of_view, 1.0f, 179.0f);
  const float near_plane = std::max(lens->near_plane, 1e-4f);
  // Far stays at least twice near: with both given as 0 they become 0.0001 and 0.0002.
  const float far_plane = std::max(lens->far_plane, near_plane * 2.0f);
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  scene.projection = glm::perspective(glm::radians(fov), aspect, near_plane, far_plane);
  scene.hand_projection = glm::perspective(glm::radians(kHandFieldOfView), aspect, kHandNear, kHandFar);
  if (const Environment* environment = world.find_component<Environment>()) scene.environment = environment->look;
  if (const EffectField* effects = world.find_component<EffectField>()) effects->gather(scene);

  for (const MeshDescription* mesh : world.active_components<MeshDescription>()) {
    const glm::vec3 scale = shape_scale(mesh->shape, mesh->size);
    // The two branches differ only in the target list, so a new item field has to be added to
    // both.
    if (below(mesh->object(), *camera)) {
      scene.view_items.push_back({mesh->shape, glm::scale(world_matrix(mesh->object()), scale), scale, mesh->colour,
                                  mesh->material, mesh->stand_in, mesh->casts_shadow});
    } else {
      scene.items.push_back({mesh->shape, glm::scale(world_matrix(mesh->object()), scale), scale, mesh->colour,
                             mesh->material, mesh->stand_in, mesh->casts_shadow});
    }
  }
  const float world_height = static_cast<float>(height) * std::clamp(render_scale, 0.01f, 1.0f);
  // projection[1][1] is 1 / tan(fov / 2), so this is the size in pixels of one metre seen at one
  // metre's distance. At 90 degrees, height 1080 and scale 1 it is 540; at scale 0.5 it is 270.
  collect_model_items(world, {.eye = scene.eye, .pixels_per_metre = scene.projection[1][1] * world_height * 0.5f},
                      scene.models);
}

}  // namespace eng

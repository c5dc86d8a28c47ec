/*
 * Flattens the object tree below a viewport's subject into a SceneView with a camera fitted to it,
 * and finds which object the pointer hits in such a view. Drawing and picking both go through
 * view_of, so they share exactly the same lens. It calls gather first, because the camera's
 * distance is worked out from the gathered items. Picking also passes an owners list that runs
 * parallel to scene.items, so an index into one fits the other.
 */
#include "engine/render/model_viewport.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/frustum.h"
#include "engine/render/mesh.h"
#include "engine/render/model_description.h"
#include "engine/render/scene_view.h"
#include "engine/render/ui_walk.h"

namespace eng {

namespace {

// Walks depth first. An inactive object cuts off its whole subtree, while a disabled component
// drops only itself. The pushes to items and owners must stay paired; models get no owner entry
// and so are not picked.
void gather(const Object& o, SceneView& scene, std::vector<const Object*>* owners) {
  if (!o.active_self()) return;
  if (const auto* mesh = o.get_component<MeshDescription>(); mesh && mesh->enabled()) {
    const glm::vec3 scale = shape_scale(mesh->shape, mesh->size);
    scene.items.push_back(
        {mesh->shape, glm::scale(world_matrix(o), scale), scale, mesh->colour, mesh->material, mesh->stand_in});
    if (owners) owners->push_back(&o);
  }
  if (const auto* model = o.get_component<ModelDescription>(); model && model->enabled() && model->model) {
    scene.models.push_back({model->model, world_matrix(o), model->tint, nullptr, false});
  }
  for (const Object* child : o.children()) gather(*child, scene, owners);
}

SceneView view_of(const ModelViewport& viewport, const Rect& rect, std::vector<const Object*>* owners) {
  SceneView scene;
  const Object* subject = viewport.subject.get();
  // An empty rect has to leave here, before the division by its height below.
  if (!subject || !subject->active_in_hierarchy() || rect.width <= 0.0f || rect.height <= 0.0f) return scene;
  gather(*subject, scene, owners);
  const Object* framed = subject;
  for (const Object* child : subject->children()) {
    if (child->active_self()) {
      framed = child;
      break;
    }
  }
  // A sphere around the framed object's pivot that holds every item whichever way it turns.
  const glm::vec3 pivot = framed->world_position();
  // The floor keeps the distance and the depth range above zero when no mesh items were gathered.
  float radius = 0.05f;
  for (const DrawItem& item : scene.items) {
    radius = std::max(radius, glm::length(glm::vec3(item.model[3]) - pivot) + bounding_radius(item.model));
  }
  const float fov = glm::radians(std::clamp(viewport.field_of_view, 5.0f, 120.0f));
  const float aspect = rect.width / rect.height;
  // The narrower direction decides. At 30 degrees in a 100 by 200 rect, tan 15 is 0.268 and the
  // aspect 0.5, so fit is 0.134; radius 1 with margin 1.15 puts the eye about 8.6 away.
  const float fit = std::min(std::tan(fov * 0.5f), std::tan(fov * 0.5f) * aspect);
  const float distance = radius * std::max(viewport.margin, 1.0f) / std::max(fit, 1e-3f);
  scene.has_camera = true;
  scene.eye = pivot + glm::vec3(0.0f, 0.0f, distance);
  scene.view = glm::lookAt(scene.eye, pivot, {0.0f, 1.0f, 0.0f});
  // With a wide lens the eye can be nearer than two radii, and the near plane then stops at 0.01
  // instead of turning negative.
  scene.projection = glm::perspective(fov, aspect, std::max(distance - radius * 2.0f, 0.01f), distance + radius * 2.0f);
  scene.hand_projection = scene.projection;
  scene.viewport = rect;
  return scene;
}

// Distance along the ray to where it enters the sphere; negative when it misses.
float ray_sphere(glm::vec3 origin, glm::vec3 dir, glm::vec3 centre, float radius) {
  // Takes the smaller root of t² + 2bt + c = 0, which needs dir to be of unit length. From z = 5
  // towards a unit sphere at the origin: b = -5, c = 24, h = 1, t = 4.
  const glm::vec3 oc = origin - centre;
  const float b = glm::dot(oc, dir);
  const float c = glm::dot(oc, oc) - radius * radius;
  const float h = b * b - c;
  if (h < 0.0f) return -1.0f;
  return -b - std::sqrt(h);
}

}  // namespace

SceneView collect_viewport_view(const ModelViewport& viewport, const Rect& rect) {
  return view_of(viewport, rect, nullptr);
}

Object* pick_viewport_object(const World& world, glm::vec2 pointer, float screen_width, float screen_height) {
  Object* best = nullptr;
  float nearest = 0.0f;
  for (const UiElement& e : collect_ui_elements(world, screen_width, screen_height)) {
    const auto* viewport = e.object->get_component<ModelViewport>();
    if (!viewport || !viewport->enabled()) continue;
    const Rect& r = e.rect;
    if (pointer.x < r.x || pointer.y < r.y || pointer.x > r.x + r.width || pointer.y > r.y + r.height) continue;
    std::vector<const Object*> owners;
    const SceneView scene = view_of(*viewport, r, &owners);
    if (!scene.has_camera) continue;
    // The pointer's ray through the viewport's lens.
    const glm::vec2 ndc{(pointer.x - r.x) / r.width * 2.0f - 1.0f, (pointer.y - r.y) / r.height * 2.0f - 1.0f};
    const glm::mat4 inverse = glm::inverse(scene.projection * scene.view);
    const glm::vec4 near_point = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    const glm::vec4 far_point = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    const glm::vec3 from = glm::vec3(near_point) / near_point.w;
    const glm::vec3 dir = glm::normalize(glm::vec3(far_point) / far_point.w - from);
    for (std::size_t i = 0; i < owners.size(); ++i) {
      const DrawItem& item = scene.items[i];
      const float t = ray_sphere(from, dir, glm::vec3(item.model[3]), bounding_radius(item.model) * 0.8f);
      // The test of best lets the first hit through while nearest is still 0. On a tie the earlier
      // hit stays.
      if (t >= 0.0f && (!best || t < nearest)) {
        best = const_cast<Object*>(owners[i]);
        nearest = t;
      }
    }
  }
  return best;
}

}  // namespace eng

/*
 * Turns the world's active model descriptions into one frame's draw items, settling placement,
 * skin and level of detail. The detail choice is remembered in each description's drew_low_detail,
 * so collecting changes state even though the world is const, and a second pass with another lens
 * starts from the first one's choices.
 */
#include "engine/render/model_items.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/animation/animator.h"
#include "engine/animation/socket_attachment.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/model_description.h"
#include "engine/render/scene_view.h"

namespace eng {

namespace {

// How many pixels tall the model stands: its bounds' longest side, as the placement scales it,
// seen from the lens's eye. Distance rather than depth, so that turning on the spot changes nothing.
float pixels_tall(const Model& model, const glm::mat4& world, const DetailLens& lens) {
  const glm::vec3 extent = model.bounds_max - model.bounds_min;
  // The lengths of the matrix's first three columns are its scales along each axis. A model 1.8 m
  // tall at scale 1, seen from 30 m at 1000 pixels per metre, gives 1.8 * 1000 / 30 = 60 pixels.
  const float scale =
      std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])), glm::length(glm::vec3(world[2]))});
  const float size = std::max({extent.x, extent.y, extent.z}) * scale;
  const glm::vec3 centre(world * glm::vec4((model.bounds_min + model.bounds_max) * 0.5f, 1.0f));
  // The floor keeps the division finite when the eye sits at the model's centre.
  const float distance = std::max(glm::length(centre - lens.eye), 1e-3f);
  return size * lens.pixels_per_metre / distance;
}

}  // namespace

// Between the two thresholds the previous choice stands: at 78 pixels a model that was low stays
// low, and one in full detail stays full.
bool chooses_low_detail(bool was_low, float pixels) {
  return was_low ? pixels < kFullDetailPixels : pixels < kLowDetailPixels;
}

std::vector<ModelDrawItem> collect_model_items(const World& world, const DetailLens& lens) {
  std::vector<ModelDrawItem> items;
  collect_model_items(world, lens, items);
  return items;
}

void collect_model_items(const World& world, const DetailLens& lens, std::vector<ModelDrawItem>& items) {
  const Object* camera = world.find_with_tag("MainCamera");
  for (const ModelDescription* description : world.active_components<ModelDescription>()) {
    if (!description->model) continue;
    const Object& object = description->object();
    ModelDrawItem item;
    item.model = description->model;
    item.world = world_matrix(object);
    item.tint = description->tint;
    item.casts_shadow = description->casts_shadow;
    if (const Animator* animator = object.get_component<Animator>()) {
      // A skin is taken only from an animator posing this very model, since its matrices are
      // indexed by that model's joints.
      if (animator->model() == description->model && !animator->skin_matrices().empty())
        item.skin = &animator->skin_matrices();
    }
    // What a posed model carries draws at its carrier's detail, chosen the frame before.
    const ModelDescription* carrier = nullptr;
    if (const SocketAttachment* socket = object.get_component<SocketAttachment>()) {
      if (const Animator* animator = socket->animator.get(); animator && socket->enabled()) {
        item.follows_pose = true;
        carrier = animator->object().get_component<ModelDescription>();
      }
    }
    // Starts at the parent, so a model on the camera object itself does not count as in hand.
    for (const Object* o = object.parent(); o && camera; o = o->parent()) {
      if (o == camera) item.in_hand = true;
    }
    // The shadow takes the low version whatever the view chooses. The size is measured before
    // item.model is swapped, so both versions are judged by the full model's bounds.
    if (const std::shared_ptr<const Model>& low = description->model->low_detail) {
      item.shadow_model = low;
      const bool far =
          !item.in_hand && lens.pixels_per_metre > 0.0f &&
          (carrier ? carrier->drew_low_detail
                   : chooses_low_detail(description->drew_low_detail, pixels_tall(*item.model, item.world, lens)));
      description->drew_low_detail = far;
      if (far) item.model = low;
    }
    items.push_back(std::move(item));
  }
}

}  // namespace eng

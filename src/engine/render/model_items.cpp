#include "engine/render/model_items.h"

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/model_description.h"
#include "engine/render/scene_view.h"

namespace eng {

std::vector<ModelDrawItem> collect_model_items(const World& world) {
  std::vector<ModelDrawItem> items;
  const Object* camera = world.find_with_tag("MainCamera");
  for (const ModelDescription* description : world.find_components<ModelDescription>()) {
    if (!description->model) continue;
    const Object& object = description->object();
    ModelDrawItem item;
    item.model = description->model;
    item.world = world_matrix(object);
    item.tint = description->tint;
    item.casts_shadow = description->casts_shadow;
    if (const Animator* animator = object.get_component<Animator>()) {
      if (animator->model() == description->model && !animator->skin_matrices().empty())
        item.skin = &animator->skin_matrices();
    }
    for (const Object* o = object.parent(); o && camera; o = o->parent()) {
      if (o == camera) item.in_hand = true;
    }
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace eng

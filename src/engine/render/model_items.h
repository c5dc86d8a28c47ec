#pragma once
// One frame's models for a backend that draws them: every enabled ModelDescription with a model
// on an active object, with its world placement, the skinning matrices of the Animator on the same
// object (when it has one and the model is skinned), and whether it hangs below the camera (the
// player's arms and gun, drawn in the first-person pass).
//
//   for (const ModelDrawItem& item : collect_model_items(world)) {
//     for (const ModelMesh& mesh : item.model->meshes) draw(mesh, item.world, item.skin);
//   }

#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/model.h"

namespace eng {

class World;

struct ModelDrawItem {
  std::shared_ptr<const Model> model;
  glm::mat4 world{1.0f};
  glm::vec4 tint{1.0f};
  // One matrix per skeleton joint for skinned meshes: vertex = world * skin[joint] * bind position.
  // nullptr draws skinned meshes in their bind pose. Valid until the world's next frame.
  const std::vector<glm::mat4>* skin = nullptr;
  bool in_hand = false;
  bool casts_shadow = true;
};

std::vector<ModelDrawItem> collect_model_items(const World& world);

}  // namespace eng

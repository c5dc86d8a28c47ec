#pragma once
// One frame's models for a backend that draws them: every enabled ModelDescription with a model
// on an active object, with its world placement, the skinning matrices of the Animator on the same
// object (when it has one and the model is skinned), and whether it hangs below the camera (the
// player's arms and gun, drawn in the first-person pass).
//
//   for (const ModelDrawItem& item : collect_model_items(world, lens)) {
//     for (const ModelMesh& mesh : item.model->meshes) draw(mesh, item.world, item.skin);
//   }
//
// A model with a low-detail version (Model::low_detail) draws that one where its detail cannot be
// seen: in the sun's shadow map always (shadow_model), and in the view while it stands smaller on
// screen than kLowDetailPixels. It takes its full detail back only once it is kFullDetailPixels
// tall, so a character walking at the threshold does not flicker between the two. What hangs on
// a posed model's socket (a soldier's gun) follows its carrier's choice.

#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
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
  // Carried on a socket of a posed model (a gun in a soldier's hand): it moves with the pose, also
  // across the frames a far character's pose is not advanced, so it never counts as standing still.
  bool follows_pose = false;
  // What the shadow map draws of it, on the same skin; model when empty.
  std::shared_ptr<const Model> shadow_model{};
};

// How large things stand on screen: the eye, and how many pixels tall (of the world as drawn) a
// metre stands one metre away. With no pixels every model draws its full detail in the view.
struct DetailLens {
  glm::vec3 eye{0.0f};
  float pixels_per_metre = 0.0f;
};

inline constexpr float kLowDetailPixels = 72.0f;
inline constexpr float kFullDetailPixels = 84.0f;

// Whether a model standing `pixels` tall draws its low-detail version, given what it drew the
// frame before.
bool chooses_low_detail(bool was_low, float pixels);

std::vector<ModelDrawItem> collect_model_items(const World& world, const DetailLens& lens = {});
// The same items appended to items, which keeps its storage from frame to frame.
void collect_model_items(const World& world, const DetailLens& lens, std::vector<ModelDrawItem>& items);

}  // namespace eng

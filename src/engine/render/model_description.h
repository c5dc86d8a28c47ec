#pragma once
// What a visible object draws when it is a model rather than a primitive shape: a loaded model,
// tinted, posed by an Animator on the same object when there is one (else in its bind pose). The
// object's transform places the model's origin. A MeshDescription marked as a stand-in (the
// primitive limbs of a character that has a model) is what backends that do not draw models
// draw instead.

#include <memory>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/assets/model.h"
#include "engine/core/component.h"

namespace eng {

class ModelDescription : public Component {
 public:
  ModelDescription() = default;
  explicit ModelDescription(std::shared_ptr<const Model> model, glm::vec4 tint = glm::vec4(1.0f))
      : model(std::move(model)), tint(tint) {}

  std::string_view class_name() const override { return "ModelDescription"; }

  std::shared_ptr<const Model> model;
  // Multiplies every material's base colour.
  glm::vec4 tint{1.0f};
  // False for a model whose shadow would fall only on what it lies against (a door in its wall):
  // the shadow pass then leaves it out.
  bool casts_shadow = true;
  // Whether the view drew the model's low-detail version last time (see collect_model_items): it
  // takes the full detail back only with some margin. Drawing's own memory, so it may change in
  // a drawing pass that sees the world as const.
  mutable bool drew_low_detail = false;
};

}  // namespace eng

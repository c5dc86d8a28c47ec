#pragma once
// What a visible object draws when it is a model rather than a primitive shape: a model of the
// assets folder, tinted, optionally posed by an Animator on the same object. The object's
// transform places the model's origin.

#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/core/component.h"

namespace eng {

class ModelDescription : public Component {
 public:
  ModelDescription() = default;
  explicit ModelDescription(std::string model, glm::vec4 tint = glm::vec4(1.0f))
      : model(std::move(model)), tint(tint) {}

  std::string_view class_name() const override { return "ModelDescription"; }

  // Path below the assets folder, "models/props/crate.glb".
  std::string model;
  // Multiplies every material's base colour.
  glm::vec4 tint{1.0f};
};

}  // namespace eng

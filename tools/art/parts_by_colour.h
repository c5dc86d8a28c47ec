#pragma once
// Pieces of a flat-coloured model collected by colour: every piece of one colour goes into the
// same mesh, and each colour becomes one material, so a model draws in as few calls as it has
// colours.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "art/mesh_builder.h"
#include "engine/assets/model.h"

namespace art {

class PartsByColour {
 public:
  // The builder of the mesh in this colour, made on first use.
  MeshBuilder& in(glm::vec4 colour) {
    auto it = std::find(colours_.begin(), colours_.end(), colour);
    const auto i = static_cast<std::size_t>(it - colours_.begin());
    if (it == colours_.end()) {
      colours_.push_back(colour);
      builders_.emplace_back();
    }
    return builders_[i];
  }

  // The model named `name` with one material and mesh per colour, in the order first used;
  // `surface` may set how each colour's material reflects light.
  eng::Model finish(
      const std::string& name, const std::function<void(eng::ModelMaterial&)>& surface = [](eng::ModelMaterial&) {}) {
    eng::Model model;
    model.name = name;
    for (std::size_t i = 0; i < colours_.size(); ++i) {
      // A colour whose every piece was too small for the detail built has no mesh.
      if (builders_[i].empty()) continue;
      const auto index = static_cast<int>(model.materials.size());
      eng::ModelMaterial material{.name = "colour" + std::to_string(index), .base_colour = colours_[i]};
      surface(material);
      model.materials.push_back(material);
      model.meshes.push_back(builders_[i].finish(name + std::to_string(index), index, false));
    }
    return model;
  }

 private:
  std::vector<glm::vec4> colours_;
  std::vector<MeshBuilder> builders_;
};

}  // namespace art

#pragma once
// Tiling textures for the level materials (the names the level files use), 128 × 128, seamless
// across their edges, light enough in contrast that the lighting still reads through them.

#include <string>
#include <vector>

#include "engine/assets/pixel_image.h"

namespace art {

struct NamedImage {
  std::string name;  // the material or sprite name
  eng::PixelImage image;
};

// The material names the levels use.
const std::vector<std::string>& material_names();
std::vector<NamedImage> material_textures();

}  // namespace art

#pragma once
// A small software rasteriser for the generators: draws models flat-shaded into RGBA pictures
// (gun thumbnails, contact sheets to look at). Orthographic, depth-buffered, supersampled, with an
// optional dark outline so silhouettes read at phone size.

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/model.h"

namespace art {

struct RasterView {
  float yaw_degrees = 0.0f;    // turns the model about y before looking at it
  float pitch_degrees = 0.0f;  // then tips it towards the viewer
  float margin = 0.08f;        // of the picture's size, left around the model
  int supersample = 3;
  glm::vec4 outline{0.0f};  // alpha 0: no outline
  glm::vec4 background{0.0f};
};

// Draws the model (posed by joint matrices when given, else in its bind pose), fitted to the
// picture, looking along -z of the turned model's space.
eng::PixelImage render_model(const eng::Model& model, int width, int height, const RasterView& view,
                             const std::vector<glm::mat4>* skin = nullptr);

// Copies src into dst with its top-left corner at (x, y), alpha blended.
void blit(eng::PixelImage& dst, const eng::PixelImage& src, int x, int y);

}  // namespace art

#include "art/hud_pictures.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

eng::PixelImage vignette() {
  constexpr int kWidth = 256;
  constexpr int kHeight = 144;
  eng::PixelImage image(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // -1 to 1 across each side, so the shade follows the screen's shape.
      const float u = (static_cast<float>(x) + 0.5f) / kWidth * 2.0f - 1.0f;
      const float v = (static_cast<float>(y) + 0.5f) / kHeight * 2.0f - 1.0f;
      const float r = std::sqrt(u * u + v * v);
      const float t = std::clamp((r - 0.55f) / (1.3f - 0.55f), 0.0f, 1.0f);
      const float alpha = t * t * (3.0f - 2.0f * t);
      const std::size_t i = image.index(x, y);
      // Deeper red towards the edge, where it also darkens.
      image.rgba[i + 0] = static_cast<std::uint8_t>(std::lround(150.0f - 60.0f * alpha));
      image.rgba[i + 1] = 8;
      image.rgba[i + 2] = 6;
      image.rgba[i + 3] = static_cast<std::uint8_t>(std::lround(235.0f * alpha));
    }
  }
  return image;
}

}  // namespace

std::vector<NamedImage> hud_pictures() { return {{"vignette", vignette()}}; }

}  // namespace art

/*
 * Shrinks a picture by averaging 2x2 blocks and counts how many levels such halving gives.
 * Applying half_size until both sides are 1 makes mip_level_count levels, the picture included.
 */
#include "engine/assets/mip_chain.h"

#include <algorithm>

namespace eng {

PixelImage half_size(const PixelImage& image) {
  PixelImage out(std::max(1, image.width / 2), std::max(1, image.height / 2));
  if (image.empty()) return out;
  for (int y = 0; y < out.height; ++y) {
    const int y0 = std::min(2 * y, image.height - 1);
    // The clamp only acts when the side is 1: both samples then fall on the same row.
    const int y1 = std::min(2 * y + 1, image.height - 1);
    for (int x = 0; x < out.width; ++x) {
      const int x0 = std::min(2 * x, image.width - 1);
      const int x1 = std::min(2 * x + 1, image.width - 1);
      const std::size_t a = image.index(x0, y0), b = image.index(x1, y0), c = image.index(x0, y1),
                        d = image.index(x1, y1);
      const std::size_t o = out.index(x, y);
      for (std::size_t ch = 0; ch < 4; ++ch) {
        // The 2 rounds to nearest: 1, 1, 2, 2 gives 8 / 4 = 2, not 1.
        const unsigned sum = 2u + image.rgba[a + ch] + image.rgba[b + ch] + image.rgba[c + ch] + image.rgba[d + ch];
        out.rgba[o + ch] = static_cast<std::uint8_t>(sum / 4u);
      }
    }
  }
  return out;
}

int mip_level_count(int width, int height) {
  int levels = 1;
  // 5x3 steps through 5, 2, 1: three levels.
  for (int size = std::max(width, height); size > 1; size /= 2) ++levels;
  return levels;
}

}  // namespace eng

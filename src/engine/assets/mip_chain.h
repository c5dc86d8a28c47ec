#pragma once
// A picture's smaller levels for mipmapped texturing, made on the CPU: each level half the one
// before (rounded down, at least 1), each texel the mean of the 2x2 block above it (a level of odd
// size drops the last row or column). Made here rather than by the driver so that uploading a
// texture never compiles a blit shader (a software rasteriser JIT-compiles one per format) and
// so that every GPU shows the same mipmaps.

#include <vector>

#include "engine/assets/pixel_image.h"

namespace eng {

// The level below image: its width and height halved (at least 1).
PixelImage half_size(const PixelImage& image);
// The number of levels of a full chain for a picture of that size, the picture itself included.
int mip_level_count(int width, int height);

}  // namespace eng

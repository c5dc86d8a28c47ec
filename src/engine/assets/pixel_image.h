#pragma once
// An RGBA picture in memory: textures, sprites, screenshots.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/ext/vector_uint4_sized.hpp>

namespace eng {

// An RGBA picture, 8 bits per channel, rows from the top down (as PNG stores them).
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  PixelImage() = default;
  PixelImage(int w, int h)
      : width(w), height(h), rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0) {}

  bool empty() const { return width <= 0 || height <= 0; }
  std::size_t index(int x, int y) const {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  }
  // The pixel at column x, row y counted from the top.
  glm::u8vec4 at(int x, int y) const {
    const std::size_t i = index(x, y);
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }
  void set(int x, int y, glm::u8vec4 c) {
    const std::size_t i = index(x, y);
    rgba[i] = c.r;
    rgba[i + 1] = c.g;
    rgba[i + 2] = c.b;
    rgba[i + 3] = c.a;
  }
};

}  // namespace eng

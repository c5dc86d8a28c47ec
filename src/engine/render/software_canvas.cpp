/*
 * Rasterises rectangles and glyph coverage into an RGBA byte image stored top row first, from
 * coordinates that count up from the bottom left. Both drawing methods find bottom-up pixel
 * positions, test each pixel's centre against the current clip, and flip the row only when passing
 * the pixel to blend. Each blend mixes with what is already stored, so later calls lie over
 * earlier ones.
 */
#include "engine/render/software_canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/fill.h"

namespace eng {

namespace {
// Clamps before rounding, so a value out of range cannot wrap round in the byte: 0.6 gives 153,
// 1.7 gives 255.
std::uint8_t to_byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

SoftwareCanvas::SoftwareCanvas(int width, int height, glm::vec4 background) {
  // A negative size becomes zero, which leaves an empty image that the drawing loops never touch.
  image_.width = std::max(0, width);
  image_.height = std::max(0, height);
  image_.rgba.resize(static_cast<std::size_t>(image_.width) * static_cast<std::size_t>(image_.height) * 4);
  const std::uint8_t px[4] = {to_byte(background.r), to_byte(background.g), to_byte(background.b),
                              to_byte(background.a)};
  for (std::size_t i = 0; i < image_.rgba.size(); i += 4)
    std::copy(px, px + 4, image_.rgba.begin() + static_cast<std::ptrdiff_t>(i));
}

bool SoftwareCanvas::clipped(float cx, float cy) const { return clip_ && !clip_->contains({cx, cy}); }

// Here row counts from the top. Neither x nor row is checked, so the caller must keep both inside
// the image.
void SoftwareCanvas::blend(int x, int row, glm::vec4 colour, float coverage) {
  const float a = std::clamp(colour.a * coverage, 0.0f, 1.0f);
  if (a <= 0.0f) return;
  auto* p = &image_.rgba[(static_cast<std::size_t>(row) * static_cast<std::size_t>(image_.width) +
                          static_cast<std::size_t>(x)) *
                         4];
  // Source-over with a colour not premultiplied by alpha: 1.0 at a = 0.5 over a stored 51 (0.2)
  // gives 0.5 + 0.1 = 0.6, stored as 153.
  for (int c = 0; c < 3; ++c) p[c] = to_byte(colour[c] * a + (static_cast<float>(p[c]) / 255.0f) * (1.0f - a));
  p[3] = to_byte(a + (static_cast<float>(p[3]) / 255.0f) * (1.0f - a));
}

void SoftwareCanvas::fill_rect(const Rect& rect, glm::vec4 colour, std::optional<Fill> fill) {
  if (rect.width <= 0.0f || rect.height <= 0.0f) return;
  // Pixel columns whose centres x + 0.5 fall in [rect.x, rect.x + width).
  const int x0 = std::max(0, static_cast<int>(std::ceil(rect.x - 0.5f)));
  // The end is exclusive, so rectangles sharing an edge never both draw a pixel: x = 10 with width
  // 5 covers columns 10 to 14, and a neighbour at 15 starts at column 15.
  const int x1 = std::min(image_.width, static_cast<int>(std::ceil(rect.x + rect.width - 0.5f)));
  const int y0 = std::max(0, static_cast<int>(std::ceil(rect.y - 0.5f)));
  const int y1 = std::min(image_.height, static_cast<int>(std::ceil(rect.y + rect.height - 0.5f)));
  for (int y = y0; y < y1; ++y) {
    const float cy = static_cast<float>(y) + 0.5f;
    for (int x = x0; x < x1; ++x) {
      const float cx = static_cast<float>(x) + 0.5f;
      if (clipped(cx, cy)) continue;
      // The fill is given fractions of the whole rect, so clipping or the screen's edge does not
      // shift it.
      if (fill && !fill_covers(*fill, (cx - rect.x) / rect.width, (cy - rect.y) / rect.height)) continue;
      blend(x, image_.height - 1 - y, colour, 1.0f);
    }
  }
}

void SoftwareCanvas::draw_bitmap(const GlyphBitmap& bitmap, float left, float top, glm::vec4 colour) {
  const int ox = static_cast<int>(std::lround(left));
  const int oy_top = static_cast<int>(std::lround(top));  // rows above the bottom edge
  for (int by = 0; by < bitmap.height; ++by) {
    // With a top edge of 20, bitmap row 0 lands on y = 19, the pixel row just below that edge.
    const int y = oy_top - 1 - by;  // bottom-up pixel row of this bitmap row
    if (y < 0 || y >= image_.height) continue;
    for (int bx = 0; bx < bitmap.width; ++bx) {
      const int x = ox + bx;
      if (x < 0 || x >= image_.width) continue;
      if (clipped(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)) continue;
      const std::uint8_t c = bitmap.coverage[static_cast<std::size_t>(by) * static_cast<std::size_t>(bitmap.width) +
                                             static_cast<std::size_t>(bx)];
      if (c) blend(x, image_.height - 1 - y, colour, static_cast<float>(c) / 255.0f);
    }
  }
}

}  // namespace eng

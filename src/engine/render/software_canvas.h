#pragma once
// A frame rasterised in memory: alpha-blended rectangles (with fills) and text coverage
// bitmaps, clipped. Screenshots of headless runs come from here.

#include <optional>

#include "engine/render/font_library.h"
#include "engine/render/renderer.h"

namespace eng {

class SoftwareCanvas {
 public:
  SoftwareCanvas(int width, int height, glm::vec4 background);

  void set_clip(std::optional<Rect> clip) { clip_ = clip; }
  // A pixel is drawn when its centre lies inside rect (and the clip) and the fill covers it.
  void fill_rect(const Rect& rect, glm::vec4 colour, std::optional<Fill> fill);
  // Blends a coverage bitmap in colour with its top-left corner at (left, top), screen pixels
  // from the bottom left.
  void draw_bitmap(const GlyphBitmap& bitmap, float left, float top, glm::vec4 colour);

  const PixelImage& image() const { return image_; }
  PixelImage take_image() { return std::move(image_); }

 private:
  void blend(int x, int row, glm::vec4 colour, float coverage);
  bool clipped(float cx, float cy) const;

  PixelImage image_;
  std::optional<Rect> clip_;
};

}  // namespace eng

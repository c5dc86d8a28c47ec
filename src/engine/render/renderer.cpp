/*
 * Helpers that overlap two rectangles and compare two optional ones.
 */
#include "engine/render/renderer.h"

#include <algorithm>

namespace eng {

Rect intersect(const Rect& a, const Rect& b) {
  const float left = std::max(a.x, b.x);
  const float bottom = std::max(a.y, b.y);
  const float right = std::min(a.x + a.width, b.x + b.width);
  const float top = std::min(a.y + a.height, b.y + b.height);
  // Without the clamp, separate rectangles would get negative sizes: spans 0 to 10 and 20 to 30
  // give left 20, right 10, width 0.
  return {left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
}

bool same_rect(const std::optional<Rect>& a, const std::optional<Rect>& b) {
  if (!a || !b) return !a && !b;
  return a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height;
}

}  // namespace eng

/*
 * Turns anchored layouts into rectangles, first on the 720-high reference canvas through the chain
 * of parent layouts, then scaled to the real screen.
 */
#include "engine/ui/rect_layout.h"

#include "engine/core/object.h"

namespace eng {

Rect RectLayout::rect_in(float canvas_width) const {
  Rect parent{0.0f, 0.0f, canvas_width, kReferenceHeight};
  // Ancestors without a layout are skipped; the nearest one with a layout resolves its own
  // parents, so the walk stops there.
  for (Object* p = object().parent(); p; p = p->parent()) {
    if (auto* layout = p->get_component<RectLayout>()) {
      parent = layout->rect_in(canvas_width);
      break;
    }
  }
  // The default layout in a 1280x720 parent has lo and hi at (640, 360), so its origin is (590,
  // 310).
  const glm::vec2 lo{parent.x + parent.width * anchor_min.x, parent.y + parent.height * anchor_min.y};
  const glm::vec2 hi{parent.x + parent.width * anchor_max.x, parent.y + parent.height * anchor_max.y};
  const glm::vec2 extent = hi - lo + size;
  const glm::vec2 anchor_point = lo + (hi - lo) * pivot;
  const glm::vec2 origin = anchor_point + position - extent * pivot;
  return {origin.x, origin.y, extent.x, extent.y};
}

Rect RectLayout::screen_rect(float screen_width, float screen_height) const {
  // The canvas scales with the screen's height; a wider screen makes the canvas wider.
  const float scale = screen_height / kReferenceHeight;
  // A 2400x1080 screen has scale 1.5 and a canvas 1600 wide.
  const Rect r = rect_in(screen_width / scale);
  return {r.x * scale, r.y * scale, r.width * scale, r.height * scale};
}

void stretch_to_parent(RectLayout& layout) {
  layout.anchor_min = {0.0f, 0.0f};
  layout.anchor_max = {1.0f, 1.0f};
  layout.position = {0.0f, 0.0f};
  layout.size = {0.0f, 0.0f};
}

}  // namespace eng

#pragma once
// The placement of a UI element against its parent, in pixels of the 1280×720 landscape reference
// screen: anchors (fractions of the parent), a pivot, an offset of the pivot from the anchors and
// a size. Stretching anchors (min != max) add the parent's extent to the size.

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/ui/gui.h"

namespace eng {

constexpr float kReferenceWidth = 1280.0f;
constexpr float kReferenceHeight = 720.0f;

struct Rect {
  float x = 0.0f;  // left, reference pixels, origin bottom left
  float y = 0.0f;  // bottom
  float width = 0.0f;
  float height = 0.0f;
  bool contains(glm::vec2 point) const {
    return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
  }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

class RectLayout : public Component {
 public:
  std::string_view class_name() const override { return "RectLayout"; }

  glm::vec2 anchor_min{0.5f};
  glm::vec2 anchor_max{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 position{0.0f};  // of the pivot, from the anchor point
  glm::vec2 size{100.0f};    // added to the anchors' extent

  // The element's rectangle in reference pixels on the 1280x720 canvas, computed through its
  // parents' layouts.
  Rect rect() const { return rect_in(kReferenceWidth); }
  // The same on a canvas canvas_width reference pixels wide (720 high): wider screens give the
  // canvas more width, so elements anchored to its sides follow the screen's edges.
  Rect rect_in(float canvas_width) const;
  // The same rectangle on a screen of the given size (scaled to match the height).
  Rect screen_rect(float screen_width, float screen_height) const;
};

// Fills the parent: anchors at the corners, no offset.
void stretch_to_parent(RectLayout& layout);

}  // namespace eng

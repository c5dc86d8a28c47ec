#pragma once
// The UI as it is drawn, bottom first: the world's top canvases by sort_order (equal orders in
// creation order), and within each canvas its active objects in tree order (parent before
// children, children in order). The painter draws this list and pointer hit tests read it
// backwards, so both see the same rectangles.

#include <optional>
#include <vector>

#include "engine/ui/rect_layout.h"

namespace eng {

class Object;
class World;

struct UiElement {
  Object* object = nullptr;
  Rect rect;                 // screen pixels, origin bottom left
  std::optional<Rect> clip;  // a scroll view's viewport this element is seen through
};

class Canvas;

// The lists one walk needs, kept by a caller that walks every frame so that, once they have grown
// to the screen's size, a walk allocates nothing.
struct UiWalkStorage {
  std::vector<UiElement> elements;  // the walk's result
  std::vector<Canvas*> canvases;
  std::vector<const Object*> clippers;  // sorted, for a binary search
};

// The elements with a layout on a screen of the given size. An element entirely outside its
// clip is left out (its children are still visited: they may lie elsewhere).
std::vector<UiElement> collect_ui_elements(const World& world, float screen_width, float screen_height);
// The same elements into storage.elements, its lists reused.
void collect_ui_elements(const World& world, float screen_width, float screen_height, UiWalkStorage& storage);

}  // namespace eng

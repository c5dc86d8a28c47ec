/*
 * Flattens the world's canvases into one list of visible elements with their screen rectangles and
 * clips. It gathers the outermost canvases and sorts them by sort_order, collects the objects that
 * clip for scroll views, then walks each canvas's tree depth first. The clip narrows on the way
 * down, and the lists in the storage are cleared and refilled on each call.
 */
#include "engine/render/ui_walk.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/ui/widgets.h"

namespace eng {

namespace {

// A nested canvas is reached by its ancestor's walk; starting from it as well would list its
// elements twice.
bool under_canvas(const Object& object) {
  for (Object* p = object.parent(); p; p = p->parent()) {
    if (p->get_component<Canvas>()) return true;
  }
  return false;
}

struct Walk {
  float width;
  float height;
  const std::vector<const Object*>& clippers;  // viewports of scroll views (or the views themselves), sorted
  std::vector<UiElement>& out;

  void visit(Object& object, std::optional<Rect> clip) {
    // Returning here drops the whole subtree, not just this object.
    if (!object.active_in_hierarchy() || object.is_destroyed()) return;
    if (auto* layout = object.get_component<RectLayout>()) {
      const Rect rect = layout->screen_rect(width, height);
      // clip is a by-value copy, so the narrowing reaches this object and its descendants but not
      // its siblings. Nested scroll views intersect, so an inner one cannot show anything outside
      // the outer.
      if (std::binary_search(clippers.begin(), clippers.end(), &object)) clip = clip ? intersect(*clip, rect) : rect;
      const bool visible = !clip || [&] {
        const Rect seen = intersect(*clip, rect);
        return seen.width > 0.0f && seen.height > 0.0f;
      }();
      if (visible) out.push_back({&object, rect, clip});
    }
    for (Object* child : object.children()) visit(*child, clip);
  }
};

}  // namespace

std::vector<UiElement> collect_ui_elements(const World& world, float screen_width, float screen_height) {
  UiWalkStorage storage;
  collect_ui_elements(world, screen_width, screen_height, storage);
  return std::move(storage.elements);
}

void collect_ui_elements(const World& world, float screen_width, float screen_height, UiWalkStorage& storage) {
  std::vector<Canvas*>& canvases = storage.canvases;
  canvases.clear();
  for (Canvas* canvas : world.active_components<Canvas>()) {
    if (!canvas->object().is_destroyed() && !under_canvas(canvas->object())) canvases.push_back(canvas);
  }
  // Stable: canvases of equal order keep their creation order, later ones on top. Insertion sort
  // rather than std::stable_sort, which takes a buffer from the heap; a screen has a few canvases.
  for (std::size_t i = 1; i < canvases.size(); ++i) {
    Canvas* moving = canvases[i];
    std::size_t j = i;
    // The strict < stops at an equal order, which is what keeps the sort stable: orders 2, 0, 2, 1
    // become 0, 1, 2, 2 with the first 2 still ahead.
    for (; j > 0 && moving->sort_order < canvases[j - 1]->sort_order; --j) canvases[j] = canvases[j - 1];
    canvases[j] = moving;
  }
  storage.clippers.clear();
  for (ScrollView* view : world.active_components<ScrollView>()) {
    const Object* viewport = view->viewport.get();
    // A scroll view with no viewport set clips to its own rectangle.
    storage.clippers.push_back(viewport ? viewport : &view->object());
  }
  // Address order means nothing in itself; it only has to match the binary search in visit.
  std::sort(storage.clippers.begin(), storage.clippers.end());
  storage.elements.clear();
  Walk walk{screen_width, screen_height, storage.clippers, storage.elements};
  for (Canvas* canvas : canvases) walk.visit(canvas->object(), std::nullopt);
}

}  // namespace eng

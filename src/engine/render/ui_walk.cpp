#include "engine/render/ui_walk.h"

#include <algorithm>
#include <set>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/ui/widgets.h"

namespace eng {

namespace {

bool under_canvas(const Object& object) {
  for (Object* p = object.parent(); p; p = p->parent()) {
    if (p->get_component<Canvas>()) return true;
  }
  return false;
}

struct Walk {
  float width;
  float height;
  std::set<const Object*> clippers;  // viewports of scroll views (or the views themselves)
  std::vector<UiElement> out;

  void visit(Object& object, std::optional<Rect> clip) {
    if (!object.active_in_hierarchy() || object.is_destroyed()) return;
    if (auto* layout = object.get_component<RectLayout>()) {
      const Rect rect = layout->screen_rect(width, height);
      if (clippers.contains(&object)) clip = clip ? intersect(*clip, rect) : rect;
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
  std::vector<Canvas*> canvases;
  for (Canvas* canvas : world.find_components<Canvas>()) {
    if (!canvas->object().is_destroyed() && !under_canvas(canvas->object())) canvases.push_back(canvas);
  }
  // Stable: canvases of equal order keep their creation order, later ones on top.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sort_order < b->sort_order; });
  Walk walk{screen_width, screen_height, {}, {}};
  for (ScrollView* view : world.find_components<ScrollView>()) {
    const Object* viewport = view->viewport.get();
    walk.clippers.insert(viewport ? viewport : &view->object());
  }
  for (Canvas* canvas : canvases) walk.visit(canvas->object(), std::nullopt);
  return std::move(walk.out);
}

}  // namespace eng

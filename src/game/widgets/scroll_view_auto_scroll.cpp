#include "game/widgets/scroll_view_auto_scroll.h"

#include <glm/vec2.hpp>

#include "engine/core/object.h"

namespace game {

namespace {

// The element's pivot point in reference pixels: where the layout places the element.
glm::vec2 pivot_point(const eng::RectLayout& layout) {
  const eng::Rect r = layout.rect();
  return {r.x + r.width * layout.pivot.x, r.y + r.height * layout.pivot.y};
}

}  // namespace

void ScrollViewAutoScroll::start() { Instance = this; }

void ScrollViewAutoScroll::SnapTo(const eng::RectLayout* target) {
  eng::ScrollView* view = scrollRect.get();
  eng::RectLayout* content = contentPanel.get();
  if (!target || !view || !content) return;
  const auto* view_layout = view->object().get_component<eng::RectLayout>();
  if (!view_layout) return;

  // Layouts are computed from their parents whenever asked, so freshly arranged items already
  // report their final places; there is nothing to bring up to date first.
  const glm::vec2 origin = pivot_point(*view_layout);
  const glm::vec2 target_local = pivot_point(*target) - origin;

  // Moving the content by -target_local brings the target to the origin. The move is added to
  // the content's anchored position rather than written over it as (the content's own offset
  // from the origin - target_local), which is only right when the content is anchored at the
  // origin; this way an item already at the origin leaves the content where it is, always.
  content->position -= target_local;
  // A flick still coasting would carry the list away from the item just snapped to.
  view->velocity = glm::vec2(0.0f);
}

}  // namespace game

#pragma once
// Moves a scroll list so that a given item comes to the scroll view's origin (its pivot point),
// as the weapon inventory does to bring the selected gun into view.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/widgets.h"

namespace game {

class ScrollViewAutoScroll : public eng::Script<ScrollViewAutoScroll> {
 public:
  static constexpr std::string_view kClassName = "ScrollViewAutoScroll";

  // The most recently started instance.
  static inline eng::Handle<ScrollViewAutoScroll> Instance;

  eng::Handle<eng::ScrollView> scrollRect;    // the scroll view whose content moves
  eng::Handle<eng::RectLayout> contentPanel;  // the scrolled content inside it

  // Publishes this instance; every start overwrites the last one.
  void start() override;

  // Moves contentPanel so that target, an item inside it, sits at the scroll view's origin.
  // Does nothing when target, the scroll view or the content (or their layouts) are missing.
  void SnapTo(const eng::RectLayout* target);
};

}  // namespace game

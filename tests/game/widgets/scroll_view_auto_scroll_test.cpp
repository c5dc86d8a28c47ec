/*
 * Checks that SnapTo shifts the content of a scroll view until the target's pivot lies on the
 * scroll view's pivot, and that the content then stays there. The fixture builds a list with known
 * geometry, and pivot_point measures the outcome from the laid-out rects, separately from the
 * expected positions. The last test covers the static Instance, which refers to the list started
 * most recently.
 */
#include "game/widgets/scroll_view_auto_scroll.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/rect_layout.h"
#include "engine/ui/widgets.h"
#include "widget_world.h"

namespace {

using widgets_test::WidgetWorld;

// Gives the pivot in the space of rect(), as the rect's corner plus the pivot's fraction of its
// size. Items and the scroll view can therefore be compared directly, although their parents
// differ.
glm::vec2 pivot_point(const eng::RectLayout& layout) {
  const eng::Rect r = layout.rect();
  return {r.x + r.width * layout.pivot.x, r.y + r.height * layout.pivot.y};
}

// A horizontal gun list: a scroll view 800×200 whose pivot sits at (640, 260) of the reference
// screen, a viewport filling it, and content anchored at the viewport's left edge holding five
// items 300 px apart. Item 1 starts exactly on the scroll view's pivot.
class SnapToTest : public ::testing::Test {
 protected:
  SnapToTest() {
    eng::World& world = w.world();
    world.building([&] {
      eng::Object& view_object = world.create("GunScroll");
      view_layout = &view_object.add_component<eng::RectLayout>();
      view_layout->size = {800.0f, 200.0f};
      view_layout->position = {0.0f, -100.0f};
      view = &view_object.add_component<eng::ScrollView>();
      snapper = &view_object.add_component<game::ScrollViewAutoScroll>();

      eng::Object& viewport = view_object.add_child("Viewport");
      eng::stretch_to_parent(viewport.add_component<eng::RectLayout>());

      eng::Object& content_object = viewport.add_child("Content");
      content = &content_object.add_component<eng::RectLayout>();
      // With anchor and pivot both at the left middle, position.x is the scroll offset itself: 0
      // puts the content's left edge on the viewport's left edge.
      content->anchor_min = content->anchor_max = {0.0f, 0.5f};
      content->pivot = {0.0f, 0.5f};
      content->size = {1500.0f, 200.0f};
      view->content = &content_object;
      view->viewport = &viewport;

      for (int i = 0; i < 5; ++i) {
        auto& item = content_object.add_child("GunImage" + std::to_string(i)).add_component<eng::RectLayout>();
        item.anchor_min = item.anchor_max = {0.0f, 0.5f};
        item.size = {200.0f, 200.0f};
        // The viewport's left edge is at 640 − 400 = 240, so unscrolled items sit at 340, 640,
        // 940, 1240 and 1540.
        item.position = {100.0f + 300.0f * static_cast<float>(i), 0.0f};
        items.push_back(&item);
      }
      snapper->scrollRect = view;
      snapper->contentPanel = content;
    });
    w.frame();
  }

  WidgetWorld w;
  eng::RectLayout* view_layout = nullptr;
  eng::ScrollView* view = nullptr;
  game::ScrollViewAutoScroll* snapper = nullptr;
  eng::RectLayout* content = nullptr;
  std::vector<eng::RectLayout*> items;
};

TEST_F(SnapToTest, AnItemAlreadyAtTheOriginLeavesTheContentInPlace) {
  // Guards the fixture's geometry: if item 1 were off the pivot, the check below would prove
  // nothing.
  ASSERT_EQ(pivot_point(*items[1]), pivot_point(*view_layout));
  snapper->SnapTo(items[1]);
  EXPECT_EQ(content->position, glm::vec2(0.0f, 0.0f));
}

TEST_F(SnapToTest, BringsTheTargetToTheScrollViewsOrigin) {
  struct Case {
    std::string name;
    int item;
    glm::vec2 item_offset;       // extra offset given to the item inside the content
    glm::vec2 content_scrolled;  // where the content has been scrolled to before the snap
    glm::vec2 content_after;
  };
  // The expected position is the scrolled one plus the gap from item to pivot. Item 4, scrolled by
  // −450, sits at 1540 − 450 = 1090, so it needs another 640 − 1090 = −450, which makes −900.
  const std::vector<Case> cases = {
      {"item left of the origin", 0, {0, 0}, {0, 0}, {300, 0}},
      {"item right of the origin", 3, {0, 0}, {0, 0}, {-600, 0}},
      {"content scrolled before", 4, {0, 0}, {-450, 0}, {-900, 0}},
      {"vertical offset is kept too", 2, {0, 40}, {0, 0}, {-300, -40}},
      {"scrolled onto the item already", 2, {0, 0}, {-300, 0}, {-300, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Kept because the offset is added in place and the items are shared by the cases; it is put
    // back at the end of the loop.
    const glm::vec2 item_home = items[static_cast<std::size_t>(c.item)]->position;
    items[static_cast<std::size_t>(c.item)]->position += c.item_offset;
    content->position = c.content_scrolled;

    snapper->SnapTo(items[static_cast<std::size_t>(c.item)]);
    EXPECT_EQ(content->position, c.content_after);
    const glm::vec2 gap = pivot_point(*items[static_cast<std::size_t>(c.item)]) - pivot_point(*view_layout);
    EXPECT_NEAR(gap.x, 0.0f, 1e-3f);
    EXPECT_NEAR(gap.y, 0.0f, 1e-3f);

    items[static_cast<std::size_t>(c.item)]->position = item_home;
    content->position = {0.0f, 0.0f};
  }
}

TEST_F(SnapToTest, ACoastingFlickDoesNotCarryTheListAwayAfterwards) {
  // Set before the snap, so the list is already coasting when SnapTo moves it.
  view->velocity = {800.0f, 0.0f};
  snapper->SnapTo(items[3]);
  const glm::vec2 snapped = content->position;
  w.frames(5);
  EXPECT_EQ(content->position, snapped);
}

TEST_F(SnapToTest, MissingPiecesLeaveTheContentAlone) {
  // A position other than zero tells content left alone from content reset to the start.
  content->position = {-120.0f, 0.0f};
  snapper->SnapTo(nullptr);
  EXPECT_EQ(content->position, glm::vec2(-120.0f, 0.0f)) << "no target";

  snapper->scrollRect = nullptr;
  // Item 0 is off the pivot, so a snap that went ahead would move the content to 300.
  snapper->SnapTo(items[0]);
  EXPECT_EQ(content->position, glm::vec2(-120.0f, 0.0f)) << "no scroll view";
}

TEST(ScrollViewAutoScrollInstance, IsTheLaterOfTwoStartedLists) {
  WidgetWorld w;
  auto& first = w.world().create("WeaponList").add_component<game::ScrollViewAutoScroll>();
  // The first list runs a frame alone, so it holds Instance before the second exists.
  w.frame();
  EXPECT_EQ(game::ScrollViewAutoScroll::Instance.get(), &first);

  auto& second = w.world().create("OtherList").add_component<game::ScrollViewAutoScroll>();
  w.frame();
  EXPECT_EQ(game::ScrollViewAutoScroll::Instance.get(), &second);
  // Both lists are alive during these frames, so a component that claimed Instance on each update,
  // rather than once, could show up here.
  w.frames(2);
  EXPECT_EQ(game::ScrollViewAutoScroll::Instance.get(), &second) << "the first does not take it back";
}

}  // namespace

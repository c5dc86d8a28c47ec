// Pointer input to the UI: which button a click presses (topmost interactable only, nothing
// outside, disabled buttons let it through, backdrops block it), sliders following the pointer,
// scroll views dragged by it, and a press inside a scroll view turning into a drag.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_input.h"
#include "support/ui_fixture.h"

namespace eng {
namespace {

using test::UiWorld;
using Names = std::vector<std::string>;

// Sends pointer events to a hand-built UI and checks what its buttons report. The recorder behind
// clicks() keeps adding names in the order of the presses, so each expectation lists everything
// pressed since the test began, not just the latest click.
class UiInputTest : public ::testing::Test {
 protected:
  // Press and release happen at the same point with no move between them, so this cannot turn into
  // a drag. Points are in screen pixels with y going up.
  void click(glm::vec2 at, int pointer = 0) {
    input_.pointer_down(pointer, at);
    input_.pointer_up(pointer, at);
  }
  Names clicked() { return ui_.clicks().names; }

  // Must stay declared before input_, which is constructed from its world.
  UiWorld ui_;
  UiInput input_{ui_.world()};
};

TEST_F(UiInputTest, ClickPressesOnlyTheTopmostInteractableButtonUnderThePointer) {
  Object& high = ui_.canvas("High", 3);  // created first, yet above Low by its sort order
  Object& low = ui_.canvas("Low", 0);
  ui_.button(low, "under", 0, 0, 300, 300);
  ui_.button(high, "over", 100, 100, 100, 100);
  Object& same = ui_.canvas("Same", 3);  // same order, created later: on top of High
  ui_.button(same, "later sibling canvas", 150, 150, 100, 100);

  // This point lies in "under" and "over". The next, (160, 160), lies in all three buttons, and
  // (50, 50) in "under" alone.
  click({120, 120});
  EXPECT_EQ(clicked(), Names{"over"});
  click({160, 160});
  EXPECT_EQ(clicked(), (Names{"over", "later sibling canvas"}));
  click({50, 50});
  EXPECT_EQ(clicked(), (Names{"over", "later sibling canvas", "under"}));
}

TEST_F(UiInputTest, LaterChildrenAreAboveEarlierOnesAndLabelsPressTheirButton) {
  Object& canvas = ui_.canvas("Canvas");
  ui_.button(canvas, "first", 0, 0, 200, 100);
  Button& second = ui_.button(canvas, "second", 100, 0, 200, 100);
  UiWorld::image(second.object(), "icon", 10, 10, 30, 30);  // an image on the button
  UiWorld::text(second.object(), "label", 0, 0, 200, 100);
  // The two buttons overlap from x 100 to 200, so this point and the icon's are inside both, and
  // the later sibling has to win.
  click({150, 50});
  click({115, 15});  // on the icon
  click({50, 50});
  EXPECT_EQ(clicked(), (Names{"second", "second", "first"}));
}

TEST_F(UiInputTest, ClickOutsideEveryElementPressesNothing) {
  Object& canvas = ui_.canvas("Canvas");
  ui_.button(canvas, "button", 100, 100, 100, 50);
  UiWorld::text(canvas, "a label takes no clicks", 400, 400, 200, 50);
  // The button covers x 100..200 and y 100..150, so the first three points miss it by one pixel
  // each. The last is on the label, which is no target when it has no button above it in the tree.
  for (glm::vec2 at : {glm::vec2(99, 120), glm::vec2(201, 120), glm::vec2(150, 151), glm::vec2(450, 420)}) click(at);
  EXPECT_TRUE(clicked().empty());
  EXPECT_EQ(input_.target_at({450, 420}), nullptr);
}

TEST_F(UiInputTest, NonInteractableButtonLetsTheClickThrough) {
  Object& canvas = ui_.canvas("Canvas");
  ui_.button(canvas, "below", 0, 0, 300, 300);
  Button& off = ui_.button(canvas, "disabled", 50, 50, 100, 100);
  off.interactable = false;
  // The icon covers the whole disabled button. It has to let the click through along with its
  // button, although a visible image standing alone would block it.
  UiWorld::image(off.object(), "its icon", 0, 0, 100, 100);
  click({100, 100});
  EXPECT_EQ(clicked(), Names{"below"});

  // Alone, it presses nothing; made interactable again it takes the click.
  Button& lone = ui_.button(canvas, "lone", 500, 500, 100, 100);
  // Nothing lies under this button, so the list must stay as it was.
  lone.interactable = false;
  click({550, 550});
  EXPECT_EQ(clicked(), Names{"below"});
  lone.interactable = true;
  click({550, 550});
  EXPECT_EQ(clicked(), (Names{"below", "lone"}));
}

// The backdrop covers the whole screen, so whether "play" gets the click depends on the backdrop
// alone.
TEST_F(UiInputTest, VisibleImageAboveBlocksButClearAndInactiveOnesDoNot) {
  Object& menu = ui_.canvas("Menu", 0);
  ui_.button(menu, "play", 100, 100, 200, 80);
  Object& dialog = ui_.canvas("Dialog", 10);
  Image& backdrop = UiWorld::image(dialog, "backdrop", 0, 0, 1280, 720, {0.0f, 0.0f, 0.0f, 0.8f});
  click({150, 150});
  EXPECT_TRUE(clicked().empty());
  backdrop.colour.a = 0.0f;
  click({150, 150});
  // Visible again before the dialog is switched off, so that the second press can be explained
  // only by the inactive canvas.
  backdrop.colour.a = 0.8f;
  dialog.set_active(false);
  click({150, 150});
  EXPECT_EQ(clicked(), (Names{"play", "play"}));
}

TEST_F(UiInputTest, ReleaseAwayFromTheButtonDoesNotPressIt) {
  Object& canvas = ui_.canvas("Canvas");
  ui_.button(canvas, "button", 100, 100, 100, 50);
  // A button needs both the press and the release on it. The press captures the pointer, and the
  // capture ends at the release even though nothing was clicked.
  input_.pointer_down(0, {150, 120});
  EXPECT_TRUE(input_.captured(0));
  input_.pointer_move(0, {400, 400});
  input_.pointer_up(0, {400, 400});
  EXPECT_FALSE(input_.captured(0));
  input_.pointer_down(1, {150, 120});
  // The pointer is still over the button here, so a cancel must drop the press rather than count
  // as a release.
  input_.pointer_cancel(1);
  EXPECT_TRUE(clicked().empty());
}

// The two presses overlap in time and end in reverse order. The names follow the releases, and
// neither release disturbs the other pointer's press.
TEST_F(UiInputTest, EachPointerHasItsOwnPress) {
  Object& canvas = ui_.canvas("Canvas");
  ui_.button(canvas, "left", 0, 0, 100, 100);
  ui_.button(canvas, "right", 1000, 0, 100, 100);
  input_.pointer_down(1, {50, 50});
  input_.pointer_down(2, {1050, 50});
  input_.pointer_up(2, {1050, 50});
  input_.pointer_up(1, {50, 50});
  EXPECT_EQ(clicked(), (Names{"right", "left"}));
}

TEST_F(UiInputTest, SliderFollowsThePointerOnTheScreenItIsDrawnOn) {
  ui_.world().screen() = {2560, 1440};  // twice the reference: the slider spans x 200..1000
  Object& canvas = ui_.canvas("Canvas");
  Object& object = UiWorld::element(canvas, "volume", 100, 100, 400, 20);
  object.add_component<Image>();
  auto& slider = object.add_component<Slider>();
  slider.min_value = 0.0f;
  slider.max_value = 10.0f;
  // Reports each change to the same recorder as the clicks, which collects the numbers in values.
  slider.on_value_changed.push_back({Handle<Component>(&ui_.clicks()), "Slide", {}});

  // The value is the pointer's share of the drawn width: (400 - 200) / 800 * 10 = 2.5. Past either
  // end it is held at the minimum or maximum.
  input_.pointer_down(0, {400, 220});
  EXPECT_FLOAT_EQ(slider.value(), 2.5f);
  input_.pointer_move(0, {800, 600});  // off the slider vertically: it keeps following
  EXPECT_FLOAT_EQ(slider.value(), 7.5f);
  input_.pointer_move(0, {5000, 220});
  EXPECT_FLOAT_EQ(slider.value(), 10.0f);
  // The release position counts too: x 0 is left of the slider, so the value drops to the minimum
  // and is reported as a fourth change.
  input_.pointer_up(0, {0, 220});
  EXPECT_FLOAT_EQ(slider.value(), 0.0f);
  EXPECT_EQ(ui_.clicks().values, (std::vector<float>{2.5f, 7.5f, 10.0f, 0.0f}));

  slider.interactable = false;
  // The middle of the slider, which would give 5 if it still took input.
  input_.pointer_down(0, {600, 220});
  EXPECT_FLOAT_EQ(slider.value(), 0.0f);
}

// Adds a scroll view at x 100..500, y 100..300, whose content is 1200 wide in a viewport of 400.
// Dragging left makes the content's x negative.
class ScrollTest : public UiInputTest {
 protected:
  void SetUp() override {
    Object& canvas = ui_.canvas("Canvas");
    Object& scroll = UiWorld::element(canvas, "scroll", 100, 100, 400, 200);
    scroll.add_component<Image>().colour = {0.1f, 0.1f, 0.1f, 1.0f};
    view_ = &scroll.add_component<ScrollView>();
    Object& viewport = UiWorld::element(scroll, "viewport", 0, 0, 400, 200);
    content_ = &UiWorld::element(viewport, "content", 0, 0, 1200, 200);
    view_->viewport = &viewport;
    view_->content = content_;
    // Without inertia the content stays where the drag left it, so positions can be compared
    // exactly.
    view_->inertia = false;
    ui_.button(*content_, "item", 10, 10, 100, 100);     // screen 110..210
    ui_.button(*content_, "hidden", 600, 10, 100, 100);  // screen 700..800, outside the viewport
    ui_.frames(1);
  }
  float content_x() const { return content_->get_component<RectLayout>()->position.x; }

  // Both point into the world held by ui_ and are null until SetUp has run.
  ScrollView* view_ = nullptr;
  Object* content_ = nullptr;
};

TEST_F(ScrollTest, DragMovesTheContentWhileHeld) {
  input_.pointer_down(0, {400, 200});  // on the scroll view, not on an item
  EXPECT_TRUE(view_->dragging);
  // The two moves add up to 60 pixels left and 60 up, and only the horizontal part may show in the
  // content's position.
  input_.pointer_move(0, {370, 230});
  input_.pointer_move(0, {340, 260});
  EXPECT_FLOAT_EQ(content_x(), -60.0f);
  EXPECT_FLOAT_EQ(content_->get_component<RectLayout>()->position.y, 0.0f);  // horizontal only
  input_.pointer_up(0, {340, 260});
  EXPECT_FALSE(view_->dragging);
  EXPECT_TRUE(clicked().empty());
}

TEST_F(ScrollTest, DragOnAScaledScreenMovesByReferencePixels) {
  ui_.world().screen() = {2560, 1440};
  input_.pointer_down(0, {800, 400});
  // The screen is twice the reference, so 120 screen pixels to the left are 60 reference pixels.
  input_.pointer_move(0, {680, 400});
  EXPECT_FLOAT_EQ(content_x(), -60.0f);
}

TEST_F(ScrollTest, PressOnAnItemClicksItUnlessThePointerMovesFarEnoughToDrag) {
  input_.pointer_down(0, {150, 150});
  // A move of 3 pixels across and 1 up is too short to start a drag, so the release still counts
  // as a click.
  input_.pointer_move(0, {153, 151});
  input_.pointer_up(0, {153, 151});
  EXPECT_EQ(clicked(), Names{"item"});
  EXPECT_FLOAT_EQ(content_x(), 0.0f);

  input_.pointer_down(0, {150, 150});
  input_.pointer_move(0, {120, 150});
  EXPECT_TRUE(view_->dragging);
  EXPECT_FLOAT_EQ(content_x(), -30.0f);  // the content follows the pointer from where it went down
  // The item moved along with the content and now covers x 80..180, so the pointer is still over
  // it. The drag itself must have cancelled the press.
  input_.pointer_up(0, {120, 150});
  EXPECT_EQ(clicked(), Names{"item"});
  EXPECT_FALSE(view_->dragging);
}

TEST_F(ScrollTest, ItemsOutsideTheViewportCannotBeClickedUntilScrolledIn) {
  // The point is on "hidden" but right of the viewport's edge at 500, so clipping has to apply to
  // clicks as well.
  click({750, 150});
  EXPECT_TRUE(clicked().empty());
  // Set directly with no frame run afterwards, so the next click must be tested against the
  // current position.
  content_->get_component<RectLayout>()->position.x = -400.0f;  // "hidden" now at screen 300..400
  click({350, 150});
  EXPECT_EQ(clicked(), Names{"hidden"});
}

}  // namespace
}  // namespace eng

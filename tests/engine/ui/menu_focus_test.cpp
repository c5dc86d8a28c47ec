// The menu focus on a small hand-built menu: the nearest control each way (in line first), the
// first press only showing the frame, sliders stepping sideways, controls a pointer could not
// press never taking the focus, and the focus coming back when a pop-up closes.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/ui/menu_focus.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/widgets.h"
#include "support/ui_fixture.h"

namespace eng {
namespace {

using test::UiWorld;
using D = MenuFocus::Direction;

// A menu laid out as on the main menu (bottom-left corners, 1280x720):
//
//            [   play   ]                     row at y 400
//   [ wide slider under both columns      ]   row at y 300
//   [left]                         [right]    row at y 100
//                 [ low ]                     y 20, off to the side of both
class MenuFocusTest : public ::testing::Test {
 protected:
  MenuFocusTest() {
    Object& menu = ui_.canvas("Menu");
    ui_.button(menu, "play", 500, 400, 280, 80);
    slider_ = &ui_.element(menu, "slider", 200, 300, 880, 30).add_component<Slider>();
    slider_->object().add_component<Image>();
    ui_.button(menu, "left", 100, 100, 200, 60);
    ui_.button(menu, "right", 980, 100, 200, 60);
    ui_.button(menu, "low", 560, 20, 160, 50);
  }
  std::string shown() const {
    const Component* c = focus_.shown();
    return c ? c->object().name() : "none";
  }

  UiWorld ui_;
  UiInput pointer_{ui_.world()};
  MenuFocus focus_{ui_.world(), pointer_};
  Slider* slider_ = nullptr;
};

struct Step {
  D direction;
  const char* expected;
};

TEST_F(MenuFocusTest, MovesToTheNearestControlThatWayPreferringThoseInLine) {
  EXPECT_EQ(shown(), "none");
  ASSERT_TRUE(focus_.move(D::down));
  EXPECT_EQ(shown(), "play") << "the first press shows the panel's first control and does not move";
  for (const Step& s : {Step{D::down, "slider"}, Step{D::down, "left"}, Step{D::right, "right"},
                        Step{D::left, "left"} /* in line, past the nearer low */, Step{D::right, "right"},
                        Step{D::down, "low"}, Step{D::up, "slider"}, Step{D::up, "play"}, Step{D::up, "play"}}) {
    focus_.move(s.direction);
    EXPECT_EQ(shown(), s.expected);
  }
}

TEST_F(MenuFocusTest, AFocusedSliderStepsSidewaysAndAcceptPressesOnlyButtons) {
  slider_->set_value_silently(0.5f);
  focus_.move(D::down);
  focus_.move(D::down);
  ASSERT_EQ(shown(), "slider");
  focus_.move(D::right);
  EXPECT_FLOAT_EQ(slider_->value(), 0.55f);
  focus_.move(D::left);
  focus_.move(D::left);
  EXPECT_FLOAT_EQ(slider_->value(), 0.45f);
  EXPECT_EQ(shown(), "slider") << "sideways is the slider's while it has the focus";
  EXPECT_TRUE(focus_.accept());
  EXPECT_TRUE(ui_.clicks().names.empty());
  focus_.move(D::up);
  EXPECT_TRUE(focus_.accept());
  EXPECT_EQ(ui_.clicks().names, std::vector<std::string>{"play"});
}

TEST_F(MenuFocusTest, ControlsAPointerCouldNotPressNeverTakeTheFocus) {
  ui_.world().find("play")->get_component<Button>()->interactable = false;
  ui_.world().find("slider")->set_active(false);
  focus_.move(D::up);
  EXPECT_EQ(shown(), "left") << "the first control that can take the focus";
  focus_.move(D::up);
  EXPECT_EQ(shown(), "left") << "nothing above can";
  // A canvas played over (the fight's HUD) gives the keys back to the game.
  ui_.world().find("Menu")->get_component<Canvas>()->navigable = false;
  EXPECT_FALSE(focus_.move(D::down));
  EXPECT_FALSE(focus_.accept());
  EXPECT_EQ(shown(), "none");
}

TEST_F(MenuFocusTest, APopupKeepsTheFocusAndGivesItBackWhenItCloses) {
  focus_.move(D::down);
  focus_.move(D::down);
  focus_.move(D::down);
  ASSERT_EQ(shown(), "left");
  Object& popup = ui_.canvas("Popup", 5);
  ui_.image(popup, "Backdrop", 0, 0, 1280, 720, {0, 0, 0, 0.6f});
  ui_.button(popup, "yes", 400, 300, 200, 80);
  ui_.button(popup, "no", 700, 300, 200, 80).cancel = true;
  EXPECT_EQ(shown(), "none") << "covered";
  focus_.move(D::left);
  EXPECT_EQ(shown(), "yes");
  for (D d : {D::left, D::down, D::up, D::right}) {
    focus_.move(d);
    EXPECT_TRUE(shown() == "yes" || shown() == "no") << shown();
  }
  EXPECT_TRUE(focus_.back());
  EXPECT_EQ(ui_.clicks().names, std::vector<std::string>{"no"}) << "back pressed the pop-up's back button";
  ui_.world().destroy(popup);
  ui_.world().run_frames(1, 1.0 / 60.0);
  focus_.move(D::right);
  EXPECT_EQ(shown(), "left") << "back where it was before the pop-up";
  EXPECT_FALSE(focus_.back()) << "the menu has no back button";
  focus_.hide();
  EXPECT_EQ(shown(), "none");
}

}  // namespace
}  // namespace eng

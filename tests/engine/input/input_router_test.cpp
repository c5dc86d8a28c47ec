// The one road of device input: key names through the rebindable bindings, mouse clicks and
// fingers that land on the UI belonging to it (no shot, no look), and the gamepad's state.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input_router.h"
#include "engine/ui/widgets.h"
#include "support/ui_fixture.h"

namespace eng {
namespace {

using test::UiWorld;
using T = InputEvent::Type;

struct NameCase {
  const char* raw;
  const char* normal;
};

// Spaces and underscores are both dropped, so "Left Alt" and "left_alt" meet as "leftalt" and one
// binding serves either spelling.
TEST(KeyNames, AreLowerCaseWithoutSpaces) {
  for (const NameCase& c : {NameCase{"W", "w"}, NameCase{"Left Alt", "leftalt"}, NameCase{"left_alt", "leftalt"},
                            NameCase{"Space", "space"}, NameCase{"1", "1"}}) {
    EXPECT_EQ(normalize_key_name(c.raw), c.normal) << c.raw;
  }
}

struct DefaultCase {
  Key action;
  const char* key;
};

// Mouse buttons stand in the same table as keys, under the names "mouseleft" and "mouseright", so
// fire and aim are looked up like any other action.
TEST(KeyBindings, DefaultsAreTheUsualShooterKeys) {
  const KeyBindings bindings;
  for (const DefaultCase& c :
       {DefaultCase{Key::forward, "w"}, DefaultCase{Key::left, "a"}, DefaultCase{Key::backward, "s"},
        DefaultCase{Key::right, "d"}, DefaultCase{Key::fire, "mouseleft"}, DefaultCase{Key::aim, "mouseright"},
        DefaultCase{Key::reload, "r"}, DefaultCase{Key::jump, "space"}, DefaultCase{Key::crouch, "c"},
        DefaultCase{Key::grenade, "g"}, DefaultCase{Key::weapon_1, "1"}, DefaultCase{Key::weapon_2, "2"},
        DefaultCase{Key::weapon_3, "3"}, DefaultCase{Key::back, "escape"}}) {
    EXPECT_EQ(bindings.key_for(c.action), c.key);
  }
}

// Jump goes from space to j, which no other action held, so space is left with no action. Taking w
// from forward then hands forward the j that jump gives up. A refused bind returns false and
// leaves the action's key as it was.
TEST(KeyBindings, RebindingSwapsWithTheKeysFormerActionAndTheBackKeyStays) {
  KeyBindings bindings;
  ASSERT_TRUE(bindings.bind(Key::jump, "J"));
  EXPECT_EQ(bindings.key_for(Key::jump), "j");
  EXPECT_TRUE(bindings.actions_for("space").empty());
  // Taking a key another action holds gives that action the old key: none is left without one.
  ASSERT_TRUE(bindings.bind(Key::jump, "w"));
  EXPECT_EQ(bindings.key_for(Key::forward), "j");
  EXPECT_EQ(bindings.actions_for("w"), std::vector<Key>{Key::jump});
  // Escape is the back key on every keyboard.
  EXPECT_FALSE(bindings.bind(Key::back, "b"));
  EXPECT_FALSE(bindings.bind(Key::reload, "escape"));
  EXPECT_EQ(bindings.key_for(Key::reload), "r");
  bindings.reset();
  EXPECT_EQ(bindings.key_for(Key::jump), "space");
}

// Events wait in the router until deliver() hands them to the world's input. The hook does this
// within each frame, but the frame also clears the presses that last one frame, so tests that look
// at those call deliver() directly and use frame() to move on.
class InputRouterTest : public ::testing::Test {
 protected:
  InputRouterTest() {
    Object& canvas = ui_.canvas("Canvas");
    ui_.button(canvas, "button", 0, 0, 200, 100);  // bottom left corner, 1280x720 screen
    ui_.world().set_input_hook([this](World&) { router_.deliver(); });
  }
  Input& input() { return ui_.world().input(); }
  void frame() { ui_.world().run_frames(1, 1.0 / 60.0); }
  // Runs the frame's input delivery only, keeping what the frame would clear.
  void deliver() { router_.deliver(); }
  // The position is in screen pixels counted from the bottom left, so {50, 50} is inside the
  // 200x100 button and {600, 400} is well outside it.
  InputEvent mouse(bool down, glm::vec2 at) {
    InputEvent e = InputEvent::of(T::mouse_button, down);
    e.position = at;
    return e;
  }

  // The router is built from the UI world, and members are made in the order declared, so ui_ has
  // to stay above router_.
  UiWorld ui_;
  InputRouter router_{ui_.world()};
};

TEST_F(InputRouterTest, KeysReachTheGameThroughTheBindings) {
  router_.push(InputEvent::key_event("space", true));
  deliver();
  EXPECT_TRUE(input().key(Key::jump));
  EXPECT_TRUE(input().key_down(Key::jump));
  // No new event is queued for this frame: the key stays held because no release came, and only
  // the mark of a fresh press goes.
  frame();
  EXPECT_TRUE(input().key(Key::jump));
  EXPECT_FALSE(input().key_down(Key::jump)) << "a press lasts one frame";
  router_.push(InputEvent::key_event("space", false));
  deliver();
  EXPECT_FALSE(input().key(Key::jump));
  router_.bindings().bind(Key::jump, "j");
  // Space and j go down in the same delivery, and space is not let up again. Jump ending with j's
  // release therefore shows that the held space no longer counts.
  router_.push(InputEvent::key_event("space", true));
  router_.push(InputEvent::key_event("j", true));
  deliver();
  EXPECT_TRUE(input().key_down(Key::jump));
  EXPECT_EQ(input().key(Key::jump), true);
  router_.push(InputEvent::key_event("j", false));
  deliver();
  EXPECT_FALSE(input().key(Key::jump)) << "space no longer jumps";
}

// A positive value steps to the next weapon and a negative one to the previous. The wheel has no
// release event, so a notch gives a press without a hold, or the action would stay down for good.
TEST_F(InputRouterTest, EachWheelNotchStepsTheGunsOnceAndHoldsNothing) {
  struct Case {
    float notches;
    Key steps;
    Key not_;
  };
  for (const Case& c :
       {Case{1.0f, Key::next_weapon, Key::previous_weapon}, Case{-2.0f, Key::previous_weapon, Key::next_weapon}}) {
    InputEvent e = InputEvent::of(T::mouse_wheel);
    e.value = c.notches;
    router_.push(e);
    deliver();
    EXPECT_TRUE(input().key_down(c.steps)) << c.notches;
    EXPECT_FALSE(input().key(c.steps)) << "nothing stays held after a notch";
    EXPECT_FALSE(input().key_down(c.not_)) << c.notches;
    frame();
    EXPECT_FALSE(input().key_down(c.steps)) << "a notch lasts one frame";
  }
  // The wheel still steps the guns when the keys for them are rebound.
  router_.bindings().bind(Key::next_weapon, "x");
  InputEvent up = InputEvent::of(T::mouse_wheel);
  up.value = 1.0f;
  router_.push(up);
  deliver();
  EXPECT_TRUE(input().key_down(Key::next_weapon));
}

// The same mouse button either presses the UI or fires, depending on what lies under it when it
// goes down. The click is counted once the release has come over the button too.
TEST_F(InputRouterTest, AClickOnAButtonPressesItAndFiresNothing) {
  router_.push(mouse(true, {50, 50}));
  deliver();
  EXPECT_TRUE(input().mouse_on_ui());
  EXPECT_FALSE(input().key(Key::fire));
  router_.push(mouse(false, {50, 50}));
  deliver();
  EXPECT_EQ(ui_.clicks().names, std::vector<std::string>{"button"});

  router_.push(mouse(true, {600, 400}));  // the game's view
  deliver();
  EXPECT_FALSE(input().mouse_on_ui());
  EXPECT_TRUE(input().key(Key::fire));
  router_.push(mouse(false, {600, 400}));
  deliver();
  EXPECT_FALSE(input().key(Key::fire));
}

TEST_F(InputRouterTest, ACapturedMouseNeverReachesTheUi) {
  // While the pointer is locked its position means nothing to the UI, so a press and release that
  // would otherwise click the button at {50, 50} must leave it alone.
  input().set_pointer_locked(true);
  router_.push(mouse(true, {50, 50}));
  router_.push(mouse(false, {50, 50}));
  deliver();
  EXPECT_TRUE(ui_.clicks().names.empty());
}

TEST_F(InputRouterTest, AFingerOnAButtonIsTheButtonsAndLiftsWhereItLastWas) {
  router_.push(InputEvent::finger(T::finger_down, 1, {50, 50}));
  router_.push(InputEvent::finger(T::finger_down, 2, {600, 400}));
  deliver();
  ASSERT_EQ(input().touch_count(), 2);
  EXPECT_TRUE(input().touch(0).on_ui);
  EXPECT_FALSE(input().touch(1).on_ui);
  // A frame passes so that the next delivery is read as a later moment: the fingers are then ended
  // and moved, not just begun.
  frame();
  InputEvent lift = InputEvent::finger(T::finger_up, 1, {});
  // A lift may come without a place. The router then uses the finger's last one, {50, 50}, which
  // is still over the button, and so the click counts.
  lift.positioned = false;
  router_.push(lift);
  router_.push(InputEvent::finger(T::finger_move, 2, {650, 400}));
  deliver();
  EXPECT_EQ(ui_.clicks().names, std::vector<std::string>{"button"});
  EXPECT_EQ(input().touch(0).phase, TouchPhase::ended);
  EXPECT_EQ(input().touch(1).phase, TouchPhase::moved);
  // The step is measured from the finger's place in the frame before: 650 - 600 = 50 across and
  // nothing upwards.
  EXPECT_EQ(input().touch(1).delta_position, glm::vec2(50, 0));
}

TEST_F(InputRouterTest, PulledOutGamepadLetsGoOfItsSticksAndButtons) {
  // Played over, as the HUD is: the gamepad's buttons are the game's, not a menu focus's.
  ui_.world().find("Canvas")->get_component<Canvas>()->navigable = false;
  router_.push(InputEvent::of(T::pad_added));
  router_.push(InputEvent::pad_axis("leftx", 0.8f));
  router_.push(InputEvent::pad_axis("righttrigger", -0.5f));  // triggers do not go below 0
  router_.push(InputEvent::pad_button("a", true));
  deliver();
  EXPECT_TRUE(input().pad_connected());
  EXPECT_FLOAT_EQ(input().pad_axis("leftx"), 0.8f);
  EXPECT_FLOAT_EQ(input().pad_axis("righttrigger"), 0.0f);
  EXPECT_TRUE(input().pad_button_down("a"));
  // No release or centring event comes before the removal, so the router itself has to let go of
  // the stick and the button, or the game would keep on moving.
  router_.push(InputEvent::of(T::pad_removed));
  deliver();
  EXPECT_FALSE(input().pad_connected());
  EXPECT_FLOAT_EQ(input().pad_axis("leftx"), 0.0f);
  EXPECT_FALSE(input().pad_button("a"));
}

// The y axis points up, so the button at y 300 lies above the first. The first dpup only shows the
// focus and the second moves it. The pad's a and the return key then each press the focused
// button, which makes two clicks. What the menu takes is kept from the game's pad state.
TEST_F(InputRouterTest, AMenuTakesTheDpadAndAButtonsAndTheGameGetsThemOverTheHud) {
  Button& second = ui_.button(*ui_.world().find("Canvas"), "second", 0, 300, 200, 100);
  router_.push(InputEvent::pad_button("dpup", true));  // shows the focus on the first button
  router_.push(InputEvent::pad_button("dpup", true));  // moves it up to the second
  router_.push(InputEvent::pad_button("a", true));
  router_.push(InputEvent::key_event("return", true));
  deliver();
  EXPECT_EQ(router_.focus().shown(), &second);
  EXPECT_EQ(ui_.clicks().names, (std::vector<std::string>{"second", "second"}));
  EXPECT_FALSE(input().pad_button_down("a")) << "the menu's press is not also a jump";
  EXPECT_FALSE(input().pad_button_down("dpup"));

  // A finger hides the frame; the fight's canvas leaves the gamepad to the game.
  router_.push(InputEvent::finger(T::finger_down, 1, {900, 600}));
  router_.push(InputEvent::finger(T::finger_up, 1, {900, 600}));
  deliver();
  EXPECT_EQ(router_.focus().shown(), nullptr);
  // Once the canvas is not navigable, the same a button and arrow key go on to the game, and the
  // clicks stay at two.
  ui_.world().find("Canvas")->get_component<Canvas>()->navigable = false;
  router_.push(InputEvent::pad_button("a", true));
  router_.push(InputEvent::key_event("up", true));
  deliver();
  EXPECT_TRUE(input().pad_button_down("a"));
  EXPECT_EQ(input().key_name_down(), "up");
  EXPECT_EQ(ui_.clicks().names.size(), 2u);
}

TEST_F(InputRouterTest, TheLeftStickPushedOverMovesTheMenuFocusOncePerPush) {
  Object& canvas = *ui_.world().find("Canvas");
  ui_.button(canvas, "second", 300, 0, 200, 100);
  ui_.button(canvas, "third", 600, 0, 200, 100);
  // Sends one stick position, delivers it and tells which button is focused, or "none" when no
  // focus is shown.
  auto stick = [this](float x) {
    router_.push(InputEvent::pad_axis("leftx", x));
    deliver();
    const Component* c = router_.focus().shown();
    return c ? c->object().name() : std::string("none");
  };
  EXPECT_EQ(stick(0.9f), "button") << "the first push shows the focus";
  EXPECT_EQ(stick(0.7f), "button") << "held over: no second move";
  EXPECT_EQ(stick(0.4f), "button");
  // A push counts again only after the stick has come back near the middle: 0.4 is not near
  // enough, 0.1 is. Without this gap a stick trembling about one threshold would run through the
  // menu.
  EXPECT_EQ(stick(0.95f), "button") << "not let back far enough to count again";
  EXPECT_EQ(stick(0.1f), "button");
  EXPECT_EQ(stick(0.8f), "second");
  EXPECT_EQ(stick(0.0f), "second");
  EXPECT_EQ(stick(0.8f), "third");
  // Going from 0.8 to -0.8 counts as a new push although no middle position was reported, since
  // the direction has changed.
  EXPECT_EQ(stick(-0.8f), "second") << "straight over to the other side";
}

TEST_F(InputRouterTest, TheBackKeyPressesTheUncoveredBackButtonElseReachesTheGame) {
  router_.push(InputEvent::key_event("escape", true));
  router_.push(InputEvent::key_event("escape", false));
  deliver();
  EXPECT_TRUE(input().key_down(Key::back)) << "no back button: the game's back";
  // Clears the first escape's press, so the later check of Key::back looks only at the presses
  // made with the pop-up open.
  frame();

  Object& canvas = *ui_.world().find("Canvas");
  ui_.button(canvas, "close", 1000, 600, 200, 100).cancel = true;
  // A pop-up whose backdrop covers the whole screen, with its own back button.
  Object& popup = ui_.canvas("Popup", 5);
  ui_.image(popup, "Backdrop", 0, 0, 1280, 720, {0, 0, 0, 0.5f});
  ui_.button(popup, "popupclose", 500, 300, 200, 100).cancel = true;
  // The two key names and the pad's b are three ways to go back, and each must press "popupclose"
  // once, hence the three names expected.
  for (const char* back : {"escape", "acback"}) {
    router_.push(InputEvent::key_event(back, true));
    router_.push(InputEvent::key_event(back, false));
  }
  router_.push(InputEvent::pad_button("b", true));
  deliver();
  EXPECT_EQ(ui_.clicks().names, (std::vector<std::string>{"popupclose", "popupclose", "popupclose"}))
      << "only the pop-up's back button, never the one it covers";
  EXPECT_FALSE(input().key_down(Key::back));

  // A control waiting for a key to rebind gets Escape as it is.
  Object& listener = ui_.world().create("Listener2");
  // With a listener set, escape must not close the pop-up: the clicks stay at three and the key's
  // name is passed on for the listener to read.
  input().set_key_listener(&listener.add_component<Button>());
  router_.push(InputEvent::key_event("escape", true));
  deliver();
  EXPECT_EQ(ui_.clicks().names.size(), 3u);
  EXPECT_EQ(input().key_name_down(), "escape");
}

// Losing the focus pauses the world, and gaining it again resumes it. A resize queued behind the
// focus loss is still delivered, so a paused app has the right screen size when it comes back.
TEST_F(InputRouterTest, FocusPausesTheAppAndResizingChangesTheScreen) {
  router_.push(InputEvent::of(T::focus, false));
  InputEvent resize = InputEvent::of(T::resized);
  resize.width = 2340;
  resize.height = 1080;
  router_.push(resize);
  deliver();
  EXPECT_FALSE(input().has_focus());
  EXPECT_TRUE(ui_.world().application_paused());
  EXPECT_EQ(ui_.world().screen().width, 2340);
  EXPECT_EQ(ui_.world().screen().height, 1080);
  router_.push(InputEvent::of(T::focus, true));
  deliver();
  EXPECT_FALSE(ui_.world().application_paused());
}

}  // namespace
}  // namespace eng

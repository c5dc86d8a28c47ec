// Widget data and the calls they make: bindings to operations, Button::press honouring
// interactable and active, a click that destroys its own panel or rewrites its own bindings,
// Slider clamping and telling its bindings only on change, Image fill and ScrollView dragging.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/text/format.h"
#include "engine/ui/binding.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/widgets.h"
#include "support/world_test_support.h"

namespace eng {
namespace {

using test::HeadlessWorld;
using Lines = std::vector<std::string>;

// A panel script as menus have them: a few operations a button or slider can be bound to.
class Panel : public Script<Panel> {
 public:
  // The expected error texts below spell this class name before the dot, as in Panel.Explode. The
  // quoted name after it is that of the object, which is also called Panel here.
  static constexpr std::string_view kClassName = "Panel";
  // Bindings find an operation by these strings, so a renamed entry fails at run time and not when
  // compiling. The signatures differ on purpose: Open takes nothing, SelectLevel an int and
  // SetVolume a float, which lets the tests tell a fitting argument from a wrong one.
  static void bind_operations(OperationTable& ops) {
    ops.add("Open", &Panel::open);
    ops.add("SelectLevel", &Panel::select_level);
    ops.add("SetVolume", &Panel::set_volume);
    ops.add("Close", &Panel::close);
    ops.add("Rebind", &Panel::rebind);
  }

  // The operations record themselves as text, so one comparison of calls checks order, count and
  // argument together.
  void open() { calls.push_back("open()"); }
  void select_level(int level) { calls.push_back("select_level(" + std::to_string(level) + ")"); }
  void set_volume(float volume) { calls.push_back("set_volume(" + format_float(volume) + ")"); }
  // Destroys the panel this script sits on, button and all.
  void close() {
    calls.push_back("close()");
    world().destroy(object());
  }
  // Replaces the bindings of the button being clicked.
  void rebind() {
    calls.push_back("rebind()");
    // This assigns on_click while press() is still working through that same list, which is the
    // situation the rewriting test needs. With no button set, or one that is gone, get() gives
    // null and the call is just recorded.
    if (Button* b = rebound.get()) b->on_click = {Binding{Handle<Component>(this), "Open", {}}};
  }

  Lines calls;
  Handle<Button> rebound;
};

// Leaving out the argument makes a binding without a fixed one, so whatever invoke() is given,
// such as a slider's value, is passed on instead.
Binding binding_to(Panel& panel, std::string operation, Argument argument = {}) {
  return Binding{Handle<Component>(&panel), std::move(operation), std::move(argument)};
}

class WidgetTest : public ::testing::Test {
 protected:
  // The button is created as a child of the panel's object, so deactivating or destroying the
  // panel takes the button with it.
  WidgetTest()
      : panel_object(w.world().create("Panel")),
        panel(panel_object.add_component<Panel>()),
        button(w.world().create("Button", &panel_object).add_component<Button>()) {}

  // The world must stay the first member: the references below are initialised in declaration
  // order from objects created in it.
  HeadlessWorld w;
  Object& panel_object;
  Panel& panel;
  Button& button;
};

// A fixed 4 beats a given 9, so select_level(4) is recorded twice. SetVolume has no fixed argument
// in its first call and takes the given 0.25; in the second the int 1 is accepted for the float
// parameter.
TEST_F(WidgetTest, BindingCallsItsOperationWithItsFixedOrTheGivenArgument) {
  EXPECT_EQ(binding_to(panel, "Open").invoke(), CallResult::ok);
  EXPECT_EQ(binding_to(panel, "SelectLevel", 4).invoke(), CallResult::ok);
  EXPECT_EQ(binding_to(panel, "SelectLevel", 4).invoke(Argument{9}), CallResult::ok) << "the fixed argument wins";
  EXPECT_EQ(binding_to(panel, "SetVolume").invoke(Argument{0.25f}), CallResult::ok);
  EXPECT_EQ(binding_to(panel, "SetVolume", 1).invoke(), CallResult::ok);
  EXPECT_EQ(panel.calls, (Lines{"open()", "select_level(4)", "select_level(4)", "set_volume(0.25)", "set_volume(1)"}));
  EXPECT_EQ(w.errors(), Lines{});
}

TEST_F(WidgetTest, FailedBindingIsLoggedAndCallsNothing) {
  // The canvas sits on the same object as the panel script but has no Open operation. Its case
  // shows that the lookup goes to the bound component and not to its neighbours on the object.
  Canvas& canvas = panel_object.add_component<Canvas>();
  struct Case {
    Binding binding;
    CallResult expected;
    const char* error;
  };
  // In order: an unknown name, a string that is not parsed into an int, a missing argument, an
  // argument for an operation that takes none, and the wrong component.
  const std::vector<Case> cases{
      {binding_to(panel, "Explode"), CallResult::unknown_operation, "Binding to Panel.Explode on 'Panel' failed"},
      {binding_to(panel, "SelectLevel", std::string("4")), CallResult::wrong_argument,
       "Binding to Panel.SelectLevel on 'Panel' failed"},
      {binding_to(panel, "SelectLevel"), CallResult::wrong_argument, "Binding to Panel.SelectLevel on 'Panel' failed"},
      {binding_to(panel, "Open", 1), CallResult::wrong_argument, "Binding to Panel.Open on 'Panel' failed"},
      {Binding{Handle<Component>(&canvas), "Open", {}}, CallResult::unknown_operation,
       "Binding to Canvas.Open on 'Panel' failed"},
  };
  for (const Case& c : cases) {
    // Without clearing, errors from earlier cases would pile up and the comparison with a single
    // line would fail.
    w.clear_log();
    EXPECT_EQ(c.binding.invoke(), c.expected) << c.error;
    EXPECT_EQ(w.errors(), Lines{c.error});
  }
  EXPECT_EQ(panel.calls, Lines{});
}

TEST_F(WidgetTest, ButtonPressCallsItsBindingsInOrder) {
  button.on_click = {binding_to(panel, "Open"), binding_to(panel, "SelectLevel", 2),
                     binding_to(panel, "SetVolume", 0.5f)};
  EXPECT_TRUE(button.press());
  EXPECT_EQ(panel.calls, (Lines{"open()", "select_level(2)", "set_volume(0.5)"}));
}

// The setup receives the panel's object as well as the button, because a press can be refused on
// account of a parent.
struct PressCase {
  const char* name;
  std::function<void(Object& panel, Button& button)> setup;
};

class ButtonRefusesTest : public WidgetTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(ButtonRefusesTest, PressDoesNothing) {
  // Something is bound before the setup runs, so an empty call list means the press was refused
  // and not that there was nothing to call.
  button.on_click = {binding_to(panel, "Open")};
  GetParam().setup(panel_object, button);
  EXPECT_FALSE(button.press());
  EXPECT_EQ(panel.calls, Lines{});
}

// PanelInactive leaves the button itself untouched and switches off its parent.
// ButtonBeingDestroyed presses through the same reference with no frame run in between, so it
// depends on the object staying in memory for the rest of the frame. The last lambda turns the
// name field into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonRefusesTest,
    ::testing::Values(PressCase{"NotInteractable", [](Object&, Button& b) { b.interactable = false; }},
                      PressCase{"ObjectInactive", [](Object&, Button& b) { b.object().set_active(false); }},
                      PressCase{"PanelInactive", [](Object& panel, Button&) { panel.set_active(false); }},
                      PressCase{"ButtonDisabled", [](Object&, Button& b) { b.set_enabled(false); }},
                      PressCase{"ButtonBeingDestroyed", [](Object&, Button& b) { b.world().destroy(b.object()); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WidgetTest, ClickThatDestroysItsOwnPanelIsSafe) {
  Panel& elsewhere = w.world().create("Elsewhere").add_component<Panel>();
  // The first binding destroys the panel that holds this button, and the second must still run. It
  // targets a script on a separate object so that its record can be read after the panel is gone.
  button.on_click = {binding_to(panel, "Close"), binding_to(elsewhere, "Open")};
  Button& outside = w.world().create("Outside").add_component<Button>();
  outside.on_click = {binding_to(panel, "Open"), binding_to(elsewhere, "SelectLevel", 3)};
  const Handle<Object> to_panel(panel_object);
  // The panel and button references dangle once the next frame has removed their objects, so from
  // there on the test asks these handles.
  const Handle<Button> to_button(button);
  w.frames(1);

  EXPECT_TRUE(button.press());
  EXPECT_FALSE(button.press()) << "a second click in the same frame reaches a destroyed button";
  w.frames(1);

  EXPECT_FALSE(to_panel);
  EXPECT_FALSE(to_button);
  EXPECT_EQ(elsewhere.calls, Lines{"open()"});
  // A binding left pointing at the gone panel does nothing; the rest of the click still runs.
  EXPECT_TRUE(outside.press());
  EXPECT_EQ(elsewhere.calls, (Lines{"open()", "select_level(3)"}));
}

// The first press replaces the list during its own first binding, yet select_level(1) from the old
// list still follows. The second press uses the new list, which holds Open alone. Walking on_click
// directly in press() would read a list that has just been overwritten.
TEST_F(WidgetTest, ClickThatRewritesItsOwnBindingsFinishesTheOldList) {
  panel.rebound = Handle<Button>(button);
  button.on_click = {binding_to(panel, "Rebind"), binding_to(panel, "SelectLevel", 1)};
  EXPECT_TRUE(button.press());
  EXPECT_EQ(panel.calls, (Lines{"rebind()", "select_level(1)"}));
  EXPECT_TRUE(button.press());
  EXPECT_EQ(panel.calls, (Lines{"rebind()", "select_level(1)", "open()"}));
}

// With no Text the label is empty. An inactive caption still counts, and a Text on the button's
// own object comes before the child's even though it was added later.
TEST_F(WidgetTest, ButtonLabelComesFromTheFirstTextBelowIt) {
  EXPECT_EQ(button.label(), "");
  Object& caption = w.world().create("Caption", &button.object());
  caption.set_active(false);
  caption.add_component<Text>().text = "PLAY";
  EXPECT_EQ(button.label(), "PLAY");
  button.object().add_component<Text>().text = "OWN";
  EXPECT_EQ(button.label(), "OWN");
}

class SliderTest : public WidgetTest {
 protected:
  // The base fixture is built first, so the panel's object exists when the slider is placed under
  // it.
  SliderTest() : slider(w.world().create("Slider", &panel_object).add_component<Slider>()) {
    slider.min_value = 0.0f;
    slider.max_value = 10.0f;
    slider.on_value_changed = {binding_to(panel, "SetVolume")};
  }
  Slider& slider;
};

TEST_F(SliderTest, ClampsAndTellsItsBindingsOnlyOnChange) {
  struct Step {
    float set;
    float expected_value;
  };
  // The change is judged after clamping. From 0, setting 5 tells and 5 again does not; 15 becomes
  // 10 and tells, 12 becomes 10 again and does not; -3 becomes 0 and tells, -1 does not; 2.5
  // tells. Seven sets give four calls.
  for (const Step& s :
       {Step{5, 5}, Step{5, 5}, Step{15, 10}, Step{12, 10}, Step{-3, 0}, Step{-1, 0}, Step{2.5f, 2.5f}}) {
    slider.set_value(s.set);
    EXPECT_EQ(slider.value(), s.expected_value) << "set " << s.set;
  }
  EXPECT_EQ(panel.calls, (Lines{"set_volume(5)", "set_volume(10)", "set_volume(0)", "set_volume(2.5)"}));
}

// Rounding also comes before the check for a change: 2.4 becomes 2, 2.6 becomes 3, and 3.2 rounds
// to the 3 already held, so the third set makes no call.
TEST_F(SliderTest, WholeNumbersRoundTheValue) {
  slider.whole_numbers = true;
  slider.set_value(2.4f);
  EXPECT_EQ(slider.value(), 2.0f);
  slider.set_value(2.6f);
  EXPECT_EQ(slider.value(), 3.0f);
  slider.set_value(3.2f);
  EXPECT_EQ(panel.calls, (Lines{"set_volume(2)", "set_volume(3)"}));
}

TEST_F(SliderTest, SilentSetTellsNobody) {
  slider.set_value_silently(7.0f);
  EXPECT_EQ(slider.value(), 7.0f);
  slider.set_value_silently(70.0f);
  EXPECT_EQ(slider.value(), 10.0f);
  // The silent set has already clamped 70 to 10, so this ordinary set finds no change and stays
  // quiet too.
  slider.set_value(10.0f);
  EXPECT_EQ(panel.calls, Lines{});
}

TEST_F(SliderTest, NormalizedValueFollowsTheRange) {
  slider.min_value = 2.0f;
  slider.max_value = 6.0f;
  // A quarter of the way from 2 to 6 is 2 + 0.25 * 4 = 3, and back again (3 - 2) / 4 = 0.25. These
  // fractions are exact in binary, so plain equality works. A normalized 2.0 ends at the maximum,
  // 6.
  slider.set_normalized_value(0.25f);
  EXPECT_EQ(slider.value(), 3.0f);
  EXPECT_EQ(slider.normalized_value(), 0.25f);
  slider.set_normalized_value(2.0f);
  EXPECT_EQ(slider.value(), 6.0f);
  EXPECT_EQ(slider.normalized_value(), 1.0f);
  EXPECT_EQ(panel.calls, (Lines{"set_volume(3)", "set_volume(6)"}));
}

// The slider hands over a float even when it is set to whole numbers, and an int operation does
// not accept 3.0. The mismatch ends up in the log and no call is made.
TEST_F(SliderTest, BindingToAnIntOperationIsReported) {
  slider.on_value_changed = {binding_to(panel, "SelectLevel")};
  slider.whole_numbers = true;
  slider.set_value(3.0f);
  EXPECT_EQ(panel.calls, Lines{});
  EXPECT_EQ(w.errors(), Lines{"Binding to Panel.SelectLevel on 'Panel' failed"});
}

TEST(ImageTest, FillAmountStaysBetweenZeroAndOne) {
  HeadlessWorld w;
  Image& image = w.world().create("Bar").add_component<Image>();
  EXPECT_EQ(image.fill_amount(), 1.0f);
  // One image goes through all the values in turn, so the last step also shows that 0 can be set
  // after a full 1.
  for (const auto& [set, expected] :
       std::vector<std::pair<float, float>>{{0.3f, 0.3f}, {-0.5f, 0.0f}, {1.5f, 1.0f}, {0.0f, 0.0f}}) {
    image.set_fill_amount(set);
    EXPECT_EQ(image.fill_amount(), expected) << set;
  }
}

class ScrollViewTest : public ::testing::Test {
 protected:
  ScrollViewTest()
      : content(w.world().create("Content").add_component<RectLayout>()),
        scroll(w.world().create("Scroll").add_component<ScrollView>()) {
    // The content lives on an object of its own and is reached by handle, so a view can be left
    // without content.
    scroll.content = Handle<Object>(content.object());
    w.frames(1);
  }
  HeadlessWorld w;
  RectLayout& content;
  ScrollView& scroll;
};

// By default only horizontal movement is allowed, so the first drag moves x by 12 and drops the 7.
// With the axes swapped the second drag adds 7 to y and leaves x at 12.
TEST_F(ScrollViewTest, DragMovesTheContentAlongAllowedAxesOnly) {
  scroll.dragging = true;
  scroll.drag({12.0f, 7.0f});
  EXPECT_EQ(content.position, glm::vec2(12.0f, 0.0f));
  scroll.vertical = true;
  scroll.horizontal = false;
  scroll.drag({12.0f, 7.0f});
  EXPECT_EQ(content.position, glm::vec2(12.0f, 7.0f));
  w.frames(10);
  EXPECT_EQ(content.position, glm::vec2(12.0f, 7.0f)) << "no drift while the finger is down";
}

TEST_F(ScrollViewTest, ContentCoastsAfterADragAndComesToRest) {
  scroll.dragging = true;
  scroll.drag({10.0f, 0.0f});  // 600 reference pixels per second
  scroll.dragging = false;
  w.frames(1);
  const float after_one = content.position.x;
  EXPECT_GT(after_one, 10.0f);
  // Together with the frame above this makes 60 frames, one second, after which the speed should
  // be 600 times the rate, give or take 12.
  w.frames(59);
  const float after_second = content.position.x;
  // The content keeps deceleration_rate of its speed per second.
  EXPECT_NEAR(glm::length(scroll.velocity), 600.0f * scroll.deceleration_rate, 600.0f * 0.02f);
  w.frames(600);
  // The speed must be exactly zero, not merely tiny, so that resting content stops changing
  // position altogether.
  EXPECT_EQ(scroll.velocity, glm::vec2(0.0f));
  const float at_rest = content.position.x;
  w.frames(10);
  EXPECT_EQ(content.position.x, at_rest);
  EXPECT_GT(after_second, after_one);
  EXPECT_GE(at_rest, after_second);
}

TEST_F(ScrollViewTest, CoastingFollowsRealTimeWhileTheGameIsPaused) {
  w.world().time().time_scale = 0.0f;
  w.frames(1);
  // The frame before this ran at time scale 0, so the drag has to take its speed from unscaled
  // time. The dragging flag is never set here, which lets the content coast straight away past the
  // 10 it was dragged.
  scroll.drag({10.0f, 0.0f});
  w.frames(5);
  EXPECT_GT(content.position.x, 10.0f);
}

TEST_F(ScrollViewTest, WithoutInertiaTheContentStopsWithTheFinger) {
  // Without inertia the drag still moves the content by its 10, but 30 further frames add nothing.
  scroll.inertia = false;
  scroll.drag({10.0f, 0.0f});
  w.frames(30);
  EXPECT_EQ(content.position, glm::vec2(10.0f, 0.0f));
}

TEST_F(ScrollViewTest, DragWithoutContentDoesNothing) {
  const Handle<Object> none;
  // An empty handle stands for a view with nothing to scroll; neither the drag nor the following
  // frames may touch the old content.
  scroll.content = none;
  scroll.drag({10.0f, 0.0f});
  w.frames(5);
  EXPECT_EQ(content.position, glm::vec2(0.0f));
}

}  // namespace
}  // namespace eng

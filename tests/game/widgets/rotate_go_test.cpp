/*
 * Drives a rotateGO with simulated touches and mouse drags and measures how far the model turns in
 * each frame, as the rotation that leads from before the frame to after it. Input has to be set
 * before the frame that should see it. A touch turns the model by pixels × rotSpeed degrees, while
 * the mouse path has a further factor of π/180 and needs a press on the model first. The mouse
 * fixture builds on the touch fixture, so both start from a component that has already run one
 * frame.
 */
#include "game/widgets/rotate_go.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "widget_world.h"

namespace {

using widgets_test::local_yaw_degrees;
using widgets_test::same_rotation;
using widgets_test::WidgetWorld;

eng::Touch touch(int finger, glm::vec2 position, glm::vec2 delta, eng::TouchPhase phase) {
  return {.finger_id = finger, .position = position, .delta_position = delta, .phase = phase};
}

constexpr glm::vec2 kMiddle{640.0f, 360.0f};  // inside the touch area of a 1280×720 screen
constexpr auto kMoved = eng::TouchPhase::moved;

// A model with a turntable, started on a 1280×720 screen.
class RotateGoTest : public ::testing::Test {
 protected:
  // The touch area is set by the end of this frame, so it must run before a test sends touches.
  void SetUp() override {
    model = &w.world().create("GunModel");
    turntable = &model->add_component<game::rotateGO>();
    w.frame();
  }

  // Runs one frame with these touches and returns the model's turn about its own up axis.
  float frame_with_touches(std::vector<eng::Touch> touches) {
    // Held by value, because the frame changes the rotation that the transform refers to.
    const glm::quat before = model->transform().rotation;
    w.input().set_touches(std::move(touches));
    w.frame();
    // The helper also fails the test when the turn has a part about another axis, so each caller
    // checks for a pure yaw as well.
    return local_yaw_degrees(before, model->transform().rotation);
  }

  WidgetWorld w;
  eng::Object* model = nullptr;
  game::rotateGO* turntable = nullptr;
};

TEST(RotateGoArea, IsTheMiddleOfTheScreenAtStartAndStaysPut) {
  struct Case {
    int width, height;
    eng::Rect expected;
  };
  // The area starts at 17.5 % of the width and 20 % of the height and covers 65 % by 60 %, which
  // centres it: for 1280×720, x = 224, y = 144, width = 832 and height = 432.
  const std::vector<Case> cases = {
      {1280, 720, {224.0f, 144.0f, 832.0f, 432.0f}},
      {1920, 1080, {336.0f, 216.0f, 1248.0f, 648.0f}},
      {800, 480, {140.0f, 96.0f, 520.0f, 288.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    WidgetWorld w(c.width, c.height);
    auto& turntable = w.world().create("GunModel").add_component<game::rotateGO>();
    w.frame();
    EXPECT_FLOAT_EQ(turntable.rect.x, c.expected.x);
    EXPECT_FLOAT_EQ(turntable.rect.y, c.expected.y);
    EXPECT_FLOAT_EQ(turntable.rect.width, c.expected.width);
    EXPECT_FLOAT_EQ(turntable.rect.height, c.expected.height);

    // A later change of resolution does not move the area.
    w.world().screen() = {c.width * 2, c.height * 2};
    // Had the area been recomputed for the doubled screen, x would now be 448 instead of 224 in
    // the first case.
    w.frames(3);
    EXPECT_FLOAT_EQ(turntable.rect.x, c.expected.x);
    EXPECT_FLOAT_EQ(turntable.rect.width, c.expected.width);
  }
}

// The first touch in the list decides alone: if it rests or lies outside, a second finger that
// would qualify by itself still turns nothing.
TEST_F(RotateGoTest, OnlyTheFirstMovingTouchInsideTheAreaTurnsTheModel) {
  struct Case {
    std::string name;
    std::vector<eng::Touch> touches;
    float rot_speed;
    float expected_degrees;  // −(horizontal movement in px) × rotSpeed
  };
  // On this screen the area spans x 224 to 1056 and y 144 to 576, so each of the four outside
  // cases misses it on one side. The model is shared and keeps its turns from case to case, which
  // does not matter because each turn is measured from the rotation just before it.
  const std::vector<Case> cases = {
      {"10 px right at the default speed", {touch(0, kMiddle, {10, 0}, kMoved)}, 0.5f, -5.0f},
      {"4 px left", {touch(0, kMiddle, {-4, 0}, kMoved)}, 0.5f, 2.0f},
      {"3 px right at speed 2", {touch(0, kMiddle, {3, 0}, kMoved)}, 2.0f, -6.0f},
      {"vertical movement only", {touch(0, kMiddle, {0, 25}, kMoved)}, 0.5f, 0.0f},
      {"on the area's lower-left corner", {touch(0, {224, 144}, {10, 0}, kMoved)}, 0.5f, -5.0f},
      {"no finger", {}, 0.5f, 0.0f},
      {"stationary finger", {touch(0, kMiddle, {10, 0}, eng::TouchPhase::stationary)}, 0.5f, 0.0f},
      {"finger just down", {touch(0, kMiddle, {10, 0}, eng::TouchPhase::began)}, 0.5f, 0.0f},
      {"finger lifted", {touch(0, kMiddle, {10, 0}, eng::TouchPhase::ended)}, 0.5f, 0.0f},
      {"left of the area", {touch(0, {200, 360}, {10, 0}, kMoved)}, 0.5f, 0.0f},
      {"right of the area", {touch(0, {1100, 360}, {10, 0}, kMoved)}, 0.5f, 0.0f},
      {"above the area", {touch(0, {640, 600}, {10, 0}, kMoved)}, 0.5f, 0.0f},
      {"below the area", {touch(0, {640, 100}, {10, 0}, kMoved)}, 0.5f, 0.0f},
      {"second finger moves, first rests",
       {touch(0, kMiddle, {0, 0}, eng::TouchPhase::stationary), touch(1, kMiddle, {10, 0}, kMoved)},
       0.5f,
       0.0f},
      {"second finger inside, first outside",
       {touch(0, {100, 100}, {10, 0}, kMoved), touch(1, kMiddle, {10, 0}, kMoved)},
       0.5f,
       0.0f},
      {"second finger moving the other way is ignored",
       {touch(0, kMiddle, {10, 0}, kMoved), touch(1, kMiddle, {-30, 0}, kMoved)},
       0.5f,
       -5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set for each case, or the speed of 2 would carry over into the cases after it.
    turntable->rotSpeed = c.rot_speed;
    EXPECT_NEAR(frame_with_touches(c.touches), c.expected_degrees, 1e-4f);
  }
}

TEST_F(RotateGoTest, EveryMovingFrameAddsItsOwnTurn) {
  const glm::quat start = model->transform().rotation;
  for (int i = 0; i < 3; ++i) frame_with_touches({touch(0, kMiddle, {10, 0}, kMoved)});
  // Each frame adds −10 × 0.5 = −5 degrees, so three make −15.
  EXPECT_NEAR(local_yaw_degrees(start, model->transform().rotation), -15.0f, 1e-3f);
}

TEST_F(RotateGoTest, TouchTurnIsAboutTheModelsOwnUpAxis) {
  // This tilt points the model's own up axis along world z, so a turn about world up would give a
  // different rotation.
  const glm::quat tilted = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
  model->transform().rotation = tilted;
  w.input().set_touches({touch(0, kMiddle, {10, 0}, kMoved)});
  w.frame();
  // Multiplying on the right applies the turn in the model's own axes; the reverse order would
  // turn it about the outer up axis.
  const glm::quat own_up = tilted * glm::angleAxis(glm::radians(-5.0f), glm::vec3(0, 1, 0));
  EXPECT_TRUE(same_rotation(model->transform().rotation, own_up));
}

// The mouse turn: "Mouse X"/"Mouse Y" × rotSpeed × π/180 degrees, while a press on the model lasts.
class RotateGoMouseTest : public RotateGoTest {
 protected:
  // About 0.0087 degrees per unit of mouse movement, so a movement of 100 turns the model by about
  // 0.87 degrees.
  static constexpr float kFactor = 0.5f * 0.017453292f;  // default rotSpeed × π/180

  // The button and the object under it are set together, since a drag depends on both. A null hit
  // stands for a press on nothing.
  void press_on(eng::Object* hit) {
    w.input().set_mouse_button(0, true);
    w.input().set_pressed_object(hit);
  }
  // One frame with this mouse movement; returns the model's turn in its own axes.
  glm::quat drag_frame(float mouse_x, float mouse_y) {
    // Both axes are written on each call, so no movement is left over from an earlier frame.
    const glm::quat before = model->transform().rotation;
    w.input().set_axis("Mouse X", mouse_x);
    w.input().set_axis("Mouse Y", mouse_y);
    w.frame();
    return widgets_test::local_turn(before, model->transform().rotation);
  }
};

TEST_F(RotateGoMouseTest, DragAfterAPressOnTheModelTurnsItAboutItsOwnAxes) {
  struct Case {
    std::string name;
    float mouse_x, mouse_y;
    glm::quat expected;  // first about the own right axis, then about the own up axis
  };
  const auto right = [](float deg) { return glm::angleAxis(glm::radians(deg), glm::vec3(1, 0, 0)); };
  const auto up = [](float deg) { return glm::angleAxis(glm::radians(deg), glm::vec3(0, 1, 0)); };
  // In the combined case the model turns about −0.52 degrees about right, then −0.35 about up.
  // Swapping the two would shift the quaternion's z by about 2.8e-5, which is still above the 1e-5
  // tolerance of same_rotation.
  const std::vector<Case> cases = {
      {"mouse right turns negatively about up", 100, 0, up(-100 * kFactor)},
      {"mouse up turns positively about right", 0, 100, right(100 * kFactor)},
      {"both, right axis first", 40, -60, right(-60 * kFactor) * up(-40 * kFactor)},
      {"no movement", 0, 0, glm::quat(1, 0, 0, 0)},
  };
  // With this tilt the model's right and up axes differ from the world's, so turning about world
  // axes would fail.
  const glm::quat tilted = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model->transform().rotation = tilted;
    press_on(model);
    EXPECT_TRUE(same_rotation(drag_frame(c.mouse_x, c.mouse_y), glm::quat(1, 0, 0, 0)))
        << "the press frame itself does not turn";
    EXPECT_TRUE(same_rotation(drag_frame(c.mouse_x, c.mouse_y), c.expected));
    EXPECT_TRUE(same_rotation(drag_frame(c.mouse_x, c.mouse_y), c.expected)) << "still held";
    w.input().set_mouse_button(0, false);
    // The mouse still moves in this frame, so it is the released button that ends the turning.
    EXPECT_TRUE(same_rotation(drag_frame(c.mouse_x, c.mouse_y), glm::quat(1, 0, 0, 0))) << "released";
  }
}

TEST_F(RotateGoMouseTest, OnlyAPressOnTheModelOrAPieceOfItStartsADrag) {
  eng::Object& barrel = model->add_child("Barrel");
  eng::Object& other = w.world().create("OtherModel");
  struct Case {
    std::string name;
    eng::Object* hit;
    bool turns;
  };
  const std::vector<Case> cases = {
      {"the model", model, true},
      {"a piece of the model", &barrel, true},
      {"another object", &other, false},
      {"nothing", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    press_on(c.hit);
    // Uses up the press frame, which does not turn the model even for a valid hit.
    drag_frame(0, 0);
    const bool turned = !same_rotation(drag_frame(100, 0), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(turned, c.turns);
    // The release needs a frame of its own. Otherwise the button would stay down between cases,
    // and the drag begun on the barrel could run on into the case that presses another object.
    w.input().set_mouse_button(0, false);
    w.frame();
  }
}

}  // namespace

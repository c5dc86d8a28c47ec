#include "game/widgets/spinner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "widget_world.h"

namespace {

using widgets_test::local_yaw_degrees;
using widgets_test::WidgetWorld;

constexpr float kTolerance = 1e-3f;

class SpinnerTest : public ::testing::Test {
 protected:
  SpinnerTest() {
    model = &w.world().create("GunModel");
    spinner = &model->add_component<game::Spinner>();
  }

  // One frame with the primary button as given and this horizontal mouse movement; returns the
  // model's turn about its own up axis in that frame.
  float frame(bool held, float mouse_x = 0.0f) {
    w.input().set_mouse_button(0, held);
    w.input().set_axis("Mouse X", mouse_x);
    const glm::quat before = model->transform().rotation;
    w.frame();
    return local_yaw_degrees(before, model->transform().rotation);
  }
  float free_frame() { return frame(false); }

  // Presses, then drags with this movement each frame until the turn is steady.
  void fast_drag(float mouse_x) {
    frame(true, mouse_x);  // the press frame
    for (int i = 0; i < 3; ++i) frame(true, mouse_x);
  }

  WidgetWorld w;
  eng::Object* model = nullptr;
  game::Spinner* spinner = nullptr;
};

TEST_F(SpinnerTest, SpinsAtHalfADegreeAFramePositivelyFromTheStart) {
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(free_frame(), 0.5f, kTolerance) << "frame " << i;
}

TEST_F(SpinnerTest, ThePressFrameStopsTheTurnWhateverTheMouseDoes) {
  EXPECT_NEAR(frame(true, 7.0f), 0.0f, kTolerance);
  EXPECT_FLOAT_EQ(spinner->f_difX, 0.0f);
}

TEST(SpinnerDrag, TurnsByTheChangeAgainstTheNegatedLastMovement) {
  // Each frame f_difX = |f_lastX − m| with f_lastX the negated m of the frame before; the model
  // turns by −f_difX when f_lastX < m, by +f_difX when f_lastX > m, not at all when equal.
  struct Case {
    std::string name;
    std::vector<float> mouse_x;  // drag frames after the press
    std::vector<float> turns;    // expected turn of each of those frames
    int direction_after;
  };
  const std::vector<Case> cases = {
      {"steady right", {1.5f, 1.5f, 1.5f}, {-1.5f, -3.0f, -3.0f}, -1},
      {"steady left", {-1.0f, -1.0f}, {1.0f, 2.0f}, 1},
      {"still", {0.0f, 0.0f}, {0.0f, 0.0f}, 1},
      {"reversal cancels for a frame", {1.5f, -1.5f, -1.5f}, {-1.5f, 0.0f, 3.0f}, 1},
      {"right then still", {2.0f, 0.0f}, {-2.0f, -2.0f}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetWorld fresh;
    auto& fresh_model = fresh.world().create("GunModel");
    auto& fresh_spinner = fresh_model.add_component<game::Spinner>();
    fresh.input().set_mouse_button(0, true);
    fresh.frame();  // the press frame
    for (std::size_t i = 0; i < c.mouse_x.size(); ++i) {
      fresh.input().set_axis("Mouse X", c.mouse_x[i]);
      const glm::quat before = fresh_model.transform().rotation;
      fresh.frame();
      EXPECT_NEAR(local_yaw_degrees(before, fresh_model.transform().rotation), c.turns[i], kTolerance)
          << "drag frame " << i;
    }
    EXPECT_EQ(fresh_spinner.i_direction, c.direction_after);
    EXPECT_FLOAT_EQ(fresh_spinner.f_lastX, -c.mouse_x.back());
  }
}

TEST_F(SpinnerTest, AFastSpinSlowsByAStepAFrameToTheIdleBandKeepingItsDirection) {
  struct Case {
    std::string name;
    float mouse_x;  // a steady drag of 2 × |mouse_x| degrees a frame
    float sign;     // of the free spin after release
  };
  const std::vector<Case> cases = {{"dragged right", 1.5f, -1.0f}, {"dragged left", -1.5f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fast_drag(c.mouse_x);
    ASSERT_NEAR(spinner->f_difX, 3.0f, kTolerance);

    float expected = 3.0f;
    int slowing_frames = 0;
    while (expected - 0.05f >= 0.5f) {
      expected -= 0.05f;
      EXPECT_NEAR(free_frame(), c.sign * expected, kTolerance) << "slowing frame " << slowing_frames;
      ++slowing_frames;
    }
    EXPECT_EQ(slowing_frames, 50);  // 3 down to 0.5 in steps of 0.05
    for (int i = 0; i < 200; ++i) {
      const float turn = free_frame() * c.sign;
      ASSERT_GE(turn, 0.5f - kTolerance) << "idle frame " << i;
      ASSERT_LE(turn, 0.55f + kTolerance) << "idle frame " << i;
    }
  }
}

TEST_F(SpinnerTest, AStillPressOfTwoFramesRestartsTheFreeSpinFromZero) {
  fast_drag(-1.5f);  // leaves f_lastX at 1.5 and a positive direction
  // Held without movement: the first frame still turns by the old f_lastX, the second by 0.
  EXPECT_NEAR(frame(true, 0.0f), 1.5f, kTolerance);
  EXPECT_NEAR(frame(true, 0.0f), 0.0f, kTolerance);

  for (int step = 1; step <= 10; ++step) {
    EXPECT_NEAR(free_frame(), 0.05f * static_cast<float>(step), kTolerance) << "step " << step;
  }
  for (int i = 0; i < 50; ++i) {
    const float turn = free_frame();
    ASSERT_GE(turn, 0.5f - kTolerance);
    ASSERT_LE(turn, 0.55f + kTolerance);
  }
}

}  // namespace

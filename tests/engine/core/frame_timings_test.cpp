// The world's account of where a frame's time went: time spent in the scripts' fixed steps is
// physics, in their per-frame and late steps logic, in the GUI pass UI, in the draw hook drawing
// (less the share the hook reports as the UI's). Each case makes one phase slow and checks that
// phase got at least that time and more than all the others together.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/core/object.h"
#include "engine/core/thread_cpu_clock.h"
#include "engine/core/world.h"
#include "support/world_test_support.h"

namespace eng {
namespace {

using namespace std::chrono_literals;
constexpr auto kSlow = 30ms;
constexpr double kSlowSeconds = 0.030;

enum class Phase { fixed, update, late, gui, draw, ui_drawing };

class Sleeper : public Component {
 public:
  Phase phase = Phase::update;
  void fixed_update() override { nap(Phase::fixed); }
  void update() override { nap(Phase::update); }
  void late_update() override { nap(Phase::late); }
  void on_gui(Gui&) override { nap(Phase::gui); }

 private:
  void nap(Phase when) const {
    if (when == phase) std::this_thread::sleep_for(kSlow);
  }
};

struct Case {
  Phase slow;
  double FrameTimings::*expected;
};

class FrameTimingsTest : public ::testing::TestWithParam<Case> {};

TEST_P(FrameTimingsTest, TheSlowPhaseIsChargedWithItsTime) {
  test::HeadlessWorld w;
  World& world = w.world();
  world.create("sleeper").add_component<Sleeper>().phase = GetParam().slow;
  world.set_draw_hook([slow = GetParam().slow](World& world) {
    if (slow == Phase::draw || slow == Phase::ui_drawing) std::this_thread::sleep_for(kSlow);
    if (slow == Phase::ui_drawing) world.note_ui_drawing(kSlowSeconds);
  });
  world.run_frames(2, 1.0 / 60.0);  // the first frame starts the script

  const FrameTimings& t = world.last_frame_timings();
  const double charged = t.*GetParam().expected;
  EXPECT_GE(charged, kSlowSeconds * 0.99);
  EXPECT_GT(charged, t.total() - charged);
  EXPECT_GE(t.logic, 0.0);
  EXPECT_GE(t.drawing, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Phases, FrameTimingsTest,
                         ::testing::Values(Case{Phase::fixed, &FrameTimings::physics},
                                           Case{Phase::update, &FrameTimings::logic},
                                           Case{Phase::late, &FrameTimings::logic}, Case{Phase::gui, &FrameTimings::ui},
                                           Case{Phase::draw, &FrameTimings::drawing},
                                           Case{Phase::ui_drawing, &FrameTimings::ui}));

// Drawing that sleeps (a driver's threads catching up) is waiting; drawing that works is not,
// however long the machine keeps the thread from running meanwhile.
struct DrawCase {
  const char* name;
  bool sleeps;
};

class DrawingWaitTest : public ::testing::TestWithParam<DrawCase> {};

TEST_P(DrawingWaitTest, SleepInTheDrawHookIsWaitingAndWorkIsNot) {
  test::HeadlessWorld w;
  World& world = w.world();
  const bool sleeps = GetParam().sleeps;
  world.set_draw_hook([sleeps](World&) {
    if (sleeps) {
      std::this_thread::sleep_for(kSlow);
      return;
    }
    const double until = thread_cpu_seconds() + kSlowSeconds;
    while (thread_cpu_seconds() < until) {}
  });
  world.run_frames(2, 1.0 / 60.0);

  const FrameTimings& t = world.last_frame_timings();
  ASSERT_GE(t.drawing, kSlowSeconds * 0.99);
  EXPECT_LE(t.drawing_waiting, t.drawing);
  if (sleeps) {
    EXPECT_GE(t.drawing_waiting, kSlowSeconds * 0.9);
  } else {
    EXPECT_GE(t.drawing - t.drawing_waiting, kSlowSeconds * 0.99);
  }
  // Without a window nothing is swapped.
  EXPECT_EQ(t.present, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Draws, DrawingWaitTest,
                         ::testing::Values(DrawCase{"sleeping", true}, DrawCase{"working", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrameTimingsSwap, TheSwapANoteReportsCountsInTheFrameUntilTheNextFrame) {
  test::HeadlessWorld w;
  World& world = w.world();
  world.run_frames(1, 1.0 / 60.0);
  const double before = world.last_frame_timings().total();
  world.note_present(0.004, 0.003);
  EXPECT_DOUBLE_EQ(world.last_frame_timings().total(), before + 0.004);
  EXPECT_DOUBLE_EQ(world.last_frame_timings().present_waiting, 0.003);
  world.run_frames(1, 1.0 / 60.0);
  EXPECT_EQ(world.last_frame_timings().present, 0.0);
}

}  // namespace
}  // namespace eng

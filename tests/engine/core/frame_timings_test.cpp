// The world's account of where a frame's time went: time spent in the scripts' fixed steps is
// physics, in their per-frame and late steps logic, in the GUI pass UI, in the draw hook drawing
// (less the share the hook reports as the UI's). Each case makes one phase slow and checks that
// phase got at least that time and more than all the others together.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/object.h"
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

}  // namespace
}  // namespace eng

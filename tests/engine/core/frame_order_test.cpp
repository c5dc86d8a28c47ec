// The steps of one frame, in the order world.h gives them: clocks, start, fixed steps, update,
// due routines and timed calls, late update, drawing, end-of-frame routines, destruction, and a
// requested scene load last.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "support/world_test_support.h"

namespace eng {
namespace {

using test::HeadlessWorld;
using test::Journal;
using test::Probe;
using Lines = std::vector<std::string>;

class RecordingStepper : public FixedStepper {
 public:
  explicit RecordingStepper(Journal& journal) : journal_(journal) {}
  void step(float) override { journal_.add("physics step"); }

 private:
  Journal& journal_;
};

Routine next_then_end_of_frame(Journal* journal) {
  co_await next_frame();
  journal->add("routine after next_frame");
  co_await end_of_frame();
  journal->add("routine after end_of_frame");
}

// A probe that only reports its disabling and destruction.
Probe& quiet_probe(HeadlessWorld& w, const std::string& label) {
  Probe& p = w.probe(label);
  p.quiet = {"awake", "on_enable", "start", "fixed_update", "update", "late_update", "on_gui"};
  return p;
}

TEST(FrameOrderTest, StepsOfOneFrameRunInTheDocumentedOrder) {
  HeadlessWorld w;
  World& world = w.world();
  Journal& journal = w.journal();
  RecordingStepper stepper(journal);
  world.set_fixed_stepper(&stepper);
  world.set_draw_hook([&](World&) { journal.add("draw"); });
  world.scenes().add("Next", [&](World& wd) { wd.create("Scene").add_component<Probe>(journal, "scene"); });

  Probe& p = w.probe("p");
  p.quiet.clear();
  p.object().keep_across_loads();
  Probe& doomed = quiet_probe(w, "doomed");
  quiet_probe(w, "old");
  p.react = [&](Probe&, std::string_view hook) {
    if (world.time().frame_count != 1) return;
    if (hook == "update") world.destroy(doomed.object());
    if (hook == "late_update") world.load_scene("Next");
  };
  p.invoke([&] { journal.add("timed call"); }, 0.0f);
  p.start_routine(next_then_end_of_frame(&journal));
  journal.take();

  w.frames(2);

  Lines lines = journal.lines();
  // Routines and timed calls share one step; their order within it is not part of the contract.
  const int call = journal.index_of("timed call");
  EXPECT_GT(call, journal.index_of("p.update"));
  EXPECT_LT(call, journal.index_of("p.late_update"));
  std::erase(lines, "timed call");
  EXPECT_EQ(test::hooks_only(lines), (Lines{"frame 1",
                                            "p.start",
                                            "p.fixed_update",
                                            "physics step",
                                            "p.update",
                                            "routine after next_frame",
                                            "p.late_update",
                                            "p.on_gui",
                                            "draw",
                                            "routine after end_of_frame",
                                            "doomed.on_disable",
                                            "doomed.on_destroy",  // destroyed this frame
                                            "old.on_disable",
                                            "old.on_destroy",  // went with the scene load
                                            "scene.awake",
                                            "scene.on_enable",  //
                                            "frame 2",
                                            "scene.start",
                                            "p.fixed_update",
                                            "physics step",
                                            "p.update",
                                            "scene.update",
                                            "p.late_update",
                                            "scene.late_update",
                                            "p.on_gui",
                                            "draw"}));
}

TEST(FrameOrderTest, FixedStepsFollowGameTime) {
  struct Case {
    float time_scale;
    int frames;
    int expected_steps;
  };
  for (const Case& c : {Case{1.0f, 120, 120}, Case{0.5f, 120, 60}, Case{2.0f, 60, 120}, Case{0.0f, 60, 0}}) {
    HeadlessWorld w;
    Probe& p = w.probe("p");
    p.quiet.clear();
    w.world().time().time_scale = c.time_scale;
    w.frames(c.frames);
    EXPECT_EQ(w.journal().count("p.fixed_update"), static_cast<std::size_t>(c.expected_steps))
        << "time_scale " << c.time_scale;
  }
}

// After a long frame (a breakpoint, a stalled window) the fixed stepper catches up at most eight
// steps and drops the rest of the backlog; below the cap, a part step carries to the next frame.
TEST(FrameOrderTest, ALongFrameCatchesUpAtMostEightStepsAndDropsTheRest) {
  struct CountingStepper : FixedStepper {
    int steps = 0;
    void step(float fixed_dt) override {
      ++steps;
      EXPECT_FLOAT_EQ(fixed_dt, 1.0f / 60.0f);
    }
  };
  struct Case {
    double long_frame_steps;  // the long frame's length in fixed steps
    int steps_in_it;
    double next_frame_steps;
    int steps_in_next;
  };
  const Case cases[] = {
      {5.0, 5, 1.0, 1},   // caught up in full
      {7.5, 7, 0.5, 1},   // under the cap the half step carries over
      {8.0, 8, 1.0, 1},   // exactly the cap
      {9.5, 8, 0.5, 0},   // over it: the backlog is dropped, nothing carries
      {60.0, 8, 1.0, 1},  // a whole second stalled
      {600.0, 8, 1.0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("a frame of " + std::to_string(c.long_frame_steps) + " steps");
    HeadlessWorld w;
    CountingStepper stepper;
    w.world().set_fixed_stepper(&stepper);
    Probe& p = w.probe("p");
    p.quiet.clear();
    const double step = w.world().time().fixed_delta_time;
    w.world().frame(c.long_frame_steps * step);
    EXPECT_EQ(stepper.steps, c.steps_in_it);
    EXPECT_EQ(w.journal().count("p.fixed_update"), static_cast<std::size_t>(c.steps_in_it));
    w.world().frame(c.next_frame_steps * step);
    EXPECT_EQ(stepper.steps, c.steps_in_it + c.steps_in_next);
    w.world().set_fixed_stepper(nullptr);
  }
}

TEST(FrameOrderTest, ClocksAdvanceBeforeTheFrameSteps) {
  HeadlessWorld w;
  World& world = w.world();
  world.time().time_scale = 0.5f;
  Probe& p = w.probe("p");
  std::vector<double> seen_in_start;
  p.react = [&](Probe&, std::string_view hook) {
    if (hook == "start") {
      seen_in_start = {world.time().game_time, world.time().real_time, static_cast<double>(world.time().frame_count)};
    }
  };
  w.frames(1);
  ASSERT_EQ(seen_in_start.size(), 3u);
  EXPECT_NEAR(seen_in_start[0], test::kFrameTime * 0.5, 1e-6);
  EXPECT_NEAR(seen_in_start[1], test::kFrameTime, 1e-9);
  EXPECT_EQ(seen_in_start[2], 1.0);
  EXPECT_NEAR(world.time().delta_time, test::kFrameTime * 0.5, 1e-6);
  EXPECT_NEAR(world.time().unscaled_delta_time, test::kFrameTime, 1e-6);
}

}  // namespace
}  // namespace eng

// Routines: how long each kind of wait lasts in frames of 1/60 s under different time scales,
// where in the frame next_frame, end_of_frame and wait_until resume, and when routines stop.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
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

// Selects which awaitable timed_wait uses: seconds, which follows the time scale, or
// realtime_seconds, which ignores it.
enum class Clock { game, real };

// The frame counter when a wait began and when it was over.
struct Outcome {
  // Both fields stay empty until the routine reaches the matching line, so an unset ended means
  // that the wait is still going on.
  std::optional<std::uint64_t> began;
  std::optional<std::uint64_t> ended;
};

// The arguments are copied into the coroutine's frame, but world and out are pointers, so what
// they point to must outlive every resumption of the routine.
Routine timed_wait(Clock clock, float wait_seconds, const World* world, Outcome* out) {
  // This is written before the first wait, hence already during start_routine, and not in the next
  // frame.
  out->began = world->time().frame_count;
  if (clock == Clock::game) {
    co_await seconds(wait_seconds);
  } else {
    co_await realtime_seconds(wait_seconds);
  }
  out->ended = world->time().frame_count;
}

// Steps frame by frame so that the loop stops with the frame in which the wait ended. The limit
// keeps a wait that doesn't end from hanging the test; the caller then finds ended empty.
void run_until_ended(HeadlessWorld& w, const Outcome& outcome, int limit) {
  for (int i = 0; i < limit && !outcome.ended; ++i) w.frame();
}

// A wait on one of the clocks under a given time scale, with the number of frames it should last.
struct WaitCase {
  const char* name;
  Clock clock;
  float seconds;
  float time_scale;
  bool started_from_update;  // else between frames
  int expected_frames;
};

class WaitLengthTest : public ::testing::TestWithParam<WaitCase> {};

// Measures a wait as the difference of two frame counters. Started between frames after frame 10,
// a two-second wait at normal scale begins at 10 and ends at 130, which is 120 frames.
TEST_P(WaitLengthTest, EndsOnTheExpectedFrameAfterItBegan) {
  const WaitCase& c = GetParam();
  HeadlessWorld w;
  Probe& p = w.probe("p");
  w.frames(10);
  // The scale is set after the ten opening frames, so it affects only the wait being measured.
  w.world().time().time_scale = c.time_scale;

  Outcome outcome;
  if (c.started_from_update) {
    p.react = [&](Probe& self, std::string_view hook) {
      // The hook comes every frame, but began is filled while start_routine is still running, so
      // the test on it lets only the first update start a routine.
      if (hook == "update" && !outcome.began) self.start_routine(timed_wait(c.clock, c.seconds, &w.world(), &outcome));
    };
  } else {
    p.start_routine(timed_wait(c.clock, c.seconds, &w.world(), &outcome));
  }
  // The longest case takes 240 frames, so 2000 leaves ample room and is reached only when a wait
  // fails to end.
  run_until_ended(w, outcome, 2000);

  ASSERT_TRUE(outcome.began.has_value());
  ASSERT_TRUE(outcome.ended.has_value()) << "the wait never ended";
  EXPECT_EQ(*outcome.ended - *outcome.began, static_cast<std::uint64_t>(c.expected_frames));
}

// A frame adds 1/60 s times the scale to game time. At scale 0.5 that is 1/120 s, so two seconds
// need 240 frames; at 2.0 it is 1/30 s, so 60 frames are enough. Real waits stay at 120 frames
// even at scale 0. A wait of zero seconds still gives up the current frame and ends in the next
// one.
INSTANTIATE_TEST_SUITE_P(Cases, WaitLengthTest,
                         ::testing::Values(WaitCase{"GameTwoSeconds", Clock::game, 2.0f, 1.0f, false, 120},
                                           WaitCase{"GameTwoSecondsFromUpdate", Clock::game, 2.0f, 1.0f, true, 120},
                                           WaitCase{"GameQuarterSecond", Clock::game, 0.25f, 1.0f, false, 15},
                                           WaitCase{"GameAtHalfScaleTakesTwiceAsLong", Clock::game, 2.0f, 0.5f, false,
                                                    240},
                                           WaitCase{"GameAtHalfScaleFromUpdate", Clock::game, 2.0f, 0.5f, true, 240},
                                           WaitCase{"GameAtDoubleScaleTakesHalf", Clock::game, 2.0f, 2.0f, false, 60},
                                           WaitCase{"RealTwoSeconds", Clock::real, 2.0f, 1.0f, false, 120},
                                           WaitCase{"RealIgnoresHalfScale", Clock::real, 2.0f, 0.5f, true, 120},
                                           WaitCase{"RealRunsWhilePaused", Clock::real, 2.0f, 0.0f, false, 120},
                                           WaitCase{"ZeroSecondsEndsNextFrame", Clock::game, 0.0f, 1.0f, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A game-time wait must keep its progress through a pause. It uses up 30 of its 120 frames, stands
// still for 600 paused frames, and needs the other 90 after the scale returns to 1.
TEST(RoutineTest, PausedGameTimeWaitResumesWithTheRemainingTime) {
  HeadlessWorld w;
  Probe& p = w.probe("p");
  Outcome game;
  p.start_routine(timed_wait(Clock::game, 2.0f, &w.world(), &game));
  w.frames(30);  // half a second of the two

  w.world().time().time_scale = 0.0f;
  const double paused_at = w.world().time().game_time;
  Outcome real;
  // The real-time wait starts during the pause as a control: it shows that routines are still
  // being resumed, so the game wait is held back by its clock and not by a halted world.
  p.start_routine(timed_wait(Clock::real, 1.0f, &w.world(), &real));
  w.frames(600);
  EXPECT_FALSE(game.ended.has_value()) << "a game-time wait ended while the game was paused";
  ASSERT_TRUE(real.ended.has_value());
  // The wait began with the frame counter at 30 and one real second is 60 frames.
  EXPECT_EQ(*real.ended, 30u + 60u);
  // Exact equality is intended: at scale 0 a frame adds nothing to game time, so no rounding can
  // creep in.
  EXPECT_EQ(w.world().time().game_time, paused_at);

  w.world().time().time_scale = 1.0f;
  run_until_ended(w, game, 1000);
  ASSERT_TRUE(game.ended.has_value());
  // The frame counter runs on through the pause, giving 30 + 600 = 630 at its end, and the
  // remaining 1.5 s take 90 frames more.
  EXPECT_EQ(*game.ended, 630u + 90u);
}

// Leaves a journal line after each wait, alternating the two kinds, so the position of a line
// among the hook lines shows where in the frame the routine was resumed.
Routine frame_points(Journal* journal) {
  journal->add("begins");
  co_await end_of_frame();
  journal->add("after end_of_frame");
  co_await next_frame();
  journal->add("after next_frame");
  co_await next_frame();
  journal->add("after second next_frame");
  co_await end_of_frame();
  journal->add("after last end_of_frame");
}

// The draw hook and the probe's own hooks write to the same journal as the routine, which makes
// the whole frame order visible in one list. next_frame resumes between update and late_update;
// end_of_frame resumes after the draw.
TEST(RoutineTest, NextFrameAndEndOfFrameResumeWhereTheFrameOrderSays) {
  HeadlessWorld w;
  w.world().set_draw_hook([&](World&) { w.journal().add("draw"); });
  Probe& p = w.probe("p");
  p.react = [&](Probe& self, std::string_view hook) {
    // Starting in update of frame 2 places "begins" inside that update. The end_of_frame wait made
    // there is over in the same frame, while next_frame requested at the end of frame 2 resumes in
    // frame 3.
    if (hook == "update" && self.time().frame_count == 2) self.start_routine(frame_points(&w.journal()));
  };
  w.frames(5);

  EXPECT_EQ(test::hooks_only(w.journal().lines()),
            (Lines{"p.awake", "p.on_enable",  //
                   "frame 1", "p.start", "p.update", "p.late_update", "draw",
                   // started in update: runs at once up to its first wait
                   "frame 2", "p.update", "begins", "p.late_update", "draw", "after end_of_frame",  //
                   "frame 3", "p.update", "after next_frame", "p.late_update", "draw",              //
                   "frame 4", "p.update", "after second next_frame", "p.late_update", "draw",
                   "after last end_of_frame",  //
                   "frame 5", "p.update", "p.late_update", "draw"}));
  // A routine that runs off its end is dropped from the count without being stopped by anyone.
  EXPECT_EQ(w.world().running_routine_count(), 0u);
}

// The condition is taken by value and moved into the wait, so the callable lives as long as the
// routine needs it. Anything it captures by reference must still outlive the wait.
Routine waits_until(Journal* journal, std::function<bool()> condition) {
  co_await wait_until(std::move(condition));
  journal->add("condition met");
}

// Counts the calls of the condition as well as watching for its effect. The flag turns true in
// update of frame 4 and the routine goes on in that same frame, so the check must come after the
// updates.
TEST(RoutineTest, WaitUntilIsCheckedOncePerFrameAfterTheUpdates) {
  HeadlessWorld w;
  Probe& p = w.probe("p");
  bool ready = false;
  int checks = 0;
  p.react = [&](Probe& self, std::string_view hook) {
    if (hook == "update" && self.time().frame_count == 4) ready = true;
  };
  p.start_routine(waits_until(&w.journal(), [&] {
    ++checks;
    return ready;
  }));
  // Drops the lines from before frame 1, so the later comparison covers only frames.
  w.journal().take();
  w.frames(3);
  // Three frames give three checks, so starting the routine did not test the condition by itself.
  EXPECT_EQ(checks, 3);
  EXPECT_FALSE(w.journal().contains("condition met"));
  w.journal().take();

  w.frames(2);
  // Frame 4 makes the fourth check and finds the condition true; frame 5 adds none, because the
  // wait is over.
  EXPECT_EQ(checks, 4);
  EXPECT_EQ(w.journal().lines(), (Lines{"frame 4", "p.update", "condition met", "p.late_update",  //
                                        "frame 5", "p.update", "p.late_update"}));
}

// Has no end of its own, so it keeps ticking until something stops it. The frame number in the
// line shows which frames resumed it.
Routine ticking(Journal* journal, const World* world) {
  for (;;) {
    co_await next_frame();
    journal->add("tick " + std::to_string(world->time().frame_count));
  }
}

// Picks out the tick lines and leaves the hook lines behind, so a test can compare ticks alone.
// rfind with position 0 matches only at the start of a line.
std::vector<std::string> ticks(const Journal& journal) {
  std::vector<std::string> out;
  for (const auto& line : journal.lines()) {
    if (line.rfind("tick ", 0) == 0) out.push_back(line);
  }
  return out;
}

// Each case acts between frames on a probe "p" (on object "o" under "holder") whose routine ticks
// once per frame; "other" is a second probe on the same object.
struct StopCase {
  const char* name;
  std::function<void(World& world, Probe& p, Probe& other, RoutineId id)> act;
  bool keeps_running;
};

class RoutineStopTest : public ::testing::TestWithParam<StopCase> {};

// Runs one frame to prove that the routine ticks, applies the action between frames, then watches
// three more frames. A surviving routine yields ticks 2 to 4 without a gap and stays counted; a
// stopped one yields no ticks and leaves the count at 0.
TEST_P(RoutineStopTest, RoutineStopsOnlyWithItsOwner) {
  HeadlessWorld w;
  Object& holder = w.world().create("holder");
  Probe& p = w.probe("o", &holder);
  // The second probe shares the object but owns no routine, which separates what stops with the
  // object from what stops with a single component.
  Probe& other = p.object().add_component<Probe>(w.journal(), "other");
  const RoutineId id = p.start_routine(ticking(&w.journal(), &w.world()));
  // start_routine returns 0 when it refuses a routine, so a usable id is nonzero.
  ASSERT_NE(id, 0u);
  w.frames(1);
  ASSERT_EQ(ticks(w.journal()), (Lines{"tick 1"}));
  w.journal().take();

  GetParam().act(w.world(), p, other, id);
  w.frames(3);

  if (GetParam().keeps_running) {
    EXPECT_EQ(ticks(w.journal()), (Lines{"tick 2", "tick 3", "tick 4"}));
    EXPECT_EQ(w.world().running_routine_count(), 1u);
  } else {
    EXPECT_EQ(ticks(w.journal()), Lines{});
    EXPECT_EQ(w.world().running_routine_count(), 0u);
  }
}

// Deactivation ends the routine for good: both cases switch the object or its parent back on at
// once, and the ticks still don't return. Disabling only the component leaves the routine running,
// as do a sibling's stop, a sibling's destruction and an id that belongs to no routine.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineStopTest,
    ::testing::Values(
        StopCase{"ObjectDeactivatedAndReactivated",
                 [](World&, Probe& p, Probe&, RoutineId) {
                   p.object().set_active(false);
                   p.object().set_active(true);
                 },
                 false},
        StopCase{"ParentDeactivatedAndReactivated",
                 [](World&, Probe& p, Probe&, RoutineId) {
                   p.object().parent()->set_active(false);
                   p.object().parent()->set_active(true);
                 },
                 false},
        StopCase{"ObjectDestroyed", [](World& world, Probe& p, Probe&, RoutineId) { world.destroy(p.object()); },
                 false},
        StopCase{"ParentDestroyed",
                 [](World& world, Probe& p, Probe&, RoutineId) { world.destroy(*p.object().parent()); }, false},
        StopCase{"ComponentDestroyed", [](World& world, Probe& p, Probe&, RoutineId) { world.destroy(p); }, false},
        StopCase{"StopAllRoutines", [](World&, Probe& p, Probe&, RoutineId) { p.stop_all_routines(); }, false},
        StopCase{"StopRoutineById", [](World&, Probe& p, Probe&, RoutineId id) { p.stop_routine(id); }, false},
        StopCase{"ComponentDisabled", [](World&, Probe& p, Probe&, RoutineId) { p.set_enabled(false); }, true},
        StopCase{"SiblingStopsItsOwnRoutines",
                 [](World&, Probe&, Probe& other, RoutineId) { other.stop_all_routines(); }, true},
        StopCase{"SiblingDestroyed", [](World& world, Probe&, Probe& other, RoutineId) { world.destroy(other); }, true},
        StopCase{"UnknownIdStopped", [](World&, Probe& p, Probe&, RoutineId id) { p.stop_routine(id + 100); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Performs the given action from inside the running coroutine and then waits once more. If the
// stop works, "still running" is not written, although the statements up to that wait may still
// run.
Routine acts_on_itself(Journal* journal, std::function<void()> act) {
  co_await next_frame();
  journal->add("acting");
  act();
  co_await next_frame();
  journal->add("still running");
}

struct SelfStopCase {
  const char* name;
  std::function<void(World& world, Probe& p, RoutineId id)> act;
};

class RoutineSelfStopTest : public ::testing::TestWithParam<SelfStopCase> {};

// The routine is stopped while its own body is on the call stack, so its frame must stay usable
// until it next suspends. Four frames leave time for a wrong second resumption to appear.
TEST_P(RoutineSelfStopTest, RoutineStoppedFromInsideDoesNotResumeAgain) {
  HeadlessWorld w;
  Probe& p = w.probe("p");
  RoutineId id = 0;
  // A second routine of the same component, to show what the stop reaches.
  p.start_routine(ticking(&w.journal(), &w.world()));
  // The lambda reads id by reference. The assignment happens only after start_routine returns, but
  // the action comes after the first next_frame, so by then id holds the real value. Without that
  // leading wait StopOwnId would pass 0.
  id = p.start_routine(acts_on_itself(&w.journal(), [&] { GetParam().act(w.world(), p, id); }));
  ASSERT_NE(id, 0u);
  w.frames(4);

  EXPECT_EQ(w.journal().count("acting"), 1u);
  EXPECT_FALSE(w.journal().contains("still running"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineSelfStopTest,
    ::testing::Values(
        SelfStopCase{"StopAllRoutines", [](World&, Probe& p, RoutineId) { p.stop_all_routines(); }},
        SelfStopCase{"StopOwnId", [](World&, Probe& p, RoutineId id) { p.stop_routine(id); }},
        SelfStopCase{"DeactivateOwnObject", [](World&, Probe& p, RoutineId) { p.object().set_active(false); }},
        SelfStopCase{"DestroyOwnObject", [](World& world, Probe& p, RoutineId) { world.destroy(p.object()); }},
        SelfStopCase{"DestroyOwnComponent", [](World& world, Probe& p, RoutineId) { world.destroy(p); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The stop comes from one routine and must also reach another one of the same component, which is
// not running at that moment.
TEST(RoutineTest, StopAllRoutinesFromInsideStopsTheSiblingRoutinesToo) {
  HeadlessWorld w;
  Probe& p = w.probe("p");
  p.start_routine(ticking(&w.journal(), &w.world()));
  p.start_routine(acts_on_itself(&w.journal(), [&] { p.stop_all_routines(); }));
  w.frames(4);
  // The ticking routine was resumed before the stopping one in frame 1, and never after.
  EXPECT_EQ(ticks(w.journal()), (Lines{"tick 1"}));
  EXPECT_EQ(w.world().running_routine_count(), 0u);
}

// Marks whether the body was entered at all and whether it got past its first wait, two things
// that the following tests check apart from each other.
Routine records_body(Journal* journal) {
  journal->add("body ran");
  co_await next_frame();
  journal->add("resumed");
}

// Being inactive through a parent counts the same as being inactive oneself. The refusal is total:
// id 0, no part of the body run, nothing counted, and one error that names the probe's own object
// even when its parent is the one switched off.
TEST(RoutineTest, RoutineOnAnInactiveObjectDoesNotRunAndIsLogged) {
  struct Case {
    const char* name;
    bool deactivate_parent;
  };
  for (const Case& c : {Case{"self inactive", false}, Case{"parent inactive", true}}) {
    HeadlessWorld w;
    Object& parent = w.world().create("Parent");
    Probe& p = w.probe("Hidden", &parent);
    (c.deactivate_parent ? parent : p.object()).set_active(false);

    EXPECT_EQ(p.start_routine(records_body(&w.journal())), 0u) << c.name;
    w.frames(2);
    EXPECT_FALSE(w.journal().contains("body ran")) << c.name;
    EXPECT_EQ(w.world().running_routine_count(), 0u) << c.name;
    EXPECT_EQ(w.errors(), Lines{"Coroutine couldn't be started because the game object 'Hidden' is inactive!"})
        << c.name;

    // Activating the object later does not bring the refused routine back.
    (c.deactivate_parent ? parent : p.object()).set_active(true);
    w.frames(2);
    EXPECT_FALSE(w.journal().contains("body ran")) << c.name;
  }
}

// The body's first line is in the journal before any frame has run, and the routine is counted
// while it waits. One frame later it resumes, finishes and leaves the count.
TEST(RoutineTest, RoutineRunsAtOnceUpToItsFirstWait) {
  HeadlessWorld w;
  Probe& p = w.probe("p");
  p.start_routine(records_body(&w.journal()));
  EXPECT_TRUE(w.journal().contains("body ran"));
  EXPECT_FALSE(w.journal().contains("resumed"));
  EXPECT_EQ(w.world().running_routine_count(), 1u);
  w.frames(1);
  EXPECT_TRUE(w.journal().contains("resumed"));
  EXPECT_EQ(w.world().running_routine_count(), 0u);
}

Routine fails_after_a_frame(Journal* journal) {
  co_await next_frame();
  journal->add("throwing");
  throw std::runtime_error("boom");
}

// The exception must not escape from the frame. The ticking routine is started second and still
// gets "tick 1" in the frame of the throw, so the failure doesn't cut short the resuming of the
// others.
TEST(RoutineTest, FailingRoutineIsLoggedAndStoppedWithoutStoppingOthers) {
  HeadlessWorld w;
  Probe& p = w.probe("p");
  p.start_routine(fails_after_a_frame(&w.journal()));
  p.start_routine(ticking(&w.journal(), &w.world()));
  w.frames(3);
  EXPECT_EQ(w.journal().count("throwing"), 1u);
  // The message combines the component's class name with the exception's what() text, and it
  // appears once because the failed routine isn't resumed again.
  EXPECT_EQ(w.errors(), Lines{"Routine of Probe failed: boom"});
  EXPECT_EQ(ticks(w.journal()), (Lines{"tick 1", "tick 2", "tick 3"}));
  EXPECT_EQ(w.world().running_routine_count(), 1u);
}

// Its destructor writes to the journal, which makes the destruction of a coroutine's local
// variables observable.
struct ReleaseGuard {
  Journal* journal;
  ~ReleaseGuard() { journal->add("released"); }
};

// The loop has no exit, so the guard can be released only when the suspended coroutine's frame is
// destroyed.
Routine holds_guard(Journal* journal) {
  ReleaseGuard guard{journal};
  for (;;) co_await next_frame();
}

// Dropping a routine from the list isn't enough: its frame has to be destroyed as well, or
// whatever its locals own would leak. The count of exactly one also rules out a double release.
TEST(RoutineTest, StoppedRoutineReleasesWhatItHolds) {
  HeadlessWorld w;
  Probe& p = w.probe("p");
  p.start_routine(holds_guard(&w.journal()));
  w.frames(2);
  EXPECT_FALSE(w.journal().contains("released"));

  w.world().destroy(p.object());
  // The frame gives the world the chance to carry out the destruction before the journal is
  // checked.
  w.frames(1);
  EXPECT_EQ(w.journal().count("released"), 1u);
}

}  // namespace
}  // namespace eng

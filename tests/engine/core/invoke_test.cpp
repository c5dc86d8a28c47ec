// Timed calls (Component::invoke): when they fire in game time, their order, what they survive
// (stopped routines, deactivation) and what cancels them (cancel_invokes, destruction).

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "support/world_test_support.h"

namespace eng {
namespace {

using test::HeadlessWorld;
using test::Probe;
using Lines = std::vector<std::string>;

struct DelayCase {
  float delay;
  float time_scale;
  int expected_frame;  // 0: never within 1000 frames
};

TEST(InvokeTest, FiresAfterItsGameTimeDelay) {
  for (const DelayCase& c : {DelayCase{1.0f, 1.0f, 60}, DelayCase{0.5f, 1.0f, 30}, DelayCase{1.0f, 0.5f, 120},
                             DelayCase{1.0f, 2.0f, 30}, DelayCase{0.0f, 1.0f, 1}, DelayCase{1.0f, 0.0f, 0}}) {
    HeadlessWorld w;
    Probe& p = w.probe("p");
    w.world().time().time_scale = c.time_scale;
    std::vector<std::uint64_t> fired_at;
    p.invoke([&] { fired_at.push_back(w.world().time().frame_count); }, c.delay);
    w.frames(1000);
    const std::vector<std::uint64_t> expected =
        c.expected_frame == 0 ? std::vector<std::uint64_t>{}
                              : std::vector<std::uint64_t>{static_cast<std::uint64_t>(c.expected_frame)};
    EXPECT_EQ(fired_at, expected) << "delay " << c.delay << " at time_scale " << c.time_scale;
  }
}

TEST(InvokeTest, DelayCountsFromTheMomentOfTheCall) {
  HeadlessWorld w;
  Probe& p = w.probe("p");
  std::uint64_t fired_at = 0;
  p.react = [&](Probe& self, std::string_view hook) {
    if (hook == "update" && self.time().frame_count == 10) {
      self.invoke([&] { fired_at = w.world().time().frame_count; }, 0.5f);
    }
  };
  w.frames(100);
  EXPECT_EQ(fired_at, 40u);
}

TEST(InvokeTest, DueCallsFireInOrderOfDueTimeThenOfCalling) {
  HeadlessWorld w;
  Probe& p = w.probe("p");
  Probe& q = w.probe("q");
  Lines fired;
  p.invoke([&] { fired.push_back("p late"); }, 0.5f);
  q.invoke([&] { fired.push_back("q first of two"); }, 0.25f);
  p.invoke([&] { fired.push_back("p second of two"); }, 0.25f);
  q.invoke([&] { fired.push_back("q early"); }, 0.1f);
  // One frame of a whole second: all four are due in it.
  w.world().time().time_scale = 60.0f;
  w.frames(1);
  EXPECT_EQ(fired, (Lines{"q early", "q first of two", "p second of two", "p late"}));
}

// Each case acts between frames on probe "p" (on object "o" under "holder"), which has a call due
// in half a second; "other" is a second probe on the same object with its own call.
struct SurvivalCase {
  const char* name;
  std::function<void(World& world, Probe& p, Probe& other)> act;
  bool p_fires;
  bool other_fires;
};

class InvokeSurvivalTest : public ::testing::TestWithParam<SurvivalCase> {};

TEST_P(InvokeSurvivalTest, CallFiresUnlessCancelled) {
  HeadlessWorld w;
  Object& holder = w.world().create("holder");
  Probe& p = w.probe("o", &holder);
  Probe& other = p.object().add_component<Probe>(w.journal(), "other");
  Lines fired;
  p.invoke([&] { fired.push_back("p"); }, 0.5f);
  other.invoke([&] { fired.push_back("other"); }, 0.5f);
  w.frames(5);

  GetParam().act(w.world(), p, other);
  w.frames(60);

  Lines expected;
  if (GetParam().p_fires) expected.push_back("p");
  if (GetParam().other_fires) expected.push_back("other");
  EXPECT_EQ(fired, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InvokeSurvivalTest,
    ::testing::Values(
        SurvivalCase{"Untouched", [](World&, Probe&, Probe&) {}, true, true},
        SurvivalCase{"StopAllRoutines", [](World&, Probe& p, Probe&) { p.stop_all_routines(); }, true, true},
        SurvivalCase{"ObjectDeactivated", [](World&, Probe& p, Probe&) { p.object().set_active(false); }, true, true},
        SurvivalCase{"ParentDeactivated", [](World&, Probe& p, Probe&) { p.object().parent()->set_active(false); },
                     true, true},
        SurvivalCase{"ComponentDisabled", [](World&, Probe& p, Probe&) { p.set_enabled(false); }, true, true},
        SurvivalCase{"CancelInvokes", [](World&, Probe& p, Probe&) { p.cancel_invokes(); }, false, true},
        SurvivalCase{"ComponentDestroyed", [](World& world, Probe& p, Probe&) { world.destroy(p); }, false, true},
        SurvivalCase{"ObjectDestroyed", [](World& world, Probe& p, Probe&) { world.destroy(p.object()); }, false,
                     false},
        SurvivalCase{"ParentDestroyed", [](World& world, Probe& p, Probe&) { world.destroy(*p.object().parent()); },
                     false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InvokeTest, CallDueInTheFrameItsOwnerIsDestroyedDoesNotFire) {
  HeadlessWorld w;
  Probe& p = w.probe("p");
  Probe& killer = w.probe("killer");
  bool fired = false;
  p.invoke([&] { fired = true; }, 0.5f);
  // The call is due in frame 30; its owner is destroyed earlier in that same frame.
  killer.react = [&](Probe& self, std::string_view hook) {
    if (hook == "update" && self.time().frame_count == 30) self.world().destroy(p.object());
  };
  w.frames(40);
  EXPECT_FALSE(fired);
}

TEST(InvokeTest, CallThatSchedulesItselfWithNoDelayFiresOncePerFrame) {
  HeadlessWorld w;
  Probe& p = w.probe("p");
  std::vector<std::uint64_t> fired_at;
  // Gives up after 100 calls so a faulty scheduler ends the test instead of hanging it.
  std::function<void()> again = [&] {
    fired_at.push_back(w.world().time().frame_count);
    if (fired_at.size() < 100) p.invoke(again, 0.0f);
  };
  p.invoke(again, 0.0f);
  w.frames(3);
  EXPECT_EQ(fired_at, (std::vector<std::uint64_t>{1, 2, 3}));
}

TEST(InvokeTest, CallsCanBeMadeAgainAfterCancelling) {
  HeadlessWorld w;
  Probe& p = w.probe("p");
  int fired = 0;
  p.invoke([&] { ++fired; }, 0.2f);
  p.cancel_invokes();
  p.invoke([&] { ++fired; }, 0.2f);
  w.frames(30);
  EXPECT_EQ(fired, 1);
}

}  // namespace
}  // namespace eng

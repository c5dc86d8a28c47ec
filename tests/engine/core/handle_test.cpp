// Handles to objects and components: they keep reading their target for the rest of the frame it
// was destroyed in, read empty from the end of that frame on, and a routine that resumes after
// its target died sees an empty handle.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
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

// A parent object with a child carrying a probe.
struct Target {
  // These are plain pointers that do not notice a destruction, so they may be used only until the
  // end of the frame in which the target goes.
  Object* parent;
  Object* child;
  Probe* probe;
};

// Wrapping the handle in a bool function hides its type, so one test body can serve handles to
// objects, to components and to a component's base class.
struct HandleCase {
  const char* name;
  // Makes a handle and returns a check of whether it still reads its target.
  std::function<std::function<bool()>(const Target&)> watch;
  // May destroy the target itself or something that takes it along, such as its object or its
  // parent.
  std::function<void(World&, const Target&)> destroy;
};

class HandleEmptiesTest : public ::testing::TestWithParam<HandleCase> {};

TEST_P(HandleEmptiesTest, ReadsTheTargetUntilTheEndOfTheFrameItWasDestroyedIn) {
  HeadlessWorld w;
  Object& parent = w.world().create("parent");
  Probe& probe = w.probe("child", &parent);
  const Target target{&parent, &probe.object(), &probe};
  // The handle is made here, before the first frame, and the same one is read at every later
  // point.
  const std::function<bool()> is_set = GetParam().watch(target);

  Lines seen;
  Probe& killer = w.probe("killer");
  killer.react = [&](Probe& self, std::string_view hook) {
    // The hooks run in each frame, but only frame 2, where the destruction happens, is sampled.
    if (self.time().frame_count != 2) return;
    if (hook == "update") {
      GetParam().destroy(w.world(), target);
      seen.push_back(is_set() ? "set after destroy" : "empty after destroy");
    }
    if (hook == "late_update") seen.push_back(is_set() ? "set in late update" : "empty in late update");
  };
  // Drawing comes after late update and before objects are removed, so this is the last sample at
  // which the handle must still be set.
  w.world().set_draw_hook([&](World& world) {
    if (world.time().frame_count == 2) seen.push_back(is_set() ? "set while drawing" : "empty while drawing");
  });

  w.frames(1);
  // Without this, a handle that was never set would also read empty at the end.
  ASSERT_TRUE(is_set());
  w.frames(1);
  seen.push_back(is_set() ? "set after the frame" : "empty after the frame");

  EXPECT_EQ(seen, (Lines{"set after destroy", "set in late update", "set while drawing", "empty after the frame"}));
}

// Each closure holds its handle by value, so the handle outlives the call that made it. The last
// case converts a Handle<Probe> to a Handle<Component>, and the converted handle has to empty as
// well.
INSTANTIATE_TEST_SUITE_P(
    Cases, HandleEmptiesTest,
    ::testing::Values(
        HandleCase{"ObjectDestroyed",
                   [](const Target& t) { return [h = Handle<Object>(t.child)] { return static_cast<bool>(h); }; },
                   [](World& world, const Target& t) { world.destroy(*t.child); }},
        HandleCase{"ParentOfTheObjectDestroyed",
                   [](const Target& t) { return [h = Handle<Object>(t.child)] { return static_cast<bool>(h); }; },
                   [](World& world, const Target& t) { world.destroy(*t.parent); }},
        HandleCase{"ObjectOfTheComponentDestroyed",
                   [](const Target& t) { return [h = Handle<Probe>(t.probe)] { return h.get() != nullptr; }; },
                   [](World& world, const Target& t) { world.destroy(*t.child); }},
        HandleCase{"ComponentDestroyedAlone",
                   [](const Target& t) { return [h = Handle<Probe>(t.probe)] { return h.get() != nullptr; }; },
                   [](World& world, const Target& t) { world.destroy(*t.probe); }},
        HandleCase{
            "BaseClassHandleOfTheComponent",
            [](const Target& t) { return [h = Handle<Component>(Handle<Probe>(t.probe))] { return h != nullptr; }; },
            [](World& world, const Target& t) { world.destroy(*t.probe); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HandleTest, DestroyingOneTargetLeavesHandlesToOthersSet) {
  HeadlessWorld w;
  Object& parent = w.world().create("parent");
  Object& child = parent.add_child("child");
  Object& sibling = parent.add_child("sibling");
  Probe& probe = child.add_component<Probe>(w.journal(), "a");
  Probe& kept = child.add_component<Probe>(w.journal(), "b");
  const Handle<Object> to_parent(parent), to_child(child), to_sibling(sibling);
  const Handle<Probe> to_probe(probe), to_kept(kept);

  // One object and one component go, each with a close neighbour that stays: the sibling's parent
  // and the other probe on the same child. Emptying must follow the exact target and not its
  // surroundings.
  w.world().destroy(sibling);
  w.world().destroy(probe);
  w.frames(1);

  EXPECT_EQ(to_sibling.get(), nullptr);
  EXPECT_EQ(to_probe.get(), nullptr);
  EXPECT_EQ(to_parent.get(), &parent);
  EXPECT_EQ(to_child.get(), &child);
  EXPECT_EQ(to_kept.get(), &kept);
}

// The handle is taken by value because a coroutine copies such parameters into its own state,
// where they survive the wait. A reference could dangle by the time the routine resumes.
Routine looks_at_target_later(Handle<Object> target, float wait_seconds, Journal* journal) {
  journal->add(target ? "set before the wait" : "empty before the wait");
  co_await seconds(wait_seconds);
  // The target has to be looked up again after the wait. A set handle is not enough to call it
  // alive, since an object destroyed earlier in the same frame is still readable, so
  // is_destroyed() separates the two.
  if (Object* alive = target.get()) {
    journal->add(alive->is_destroyed() ? "set but destroyed after the wait" : "set after the wait");
  } else {
    journal->add("empty after the wait");
  }
}

TEST(HandleTest, RoutineResumingAfterItsTargetDiedSeesAnEmptyHandle) {
  HeadlessWorld w;
  Probe& watcher = w.probe("watcher");
  Object& target = w.world().create("target");
  watcher.start_routine(looks_at_target_later(Handle<Object>(target), 1.0f, &w.journal()));
  // The wait of one second lasts about 60 frames. The target is destroyed after 10 and removed at
  // the end of the 11th, long before the routine resumes within the 70 frames run in all.
  w.frames(10);
  w.world().destroy(target);
  w.frames(60);

  EXPECT_TRUE(w.journal().contains("set before the wait"));
  EXPECT_TRUE(w.journal().contains("empty after the wait"));
}

TEST(HandleTest, RoutineResumingInTheFrameOfTheDestructionStillSeesItsTarget) {
  HeadlessWorld w;
  Probe& watcher = w.probe("watcher");
  Object& target = w.world().create("target");
  watcher.start_routine(looks_at_target_later(Handle<Object>(target), 0.5f, &w.journal()));
  // The wait ends in frame 30; the target is destroyed during that frame's update.
  watcher.react = [&](Probe& self, std::string_view hook) {
    // Update runs before due routines, so when the routine resumes later in frame 30 the target is
    // already marked destroyed but not yet removed.
    if (hook == "update" && self.time().frame_count == 30) self.world().destroy(target);
  };
  w.frames(31);

  // Only this text proves the overlap; a resume one frame earlier or later would have written one
  // of the other two.
  EXPECT_TRUE(w.journal().contains("set but destroyed after the wait"));
  EXPECT_EQ(w.world().find("target"), nullptr);
}

}  // namespace
}  // namespace eng

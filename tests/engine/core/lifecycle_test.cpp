// The order of a component's hooks: awake, on_enable, start before the first update, update,
// late_update, on_disable, on_destroy; builders filling fields before anything wakes; inactive
// objects waking on first activation; enable and disable on every change; start only once; and the
// application quit notification.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "support/world_test_support.h"

namespace eng {
namespace {

using test::HeadlessWorld;
using test::hooks_only;
using test::Probe;
using Lines = std::vector<std::string>;

// Drives probes in a headless world and compares the journal that their hooks write with the exact
// lines expected. The journal also gets a "frame N" line for each frame, which shows whether a
// hook ran at once, between frames, or waited for a frame phase. Tests that set up state first
// empty the journal with take(), so that a later comparison sees only what followed. hooks_only
// leaves out the extra "saw value" line that a probe writes when it wakes.
TEST(LifecycleTest, OneComponentGoesThroughEveryHookInOrder) {
  HeadlessWorld w;
  Probe& a = w.probe("a");
  w.frames(1);
  // Set after frame 1, so the probe lives through one whole frame and asks for its destruction in
  // the late_update of frame 2.
  a.react = [&](Probe& self, std::string_view hook) {
    if (hook == "late_update") self.world().destroy(self.object());
  };
  // Runs frames 2 and 3. The third shows that a destroyed probe gets no more hooks: its "frame 3"
  // line stands alone.
  w.frames(2);

  EXPECT_EQ(hooks_only(w.journal().lines()),
            (Lines{"a.awake", "a.on_enable",                                                //
                   "frame 1", "a.start", "a.update", "a.late_update",                       //
                   "frame 2", "a.update", "a.late_update", "a.on_disable", "a.on_destroy",  //
                   "frame 3"}));
}

TEST(LifecycleTest, StartRunsInTheStartPhaseOfTheFrameAfterCreation) {
  HeadlessWorld w;
  Probe& a = w.probe("a");
  a.react = [&](Probe&, std::string_view hook) {
    // The frame check keeps a from creating another b in frame 2, which this test runs as well.
    if (hook == "update" && w.world().time().frame_count == 1) w.probe("b");
  };
  w.frames(2);

  // b is created during a's first update: it wakes at once but neither updates nor late-updates
  // before it has started, and its start comes before every update of the next frame.
  EXPECT_EQ(hooks_only(w.journal().lines()),
            (Lines{"a.awake", "a.on_enable",                                                     //
                   "frame 1", "a.start", "a.update", "b.awake", "b.on_enable", "a.late_update",  //
                   "frame 2", "b.start", "a.update", "b.update", "a.late_update", "b.late_update"}));
}

TEST(LifecycleTest, BuilderFillsFieldsBeforeAnyComponentWakes) {
  HeadlessWorld w;
  auto& journal = w.journal();
  w.world().templates().add("Panels/Pair", [&](World& world) -> Object& {
    Object& root = world.create("Pair");
    Probe& first = root.add_component<Probe>(journal, "first");
    Probe& second = root.add_child("Child").add_component<Probe>(journal, "second");
    // Filled after both exist: neither may have woken yet.
    first.value = 7;
    second.value = 9;
    // Marks the end of the builder in the journal, so any hook that ran too early would show up
    // before this line.
    journal.add("builder returns");
    return root;
  });

  ASSERT_NE(w.world().instantiate("Panels/Pair"), nullptr);

  // Each component is woken and enabled before the next one wakes, the root's before the child's.
  // The values 7 and 9 seen in awake prove that the fields were filled by then.
  EXPECT_EQ(journal.lines(), (Lines{"builder returns",  //
                                    "first.awake", "first.awake saw value 7", "first.on_enable", "second.awake",
                                    "second.awake saw value 9", "second.on_enable"}));
}

TEST(LifecycleTest, BuildDisabledComponentWakesWithoutEnableOrStart) {
  HeadlessWorld w;
  Probe* probe = nullptr;
  w.world().build([&](World& world) -> Object& {
    Object& root = world.create("Root");
    probe = &root.add_component<Probe>(w.journal(), "p");
    // Disabled while still in the builder, before it wakes, so on_enable has not run yet and must
    // not run when the builder returns.
    probe->set_enabled(false);
    return root;
  });
  w.frames(2);
  // A disabled component on an active object still wakes, but two frames pass without start or
  // update.
  EXPECT_EQ(hooks_only(w.journal().take()), (Lines{"p.awake", "frame 1", "frame 2"}));

  probe->set_enabled(true);
  w.frames(1);
  // on_enable comes before "frame 3" because set_enabled runs it at once, while start waits for
  // the next frame and comes before the first update.
  EXPECT_EQ(w.journal().take(), (Lines{"p.on_enable", "frame 3", "p.start", "p.update", "p.late_update"}));
}

TEST(LifecycleTest, ComponentsOfAnInactiveObjectWakeOnFirstActivation) {
  HeadlessWorld w;
  Object& parent = w.world().create("Parent");
  // Switched off before any component is added; on an active object the probe would wake as soon
  // as it was added.
  parent.set_active(false);
  parent.add_component<Probe>(w.journal(), "own");
  // The child is not switched off itself; its inactive parent alone keeps its probe from waking.
  w.probe("child", &parent);
  w.frames(3);
  // Not even awake has run, unlike for a disabled component on an active object.
  EXPECT_EQ(w.journal().take(), (Lines{"frame 1", "frame 2", "frame 3"}));

  parent.set_active(true);
  // Activation wakes and enables within the call, before any frame, and finishes the parent's
  // component before the child's.
  EXPECT_EQ(hooks_only(w.journal().take()), (Lines{"own.awake", "own.on_enable", "child.awake", "child.on_enable"}));
  w.frames(1);
  // Phases run across all components: both starts, then both updates, then both late_updates.
  EXPECT_EQ(w.journal().take(), (Lines{"frame 4", "own.start", "child.start", "own.update", "child.update",
                                       "own.late_update", "child.late_update"}));

  // Later activations only enable again; nothing wakes or starts twice.
  parent.set_active(false);
  parent.set_active(true);
  w.frames(1);
  // Both changes show before "frame 5" although no frame ran between them, and no start follows,
  // since both probes started in frame 4.
  EXPECT_EQ(w.journal().take(),
            (Lines{"own.on_disable", "child.on_disable", "own.on_enable", "child.on_enable", "frame 5", "own.update",
                   "child.update", "own.late_update", "child.late_update"}));
}

TEST(LifecycleTest, TemplateBuiltInactiveWakesWhenActivated) {
  HeadlessWorld w;
  w.world().templates().add("Menus/Hidden", [&](World& world) -> Object& {
    Object& root = world.create("Hidden");
    root.add_component<Probe>(w.journal(), "p");
    // Switched off before the builder returns, so instantiating the template wakes nothing.
    root.set_active(false);
    return root;
  });
  Object* hidden = w.world().instantiate("Menus/Hidden");
  // Stops the test on null, because the pointer is dereferenced below.
  ASSERT_NE(hidden, nullptr);
  w.frames(1);
  EXPECT_EQ(w.journal().take(), (Lines{"frame 1"}));

  hidden->set_active(true);
  w.frames(1);
  EXPECT_EQ(hooks_only(w.journal().take()),
            (Lines{"p.awake", "p.on_enable", "frame 2", "p.start", "p.update", "p.late_update"}));
}

// Each case starts from an object "o" (with probe "o") that has woken and started, and a second
// top-level object "other" without components, then applies the steps.
struct ActivationCase {
  // Also becomes the last part of the test's name, so it must be unique and hold only letters,
  // digits or underscores.
  const char* name;
  std::function<void(Object& o, Probe& p, Object& other)> steps;
  // Only the lines written by the steps themselves, since the journal is emptied just before them.
  Lines expected;
};

class ActivationChangeTest : public ::testing::TestWithParam<ActivationCase> {};

TEST_P(ActivationChangeTest, EnableAndDisableFollowEachChange) {
  HeadlessWorld w;
  Object& holder = w.world().create("holder");
  // Placed under a holder so that the cases can switch o's parent on and off.
  Probe& p = w.probe("o", &holder);
  Object& other = w.world().create("other");
  // Lets the probe start, so that no start is still pending when the steps run.
  w.frames(1);
  // Throws away the lines from creation and from frame 1.
  w.journal().take();

  GetParam().steps(p.object(), p, other);
  // No frame runs after the steps, so every expected hook must have run inside the call that
  // caused it.
  EXPECT_EQ(w.journal().lines(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ActivationChangeTest,
                         ::testing::Values(ActivationCase{"DeactivateAndActivate",
                                                          [](Object& o, Probe&, Object&) {
                                                            o.set_active(false);
                                                            o.set_active(true);
                                                          },
                                                          {"o.on_disable", "o.on_enable"}},
                                           ActivationCase{"RepeatedDeactivationIsOneChange",
                                                          [](Object& o, Probe&, Object&) {
                                                            // Only the first call in each direction changes
                                                            // anything; the second finds the object already in
                                                            // that state and writes nothing.
                                                            o.set_active(false);
                                                            o.set_active(false);
                                                            o.set_active(true);
                                                            o.set_active(true);
                                                          },
                                                          {"o.on_disable", "o.on_enable"}},
                                           ActivationCase{"ParentDeactivated",
                                                          [](Object& o, Probe&, Object&) {
                                                            o.parent()->set_active(false);
                                                            o.parent()->set_active(true);
                                                          },
                                                          {"o.on_disable", "o.on_enable"}},
                                           ActivationCase{"ParentToggledWhileSelfInactive",
                                                          [](Object& o, Probe&, Object&) {
                                                            // This alone disables the probe. While o is off by
                                                            // itself, switching the parent off and on leaves o
                                                            // inactive, so no further line appears.
                                                            o.set_active(false);
                                                            o.parent()->set_active(false);
                                                            o.parent()->set_active(true);
                                                          },
                                                          {"o.on_disable"}},
                                           ActivationCase{"SelfActivatedUnderInactiveParent",
                                                          [](Object& o, Probe&, Object&) {
                                                            // The parent's change disables the probe. Switching
                                                            // o off and on beneath it changes only o's own flag,
                                                            // and the probe ends still disabled.
                                                            o.parent()->set_active(false);
                                                            o.set_active(false);
                                                            o.set_active(true);
                                                          },
                                                          {"o.on_disable"}},
                                           ActivationCase{"ComponentDisabledAndEnabled",
                                                          [](Object&, Probe& p, Object&) {
                                                            p.set_enabled(false);
                                                            p.set_enabled(true);
                                                          },
                                                          {"o.on_disable", "o.on_enable"}},
                                           ActivationCase{"DisabledWhileInactiveStaysQuietOnActivation",
                                                          [](Object& o, Probe& p, Object&) {
                                                            // The object's change writes on_disable. Disabling
                                                            // the probe then changes nothing, reactivating the
                                                            // object finds it disabled, and only the last step
                                                            // brings on_enable.
                                                            o.set_active(false);
                                                            p.set_enabled(false);
                                                            o.set_active(true);
                                                            p.set_enabled(true);
                                                          },
                                                          {"o.on_disable", "o.on_enable"}},
                                           ActivationCase{"MovedUnderAnInactiveParentAndBack",
                                                          [](Object& o, Probe&, Object& other) {
                                                            // Has no components, so this writes nothing; it only
                                                            // prepares an inactive parent.
                                                            other.set_active(false);
                                                            // The move alone makes o inactive, so on_disable
                                                            // runs without any set_active call on o.
                                                            o.set_parent(&other);
                                                            // Makes o a top-level object rather than returning
                                                            // it to its holder. With no inactive parent above,
                                                            // it is enabled again.
                                                            o.set_parent(nullptr);
                                                          },
                                                          {"o.on_disable", "o.on_enable"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LifecycleTest, StartRunsExactlyOnceWhateverTheActivationHistory) {
  HeadlessWorld w;
  Probe& p = w.probe("p");
  for (int i = 0; i < 3; ++i) {
    w.frames(1);
    p.object().set_active(false);
    w.frames(1);
    p.object().set_active(true);
    // Disabled straight after the reactivation, so the next frame runs with an active object but a
    // disabled component.
    p.set_enabled(false);
    w.frames(1);
    p.set_enabled(true);
  }
  w.frames(1);
  EXPECT_EQ(w.journal().count("p.start"), 1u);
  EXPECT_EQ(w.journal().count("p.awake"), 1u);
  // One enable at creation plus two in each of three rounds, by set_active(true) and
  // set_enabled(true): 1 + 3 * 2 = 7. The two disables per round give 3 * 2 = 6.
  EXPECT_EQ(w.journal().count("p.on_enable"), 7u);
  EXPECT_EQ(w.journal().count("p.on_disable"), 6u);
}

TEST(LifecycleTest, ObjectReactivatedInsideABuilderIsEnabledAgain) {
  // A scene builder that brings back a kept object hidden by the previous scene.
  HeadlessWorld w;
  Probe& kept = w.probe("kept");
  // Without this the scene load would destroy the object, and the builder would use a dangling
  // reference.
  kept.object().keep_across_loads();
  kept.object().set_active(false);
  w.world().scenes().add("Menu", [&](World& world) {
    world.create("Menu").add_component<Probe>(w.journal(), "menu");
    kept.object().set_active(true);
  });
  // Drops the lines from waking, enabling and hiding the kept probe, which happened before the
  // load.
  w.journal().take();

  w.world().load_scene_now(0);

  // The menu was created first, yet it wakes only after the kept probe is enabled. The kept probe
  // had woken before the load, so it gets on_enable without a second awake.
  EXPECT_EQ(hooks_only(w.journal().lines()), (Lines{"kept.on_enable", "menu.awake", "menu.on_enable"}));
  EXPECT_TRUE(kept.is_active_and_enabled());
}

TEST(LifecycleTest, QuitNotifiesActiveComponentsOnce) {
  HeadlessWorld w;
  w.probe("active");
  Probe& disabled = w.probe("disabled");
  disabled.set_enabled(false);
  Probe& hidden = w.probe("hidden");
  hidden.object().set_active(false);
  // Brings frame_count to 1, the value that must still stand at the end.
  w.frames(1);
  w.journal().take();

  w.world().request_quit();
  // The second request must not notify again: the journal below holds a single line.
  w.world().request_quit();
  // Neither the disabled component nor the one on an inactive object is told.
  EXPECT_EQ(w.journal().take(), (Lines{"active.application_quit"}));
  EXPECT_TRUE(w.world().quit_requested());

  // The loop helper runs no frame once quitting.
  w.world().run_frames(5, test::kFrameTime);
  // Still 1, so none of the five frames asked for has run.
  EXPECT_EQ(w.world().time().frame_count, 1u);
}

}  // namespace
}  // namespace eng

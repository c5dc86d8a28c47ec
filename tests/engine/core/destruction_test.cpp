// Destruction at the end of the frame: lookups skip the object at once, on_disable and on_destroy
// run after drawing, children go with their parent, a component destroyed alone leaves its object
// intact, destruction started from on_destroy still completes, and the world's teardown destroys
// everything.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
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
using test::hooks_only;
using test::Journal;
using test::Probe;
using Lines = std::vector<std::string>;

// It has no hooks and only gives the doomed object something that a lookup by type and a lookup by
// script name could find.
class Marker : public Script<Marker> {
 public:
  static constexpr std::string_view kClassName = "Marker";
};

TEST(DestructionTest, LookupsSkipTheObjectAtOnceWhileItLivesToTheEndOfTheFrame) {
  HeadlessWorld w;
  World& world = w.world();
  Object& doomed = world.create("Doomed");
  doomed.set_tag("Enemy");
  doomed.add_component<Marker>();
  Object& child = doomed.add_child("DoomedChild");
  child.set_tag("Enemy");
  w.frames(1);
  // Shows that the lookup works beforehand; otherwise the null results after the destruction would
  // prove nothing.
  ASSERT_EQ(world.find("Doomed"), &doomed);
  const std::size_t count_before = world.object_count();

  world.destroy(doomed);

  EXPECT_TRUE(doomed.is_destroyed());
  EXPECT_TRUE(child.is_destroyed());
  EXPECT_EQ(world.find("Doomed"), nullptr);
  EXPECT_EQ(world.find("DoomedChild"), nullptr);
  EXPECT_EQ(world.find_with_tag("Enemy"), nullptr);
  EXPECT_EQ(world.find_all_with_tag("Enemy"), std::vector<Object*>{});
  EXPECT_EQ(world.find_component<Marker>(), nullptr);
  EXPECT_EQ(world.find_script("Marker"), nullptr);
  EXPECT_EQ(world.object_count(), count_before) << "objects go at the end of the frame, not before";

  w.frames(1);
  // Two objects are gone, "Doomed" and the child that was never destroyed by name.
  EXPECT_EQ(world.object_count(), count_before - 2);
}

// The journal comes in as a pointer, which the coroutine keeps while it is suspended, so the
// journal has to outlive the routine.
Routine end_of_frame_mark(Journal* journal) {
  co_await end_of_frame();
  journal->add("end-of-frame routine");
}

TEST(DestructionTest, OnDestroyRunsAtTheEndOfTheFrameAfterDrawing) {
  HeadlessWorld w;
  w.world().set_draw_hook([&](World&) { w.journal().add("draw"); });
  Probe& victim = w.probe("victim");
  Probe& killer = w.probe("killer");
  killer.react = [&](Probe& self, std::string_view hook) {
    // The first frame's lines are thrown away below, so the destruction waits for frame 2. Frame 3
    // then runs only to put a "frame 3" line after it.
    if (hook == "update" && self.time().frame_count == 2) {
      self.world().destroy(victim.object());
      self.start_routine(end_of_frame_mark(&w.journal()));
    }
  };
  w.frames(1);
  w.journal().take();
  w.frames(2);

  const Lines lines = w.journal().lines();
  // Gives the index of a line's first occurrence, or lines.size() if it is absent. In the chain
  // below, an absent line fails where it stands on the left, since nothing is greater than that
  // size.
  const auto at = [&](const char* line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
  EXPECT_LT(at("killer.late_update"), at("draw"));
  EXPECT_LT(at("draw"), at("end-of-frame routine"));
  EXPECT_LT(at("end-of-frame routine"), at("victim.on_disable"));
  EXPECT_EQ(at("victim.on_disable") + 1, at("victim.on_destroy"));
  EXPECT_LT(at("victim.on_destroy"), at("frame 3"));
  EXPECT_EQ(w.journal().count("victim.on_destroy"), 1u);
}

TEST(DestructionTest, ChildrenGoWithTheirParent) {
  HeadlessWorld w;
  Probe& parent = w.probe("parent");
  Probe& child = w.probe("child", &parent.object());
  Probe& grandchild = w.probe("grandchild", &child.object());
  // The probe was added while its object was active, so it has already woken, and this call
  // disables it. Its on_disable is therefore spent before the journal is emptied, and only
  // on_destroy is left for the destruction.
  grandchild.object().set_active(false);
  Object& bystander = w.world().create("bystander");
  const Handle<Object> to_child(child.object()), to_grandchild(grandchild.object());
  w.frames(1);
  w.journal().take();
  const std::size_t count_before = w.world().object_count();

  w.world().destroy(parent.object());
  w.frames(1);

  // The hooks run in two passes over the whole tree, parent before child in each: first the
  // on_disable calls, then the on_destroy calls. No object is torn down while a relative still
  // waits to be disabled.
  EXPECT_EQ(hooks_only(w.journal().lines()), (Lines{"frame 2", "parent.on_disable", "child.on_disable",
                                                    "parent.on_destroy", "child.on_destroy", "grandchild.on_destroy"}));
  EXPECT_EQ(to_child.get(), nullptr);
  EXPECT_EQ(to_grandchild.get(), nullptr);
  // Four objects exist before the destruction; parent, child and grandchild go, which leaves the
  // bystander as the only root.
  EXPECT_EQ(w.world().object_count(), count_before - 3);
  EXPECT_EQ(w.world().roots(), std::vector<Object*>{&bystander});
}

TEST(DestructionTest, ChildDestroyedAloneLeavesItsParent) {
  HeadlessWorld w;
  Object& parent = w.world().create("parent");
  Object& doomed = parent.add_child("doomed");
  Object& sibling = parent.add_child("sibling");
  // No frame has run yet, so this also covers an object destroyed before its first frame.
  w.world().destroy(doomed);
  w.frames(1);
  EXPECT_EQ(parent.children(), std::vector<Object*>{&sibling});
  EXPECT_EQ(parent.child("doomed"), nullptr);
  EXPECT_EQ(w.world().find("parent"), &parent);
}

TEST(DestructionTest, ComponentDestroyedAloneLeavesItsObjectIntact) {
  HeadlessWorld w;
  Object& object = w.world().create("holder");
  Probe& doomed = object.add_component<Probe>(w.journal(), "doomed");
  Probe& kept = object.add_component<Probe>(w.journal(), "kept");
  w.frames(1);
  w.journal().take();

  // Destroyed between frames, the component gets no update in frame 2, but its on_disable and
  // on_destroy still wait for the end of that frame.
  w.world().destroy(doomed);
  EXPECT_TRUE(doomed.is_destroyed());
  // Both probes have the same type and the doomed one was added first, so the lookup has to pass
  // over it to reach the second.
  EXPECT_EQ(object.get_component<Probe>(), &kept) << "a destroyed component is no longer found";
  w.frames(2);

  EXPECT_EQ(w.journal().lines(), (Lines{"frame 2", "kept.update", "kept.late_update", "doomed.on_disable",
                                        "doomed.on_destroy", "frame 3", "kept.update", "kept.late_update"}));
  EXPECT_EQ(object.components().size(), 1u);
  EXPECT_EQ(w.world().find("holder"), &object);
  EXPECT_FALSE(object.is_destroyed());
  EXPECT_TRUE(kept.is_active_and_enabled());
}

TEST(DestructionTest, DestroyingTwiceDestroysOnce) {
  HeadlessWorld w;
  Probe& p = w.probe("p");
  // The component is requested first by itself, then twice more through its object. The
  // overlapping requests must merge into one on_disable and one on_destroy.
  w.world().destroy(p);
  w.world().destroy(p.object());
  w.world().destroy(p.object());
  w.frames(1);
  EXPECT_EQ(w.journal().count("p.on_destroy"), 1u);
  EXPECT_EQ(w.journal().count("p.on_disable"), 1u);
  EXPECT_EQ(w.world().object_count(), 0u);
}

TEST(DestructionTest, ComponentThatNeverWokeGetsNoHooks) {
  HeadlessWorld w;
  Object& hidden = w.world().create("hidden");
  // Must come before add_component. On an active object the probe would wake at once and then be
  // owed an on_destroy, as the hidden object in the teardown test is.
  hidden.set_active(false);
  hidden.add_component<Probe>(w.journal(), "p");
  w.world().destroy(hidden);
  w.frames(1);
  // The journal was never emptied, so this also shows that no awake or on_enable ran.
  EXPECT_EQ(w.journal().lines(), (Lines{"frame 1"}));
  EXPECT_EQ(w.world().object_count(), 0u);
}

TEST(DestructionTest, DeactivatedComponentIsNotDisabledTwiceWhenDestroyed) {
  HeadlessWorld w;
  Probe& p = w.probe("p");
  w.frames(1);
  p.object().set_active(false);
  w.world().destroy(p.object());
  w.frames(1);
  // Counts over the whole run: the single on_disable comes from the deactivation, and the
  // destruction adds only on_destroy.
  EXPECT_EQ(w.journal().count("p.on_disable"), 1u);
  EXPECT_EQ(w.journal().count("p.on_destroy"), 1u);
}

// on_destroy is where scripts tidy up what belongs with them: an overlay, a marker, a sibling
// component. What they destroy there still goes in the same end of frame, each thing once.
struct CascadeCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  // Runs together with the destruction of "first", before the frame ends.
  std::function<void(World& world, Object& partner, Probe& partner_probe)> before;
  // Runs in first's on_destroy.
  std::function<void(World& world, Object& partner, Probe& partner_probe)> in_on_destroy;
  // Leaves out the "frame 2" line, which the test puts in front.
  Lines expected;
  // Tells only about the partner's object; its probe is gone by the end of the frame in each case.
  bool partner_object_survives;
};

class DestructionCascadeTest : public ::testing::TestWithParam<CascadeCase> {};

TEST_P(DestructionCascadeTest, DestructionFromOnDestroyCompletesInTheSameFrame) {
  HeadlessWorld w;
  Probe& first = w.probe("first");
  Probe& partner = w.probe("partner");
  Object& partner_child = w.world().create("partner child", &partner.object());
  Probe& partner_child_probe = partner_child.add_component<Probe>(w.journal(), "partner child");
  // Silences the per-frame hooks so that the journal can be compared whole, with just the frame
  // line and the destruction hooks in it.
  for (Probe* p : {&first, &partner, &partner_child_probe}) p->quiet.insert({"update", "late_update"});
  const Handle<Object> to_partner(partner.object());
  const Handle<Probe> to_partner_probe(partner);
  first.react = [&](Probe& self, std::string_view hook) {
    if (hook == "on_destroy") GetParam().in_on_destroy(self.world(), partner.object(), partner);
  };
  w.frames(1);
  w.journal().take();

  // Has to precede the destruction of "first": the hooks follow the order of the requests, which
  // is why the last case expects partner.on_disable ahead of first.on_disable.
  GetParam().before(w.world(), partner.object(), partner);
  w.world().destroy(first.object());
  w.frames(1);

  Lines expected{"frame 2"};
  expected.insert(expected.end(), GetParam().expected.begin(), GetParam().expected.end());
  EXPECT_EQ(w.journal().lines(), expected);
  EXPECT_EQ(to_partner_probe.get(), nullptr);
  EXPECT_EQ(static_cast<bool>(to_partner), GetParam().partner_object_survives);

  // Nothing is left pending for the next frame.
  w.journal().take();
  w.frames(1);
  // "on_d" is the shared start of on_disable and on_destroy, so one search catches either hook
  // arriving a frame late.
  for (const std::string& line : w.journal().lines()) {
    EXPECT_EQ(line.find("on_d"), std::string::npos) << line;
  }
}

// The test calls "before" unconditionally, and calling an empty std::function throws, so cases
// without a preparation pass this instead.
const auto kNothing = [](World&, Object&, Probe&) {};

// What on_destroy destroys gets a round of its own, with on_disable calls and then on_destroy
// calls, after the round in progress. In the last case the partner probe already had both hooks in
// the first round, so when its object follows, only the partner child's hooks are added.
INSTANTIATE_TEST_SUITE_P(
    Cases, DestructionCascadeTest,
    ::testing::Values(CascadeCase{"AnotherObject",
                                  kNothing,
                                  [](World& world, Object& partner, Probe&) { world.destroy(partner); },
                                  {"first.on_disable", "first.on_destroy", "partner.on_disable",
                                   "partner child.on_disable", "partner.on_destroy", "partner child.on_destroy"},
                                  false},
                      CascadeCase{"AComponentOfAnotherObject",
                                  kNothing,
                                  [](World& world, Object&, Probe& partner) { world.destroy(partner); },
                                  {"first.on_disable", "first.on_destroy", "partner.on_disable", "partner.on_destroy"},
                                  true},
                      CascadeCase{"TheObjectOfAComponentAlreadyGoing",
                                  [](World& world, Object&, Probe& partner) { world.destroy(partner); },
                                  [](World& world, Object& partner, Probe&) { world.destroy(partner); },
                                  {"partner.on_disable", "first.on_disable", "partner.on_destroy", "first.on_destroy",
                                   "partner child.on_disable", "partner child.on_destroy"},
                                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DestructionTest, WorldTeardownDestroysEverythingIncludingKeptObjects) {
  auto w = std::make_unique<HeadlessWorld>();
  // The lines are read after the world is gone, so the probes write to a journal that lives
  // outside it.
  Journal journal;
  Object& kept = w->world().create("kept");
  kept.add_component<Probe>(journal, "kept");
  kept.keep_across_loads();
  w->world().create("plain").add_component<Probe>(journal, "plain");
  Object& hidden = w->world().create("hidden");
  hidden.add_component<Probe>(journal, "hidden");
  // Comes after add_component, so the probe has woken and is disabled here. That on_disable is
  // dropped with the first frame's lines, and the teardown owes it only on_destroy.
  hidden.set_active(false);
  w->frames(1);
  journal.take();

  // No frame runs after this, so the hooks must come from the world's own destruction.
  w.reset();

  // The same two passes as at the end of a frame, here across unrelated roots in the order they
  // were created.
  EXPECT_EQ(journal.lines(),
            (Lines{"kept.on_disable", "plain.on_disable", "kept.on_destroy", "plain.on_destroy", "hidden.on_destroy"}));
}

}  // namespace
}  // namespace eng

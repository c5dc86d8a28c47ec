// Scenes: loaded by name or build position at the end of the frame; objects kept across loads
// survive, everything else is destroyed; the new scene's builder fills fields before anything
// wakes, its starts run in the next frame, and level time starts again while game time goes on.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "support/world_test_support.h"

namespace eng {
namespace {

using test::HeadlessWorld;
using test::Probe;
using Lines = std::vector<std::string>;

// Probes that stay out of the journal every frame, so the scene change stands out.
Probe& add_quiet_probe(Object& object, HeadlessWorld& w, const std::string& label, int value = 0) {
  // The value is assigned after the component is added, so a probe built by a scene sees it in
  // awake only if waking waits until the builder is done. The journal line "saw value 2" depends
  // on this.
  Probe& p = object.add_component<Probe>(w.journal(), label);
  // Quiet hooks are left out of the journal but still reach react, which lets the load test act
  // from update without adding lines.
  p.quiet.insert({"update", "late_update"});
  p.value = value;
  return p;
}

// Registers two scenes whose builders create probes with distinct values. The order of the add
// calls sets the build positions: Main_Menu is 0 and Gameplay is 1.
class SceneTest : public ::testing::Test {
 protected:
  SceneTest() {
    world().scenes().add("Main_Menu", [this](World& wd) { add_quiet_probe(wd.create("Menu"), w, "menu", 1); });
    world().scenes().add("Gameplay", [this](World& wd) {
      Object& level = wd.create("Level");
      add_quiet_probe(level, w, "level", 2);
      add_quiet_probe(level.add_child("Spawner"), w, "spawner", 3);
    });
  }
  World& world() { return w.world(); }

  HeadlessWorld w;
};

// One way of asking for Gameplay. The returned bool says whether the request was accepted, not
// that the scene is loaded.
struct LoadCase {
  const char* name;
  std::function<bool(World&)> request;
};

class SceneLoadTest : public SceneTest, public ::testing::WithParamInterface<LoadCase> {};

// Follows a load requested from inside update of frame 6: the old scene stays alive through
// late_update, then goes, and the new one wakes before the frame is over. The kept manager both
// makes the request and observes it.
TEST_P(SceneLoadTest, LoadsAtTheEndOfTheFrameKeepingWhatIsKept) {
  world().load_scene_now(0);
  Object& manager = world().create("Manager");
  Probe& loader = add_quiet_probe(manager, w, "manager");
  manager.keep_across_loads();
  // A handle turns false once its object is destroyed, so it can be tested after the load, when a
  // plain pointer would dangle.
  const Handle<Object> to_menu(world().find("Menu"));
  ASSERT_TRUE(to_menu);
  w.frames(5);
  w.journal().take();

  Lines seen;
  loader.react = [&](Probe& self, std::string_view hook) {
    // Restricts the hook to one frame, so frame 7 doesn't request the scene a second time.
    if (self.time().frame_count != 6) return;
    if (hook == "update") {
      seen.push_back(GetParam().request(self.world()) ? "requested" : "refused");
      seen.push_back(self.world().scene_load_pending() ? "pending" : "not pending");
    }
    if (hook == "late_update") seen.push_back(self.world().find("Menu") ? "menu still there" : "menu gone");
  };
  const double game_time_before = world().time().game_time;
  w.frames(1);

  EXPECT_EQ(seen, (Lines{"requested", "pending", "menu still there"}));
  // The old scene's disable and destroy come before the first awake of the new scene. No start
  // appears yet; those lines belong to frame 7.
  EXPECT_EQ(w.journal().lines(), (Lines{"frame 6", "menu.on_disable", "menu.on_destroy",  //
                                        "level.awake", "level.awake saw value 2", "level.on_enable", "spawner.awake",
                                        "spawner.awake saw value 3", "spawner.on_enable"}));
  EXPECT_FALSE(to_menu);
  EXPECT_NE(world().find("Level"), nullptr);
  EXPECT_EQ(world().find("Manager"), &manager);
  EXPECT_EQ(world().scene_name(), "Gameplay");
  EXPECT_EQ(world().scene_index(), 1);
  EXPECT_FALSE(world().scene_load_pending());
  // Level time is zero after the load although the frame had already advanced the clocks, while
  // game time keeps that frame's step.
  EXPECT_EQ(world().time().level_time, 0.0);
  EXPECT_NEAR(world().time().game_time, game_time_before + test::kFrameTime, 1e-6);

  w.journal().take();
  w.frames(1);
  EXPECT_EQ(w.journal().lines(), (Lines{"frame 7", "level.start", "spawner.start"}));
  EXPECT_NEAR(world().time().level_time, test::kFrameTime, 1e-6);
  // Five frames before the load, the loading frame and one after it make seven steps of game time,
  // against a single step of level time.
  EXPECT_NEAR(world().time().game_time, 7 * test::kFrameTime, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneLoadTest,
                         ::testing::Values(LoadCase{"ByName", [](World& wd) { return wd.load_scene("Gameplay"); }},
                                           LoadCase{"ByBuildPosition", [](World& wd) { return wd.load_scene(1); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Survival depends on the tree an object belongs to, not on how it was made: scene builder, plain
// create and template instance all go. Adopted was not marked itself, but lives on because it was
// moved under a kept parent.
TEST_F(SceneTest, EverythingNotKeptIsDestroyedWhateverMadeIt) {
  world().templates().add("Props/Crate", [](World& wd) -> Object& { return wd.create("Crate"); });
  world().load_scene_now(0);
  Object& kept = world().create("Kept");
  Object& kept_child = kept.add_child("KeptChild");
  kept_child.keep_across_loads();  // keeps the whole tree it belongs to
  Object& adopted = world().create("Adopted");
  adopted.set_parent(&kept);
  world().create("Runtime");
  ASSERT_NE(world().instantiate("Props/Crate"), nullptr);

  ASSERT_TRUE(world().load_scene("Gameplay"));
  w.frames(1);

  std::vector<std::string> roots;
  for (Object* root : world().roots()) roots.push_back(root->name());
  EXPECT_EQ(roots, (Lines{"Kept", "Level"}));
  // The children keep their identity and order, so the same objects survive and aren't rebuilt.
  EXPECT_EQ(kept.children(), (std::vector<Object*>{&kept_child, &adopted}));
}

// Two loads pass over a kept object with a probe that isn't quiet. Awake, enable and start happen
// once in its life, and 2 + 2 + 2 frames give six updates, so no frame is skipped or doubled by a
// load.
TEST_F(SceneTest, KeptObjectsNeitherWakeNorStartAgain) {
  Object& manager = world().create("Manager");
  manager.add_component<Probe>(w.journal(), "manager");
  manager.keep_across_loads();
  world().load_scene_now(0);
  w.frames(2);
  ASSERT_TRUE(world().load_scene(1));
  w.frames(2);
  ASSERT_TRUE(world().load_scene("Main_Menu"));
  w.frames(2);

  EXPECT_EQ(w.journal().count("manager.awake"), 1u);
  EXPECT_EQ(w.journal().count("manager.on_enable"), 1u);
  EXPECT_EQ(w.journal().count("manager.start"), 1u);
  EXPECT_EQ(w.journal().count("manager.on_destroy"), 0u);
  EXPECT_EQ(w.journal().count("manager.update"), 6u);
}

// Asking for the scene that is already loaded is not ignored. The first Menu is destroyed and a
// second one built, hence two awakes but a single destroy.
TEST_F(SceneTest, ReloadingTheSameSceneBuildsItAfresh) {
  world().load_scene_now(0);
  const Handle<Object> first(world().find("Menu"));
  w.frames(1);
  ASSERT_TRUE(world().load_scene("Main_Menu"));
  w.frames(1);

  EXPECT_FALSE(first);
  EXPECT_NE(world().find("Menu"), nullptr);
  EXPECT_EQ(w.journal().count("menu.awake"), 2u);
  EXPECT_EQ(w.journal().count("menu.on_destroy"), 1u);
}

TEST_F(SceneTest, LoadNowBuildsTheSceneAtOnce) {
  // Lets level time grow past zero first, so that the reset below proves something.
  w.frames(3);
  world().load_scene_now(1);
  EXPECT_EQ(world().scene_name(), "Gameplay");
  EXPECT_EQ(world().scene_index(), 1);
  EXPECT_EQ(world().time().level_time, 0.0);
  EXPECT_NE(world().find("Spawner"), nullptr);
  // No frame runs after the call, so building, field values and awake are all complete when
  // load_scene_now returns.
  EXPECT_TRUE(w.journal().contains("spawner.awake saw value 3"));
}

// With two scenes the valid positions are 0 and 1, so 2 is the first one past the end and -1 lies
// before the start. Each refused request returns false and logs its own error, in the order of the
// calls.
TEST_F(SceneTest, UnknownSceneIsReportedAndNothingChanges) {
  world().load_scene_now(0);
  w.frames(1);

  EXPECT_FALSE(world().load_scene("Nowhere"));
  EXPECT_FALSE(world().load_scene(2));
  EXPECT_FALSE(world().load_scene(-1));
  EXPECT_FALSE(world().scene_load_pending());
  // Requests take effect at the end of a frame, so one has to run before it is certain that none
  // of the three was queued.
  w.frames(1);

  EXPECT_EQ(w.errors(),
            (Lines{"Scene 'Nowhere' couldn't be loaded because it has not been added to the build",
                   "Scene at build position 2 couldn't be loaded", "Scene at build position -1 couldn't be loaded"}));
  EXPECT_EQ(world().scene_name(), "Main_Menu");
  EXPECT_NE(world().find("Menu"), nullptr);
  EXPECT_EQ(w.journal().count("menu.on_destroy"), 0u);
}

}  // namespace
}  // namespace eng

// Templates: copies made by resource path and named with "(Clone)", each copy independent, fields
// filled by the builder before anything wakes (also when one template builds another), and an
// unknown path reported.

#include <gtest/gtest.h>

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

// The one template here gives its child probe a number that goes up at each build, so a copy can
// be told by its value: 1 for the first in a test, 2 for the second.
class TemplateTest : public ::testing::Test {
 protected:
  TemplateTest() {
    world().templates().add("Menus/PauseMenu", [this](World& wd) -> Object& {
      Object& root = wd.create("PauseMenu");
      // The value is set after the probe has been added, yet the tests expect awake to see it.
      // That holds only while waking is put off until the builder has returned.
      root.add_child("Resume").add_component<Probe>(w.journal(), "resume").value = ++built_;
      return root;
    });
  }
  World& world() { return w.world(); }

  HeadlessWorld w;
  int built_ = 0;
};

TEST_F(TemplateTest, CopyIsNamedAfterTheTemplateWithCloneAppended) {
  Object* copy = world().instantiate("Menus/PauseMenu");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "PauseMenu(Clone)");
  ASSERT_NE(copy->child("Resume"), nullptr) << "only the root is renamed";
  EXPECT_EQ(copy->parent(), nullptr);
  EXPECT_EQ(world().find("PauseMenu(Clone)"), copy);
  // With the copy as the only root, the child must hang under it and the fixture must not have
  // left a root of its own.
  EXPECT_EQ(world().roots(), std::vector<Object*>{copy});
  EXPECT_EQ(w.errors(), Lines{});
}

TEST_F(TemplateTest, EachCopyIsIndependent) {
  Object* first = world().instantiate("Menus/PauseMenu");
  Object* second = world().instantiate("Menus/PauseMenu");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(first, second);
  EXPECT_EQ(second->name(), "PauseMenu(Clone)");
  const Handle<Object> to_second(second);

  // Destroying is given one frame to take effect before the journal is read. A single on_destroy
  // then shows that the first copy's child went and the second's did not.
  world().destroy(*first);
  w.frames(1);

  EXPECT_TRUE(to_second);
  EXPECT_EQ(w.journal().count("resume.on_destroy"), 1u);
  EXPECT_TRUE(w.journal().contains("resume.awake saw value 1"));
  EXPECT_TRUE(w.journal().contains("resume.awake saw value 2"));
  EXPECT_EQ(second->child("Resume")->get_component<Probe>()->value, 2);
}

TEST_F(TemplateTest, CopyStartsInTheNextFrame) {
  w.frames(2);
  ASSERT_NE(world().instantiate("Menus/PauseMenu"), nullptr);
  // Waking and enabling happen inside instantiate, before another frame begins, while start waits
  // for the frame after. take() empties the journal, so the second list begins at frame 3.
  EXPECT_EQ(test::hooks_only(w.journal().take()), (Lines{"frame 1", "frame 2", "resume.awake", "resume.on_enable"}));
  w.frames(1);
  EXPECT_EQ(w.journal().take(), (Lines{"frame 3", "resume.start", "resume.update", "resume.late_update"}));
}

TEST_F(TemplateTest, UnknownPathIsLoggedAndGivesNull) {
  w.frames(1);
  const std::size_t count = world().object_count();
  EXPECT_EQ(world().instantiate("Menus/Missing"), nullptr);
  EXPECT_EQ(world().instantiate("menus/pausemenu"), nullptr) << "paths match exactly";
  EXPECT_EQ(w.errors(), (Lines{"No template at Menus/Missing", "No template at menus/pausemenu"}));
  EXPECT_EQ(world().object_count(), count);
}

TEST_F(TemplateTest, TemplateBuildingAnotherWakesEverythingAfterTheOuterBuilder) {
  world().templates().add("Menus/Shop", [this](World& wd) -> Object& {
    Object& shop = wd.create("Shop");
    shop.add_component<Probe>(w.journal(), "shop").value = 10;
    // This call runs while the outer builder is still at work, so it returns a named copy that has
    // not woken. The value 1 it was built with is replaced by 20 below.
    Object* pause = wd.instantiate("Menus/PauseMenu");
    pause->set_parent(&shop);
    // The inner copy has not woken yet, so this still reaches its awake.
    pause->child("Resume")->get_component<Probe>()->value = 20;
    w.journal().add("shop builder returns");
    return shop;
  });
  Object* shop = world().instantiate("Menus/Shop");
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->name(), "Shop(Clone)");
  EXPECT_NE(shop->find_descendant("Resume"), nullptr);
  EXPECT_EQ(w.journal().lines(),
            (Lines{"shop builder returns", "shop.awake", "shop.awake saw value 10", "shop.on_enable", "resume.awake",
                   "resume.awake saw value 20", "resume.on_enable"}));
}

// The copy is made halfway through a frame. The order is checked rather than the frame number, so
// start may come in that frame or the next, as long as it comes once and before the first update.
TEST_F(TemplateTest, CopyMadeInAStartStartsBeforeItsFirstUpdate) {
  Probe& spawner = w.probe("spawner");
  spawner.react = [&](Probe& self, std::string_view hook) {
    if (hook == "start") self.world().instantiate("Menus/PauseMenu");
  };
  w.frames(2);
  EXPECT_NE(world().find("PauseMenu(Clone)"), nullptr);
  EXPECT_EQ(w.journal().count("resume.start"), 1u);
  ASSERT_TRUE(w.journal().contains("resume.update"));
  EXPECT_LT(w.journal().index_of("resume.start"), w.journal().index_of("resume.update"));
}

}  // namespace
}  // namespace eng

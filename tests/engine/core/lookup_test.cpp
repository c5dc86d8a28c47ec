// Lookups across the world: by tag (the first active one, or all active ones), by name (active
// objects only), by component type and by script class name (active, enabled components only).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "support/world_test_support.h"

namespace eng {
namespace {

using test::HeadlessWorld;

// Checks which objects and components the world's lookups return, and in what order, as things are
// created, switched off, destroyed or carried across a scene load. The small scripts here differ
// in just what the lookups tell apart: class name, base class and an extra interface. Results are
// compared by address, so creation order matters in each test: where several match, the one
// created first is expected. Many tests repeat a lookup after a change, to catch an answer
// remembered from before it.
class Enemy : public Script<Enemy> {
 public:
  static constexpr std::string_view kClassName = "Enemy";
};

// Inherits from Enemy but reports its own class name, so lookups by type count it as an Enemy
// while lookups by name do not.
class Boss : public Enemy {
 public:
  std::string_view class_name() const override { return "Boss"; }
};

class Pickup : public Script<Pickup> {
 public:
  static constexpr std::string_view kClassName = "Pickup";
};

// An interface that is not a component: scripts that have it are found by it as well.
class Lootable {
 public:
  virtual ~Lootable() = default;
  virtual int value() const = 0;
};

// Lootable is a second base, so its part of the object can lie at another address than the
// component itself. Comparisons therefore cast to Lootable* first.
class Crate : public Script<Crate>, public Lootable {
 public:
  static constexpr std::string_view kClassName = "Crate";
  int value() const override { return 5; }
};

class LookupTest : public ::testing::Test {
 protected:
  World& world() { return w.world(); }
  // Creates an object that already has its tag; without a parent it is a top-level object.
  Object& tagged(const std::string& name, const std::string& tag, Object* parent = nullptr) {
    Object& o = world().create(name, parent);
    o.set_tag(tag);
    return o;
  }

  // GoogleTest builds a new fixture for each test, so every test starts with its own world.
  HeadlessWorld w;
};

TEST_F(LookupTest, TagLookupsSkipInactiveObjects) {
  Object& hidden = tagged("hidden", "Enemy");
  hidden.set_active(false);
  Object& hidden_parent = world().create("hidden parent");
  hidden_parent.set_active(false);
  // Active by itself, but its inactive parent must hide it from the lookup too.
  tagged("under hidden parent", "Enemy", &hidden_parent);
  Object& first = tagged("first", "Enemy");
  tagged("player", "Player");
  Object& nested = tagged("nested", "Enemy", &first);

  // Two objects with this tag were created earlier, but one is inactive and the other is under an
  // inactive parent.
  EXPECT_EQ(world().find_with_tag("Enemy"), &first);
  EXPECT_EQ(world().find_all_with_tag("Enemy"), (std::vector<Object*>{&first, &nested}));
  EXPECT_EQ(world().find_with_tag("enemy"), nullptr) << "tags match exactly";
  EXPECT_EQ(world().find_with_tag("Untagged"), nullptr);
  EXPECT_EQ(world().find_all_with_tag("Untagged"), std::vector<Object*>{});

  hidden.set_active(true);
  // Once active, it comes before first because it was created earlier.
  EXPECT_EQ(world().find_with_tag("Enemy"), &hidden);
  first.set_active(false);
  // Switching off first takes its child nested out of the list as well.
  EXPECT_EQ(world().find_all_with_tag("Enemy"), std::vector<Object*>{&hidden});
}

TEST_F(LookupTest, NameLookupFindsActiveObjectsAtAnyDepth) {
  // Created before the active Door, so a lookup that ignored activity would return this one.
  Object& inactive_door = world().create("Door");
  inactive_door.set_active(false);
  Object& room = world().create("Room");
  Object& door = room.add_child("Door");
  Object& handle = door.add_child("Handle");

  EXPECT_EQ(world().find("Door"), &door);
  EXPECT_EQ(world().find("Handle"), &handle);
  EXPECT_EQ(world().find("door"), nullptr);

  // Hides both objects below it, the handle two levels down, though neither was switched off
  // itself.
  room.set_active(false);
  EXPECT_EQ(world().find("Door"), nullptr);
  EXPECT_EQ(world().find("Handle"), nullptr);
}

TEST_F(LookupTest, ComponentLookupTakesTheFirstActiveEnabledOne) {
  Object& hidden = world().create("hidden");
  hidden.set_active(false);
  hidden.add_component<Enemy>();
  Enemy& disabled = world().create("disabled").add_component<Enemy>();
  disabled.set_enabled(false);
  Boss& boss = world().create("boss").add_component<Boss>();
  Enemy& grunt = world().create("grunt").add_component<Enemy>();
  world().create("pickup").add_component<Pickup>();

  // hidden and disabled were created earlier but are skipped, one for its inactive object and one
  // for its own flag.
  EXPECT_EQ(world().find_component<Enemy>(), &boss) << "derived classes count as their base";
  EXPECT_EQ(world().find_component<Boss>(), &boss);
  EXPECT_EQ(world().find_components<Enemy>(), (std::vector<Enemy*>{&boss, &grunt}));
  EXPECT_EQ(world().find_component<test::Probe>(), nullptr);

  disabled.set_enabled(true);
  // Takes its place by creation order, ahead of the boss, and not at the end for being enabled
  // last.
  EXPECT_EQ(world().find_component<Enemy>(), &disabled);
  boss.object().set_active(false);
  EXPECT_EQ(world().find_components<Boss>(), std::vector<Boss*>{});
}

// The lookups by type go through an index made at the first lookup; what is created or destroyed
// afterwards must show in it exactly as a fresh scan would show it.
TEST_F(LookupTest, ComponentLookupFollowsCreationAndDestructionAfterTheFirstLookup) {
  Enemy& first = world().create("first").add_component<Enemy>();
  EXPECT_EQ(world().find_components<Enemy>(), std::vector<Enemy*>{&first});
  // This and the next lookup find nothing on purpose: a remembered empty answer must not hide the
  // boss and the crate added below.
  EXPECT_EQ(world().find_component<Boss>(), nullptr);
  EXPECT_EQ(world().find_component<Lootable>(), nullptr);

  Boss& boss = world().create("boss").add_component<Boss>();
  Object& holder = world().create("holder");
  Crate& crate = holder.add_component<Crate>();
  Enemy& second = holder.add_component<Enemy>();
  EXPECT_EQ(world().find_components<Enemy>(), (std::vector<Enemy*>{&first, &boss, &second})) << "creation order";
  EXPECT_EQ(world().find_component<Boss>(), &boss);
  Lootable* loot = world().find_component<Lootable>();
  // An assertion that stops the test, because the pointer is dereferenced next.
  ASSERT_EQ(loot, static_cast<Lootable*>(&crate)) << "found through the interface, at the interface's address";
  EXPECT_EQ(loot->value(), 5);

  // Destroys only the component. No frame runs before the next check, so the lookup may not wait
  // for one.
  world().destroy(boss);
  EXPECT_EQ(world().find_component<Boss>(), nullptr) << "a destroyed component is skipped at once";
  // Takes the crate and the second enemy with it, which leaves first as the only Enemy.
  world().destroy(holder);
  world().run_frames(1, 1.0 / 60.0);
  EXPECT_EQ(world().find_components<Enemy>(), std::vector<Enemy*>{&first});
  EXPECT_EQ(world().find_component<Lootable>(), nullptr);

  // A freed component's address may be reused by a new one; only the new one is listed.
  Enemy& later = world().create("later").add_component<Enemy>();
  EXPECT_EQ(world().find_components<Enemy>(), (std::vector<Enemy*>{&first, &later}));
  EXPECT_EQ(world().find_components<Boss>(), std::vector<Boss*>{});
}

TEST_F(LookupTest, WalkingActiveComponentsSeesWhatTheListSeesAndWhatTheWalkCreates) {
  Object& hidden = world().create("hidden");
  hidden.set_active(false);
  hidden.add_component<Enemy>();
  Enemy& first = world().create("first").add_component<Enemy>();
  // Created between the two enemies expected, so the walk has to step over it and go on.
  world().create("disabled").add_component<Enemy>().set_enabled(false);
  Boss& boss = world().create("boss").add_component<Boss>();

  std::vector<Enemy*> walked;
  for (Enemy* e : world().active_components<Enemy>()) walked.push_back(e);
  EXPECT_EQ(walked, world().find_components<Enemy>());
  EXPECT_EQ(walked, (std::vector<Enemy*>{&first, &boss}));

  // A component created during the walk joins its end and is walked too.
  walked.clear();
  for (Enemy* e : world().active_components<Enemy>()) {
    walked.push_back(e);
    // Spawns only at first. Spawning at every step would keep adding to the end of the walk, and
    // it would never finish.
    if (e == &first) world().create("spawned").add_component<Enemy>();
  }
  // first, boss and the spawned one. Stops the test on another count, since back() needs a vector
  // that is not empty.
  ASSERT_EQ(walked.size(), 3u);
  EXPECT_EQ(walked.back()->object().name(), "spawned");
}

TEST_F(LookupTest, ComponentsOfAKeptObjectStayFoundAcrossASceneLoad) {
  // Creates nothing, so any Pickup found after the load must come from before it.
  world().scenes().add("Empty", [](World&) {});
  Object& kept = world().create("kept");
  kept.keep_across_loads();
  Pickup& kept_pickup = kept.add_component<Pickup>();
  world().create("dropped").add_component<Pickup>();
  EXPECT_EQ(world().find_components<Pickup>().size(), 2u);

  world().load_scene_now(0);
  // The dropped object's component is gone as soon as the load returns, without a frame in
  // between.
  EXPECT_EQ(world().find_components<Pickup>(), std::vector<Pickup*>{&kept_pickup});
}

// An object remembers what get_component found; attaching or destroying one of its components
// must show at once.
TEST_F(LookupTest, AnObjectsComponentLookupFollowsItsComponents) {
  Object& o = world().create("o");
  // Asked before anything is attached, so that the object has a failed lookup to remember for both
  // types.
  EXPECT_EQ(o.get_component<Enemy>(), nullptr);
  EXPECT_EQ(o.get_component<Lootable>(), nullptr);
  Pickup& pickup = o.add_component<Pickup>();
  EXPECT_EQ(o.get_component<Pickup>(), &pickup);
  // Attaching a Pickup must not change the answer for an unrelated type.
  EXPECT_EQ(o.get_component<Enemy>(), nullptr);

  Boss& boss = o.add_component<Boss>();
  EXPECT_EQ(o.get_component<Enemy>(), &boss) << "found after being attached, as its base";
  Crate& crate = o.add_component<Crate>();
  EXPECT_EQ(o.get_component<Lootable>(), static_cast<Lootable*>(&crate));

  world().destroy(boss);
  EXPECT_EQ(o.get_component<Enemy>(), nullptr) << "gone as soon as it is destroyed";
  EXPECT_EQ(o.get_component<Boss>(), nullptr);
  // Attached before any frame has run since the boss was destroyed.
  Enemy& grunt = o.add_component<Enemy>();
  EXPECT_EQ(o.get_component<Enemy>(), &grunt);
  // The answers must stay the same over a frame after the destruction, for the new Enemy and for
  // the Pickup that was there all along.
  world().run_frames(1, 1.0 / 60.0);
  EXPECT_EQ(o.get_component<Enemy>(), &grunt);
  EXPECT_EQ(o.get_component<Pickup>(), &pickup);
}

TEST_F(LookupTest, ScriptLookupGoesByClassName) {
  Enemy& disabled = world().create("disabled").add_component<Enemy>();
  disabled.set_enabled(false);
  Boss& boss = world().create("boss").add_component<Boss>();
  Enemy& grunt = world().create("grunt").add_component<Enemy>();
  Pickup& pickup = world().create("pickup").add_component<Pickup>();

  // The first Enemy is disabled and the boss goes by another name, which leaves the grunt although
  // it was created last of the three.
  EXPECT_EQ(world().find_script("Enemy"), &grunt) << "a Boss has its own class name";
  EXPECT_EQ(world().find_script("Boss"), &boss);
  EXPECT_EQ(world().find_script("Pickup"), &pickup);
  EXPECT_EQ(world().find_script("enemy"), nullptr);
  EXPECT_EQ(world().find_script("Missing"), nullptr);

  grunt.object().set_active(false);
  // With the grunt inactive and the other Enemy still disabled, the active boss must not stand in
  // for them.
  EXPECT_EQ(world().find_script("Enemy"), nullptr);
  disabled.set_enabled(true);
  EXPECT_EQ(world().find_script("Enemy"), &disabled);
}

}  // namespace
}  // namespace eng

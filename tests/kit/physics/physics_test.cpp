// The kit's Bullet world: raycasts report the first collider in line, a box collider's enabled
// flag turns its collision on and off, dynamic bodies drive their objects repeatably, character
// capsules stop at walls and climb ramps, and trigger volumes report each entry once, after the
// physics step, so their scripts may change the physics.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "support/kit_world.h"

namespace kit {
namespace {

using test::KitWorld;

TEST(RaycastTest, ReportsTheFirstColliderInLineAndSkipsIgnoredAndDisabledOnes) {
  KitWorld w;
  eng::Object& near = make_box(w.world(), {.position = {0, 1, -5}, .size = {2, 2, 0.5f}, .name = "Near"});
  eng::Object& far = make_box(w.world(), {.position = {0, 1, -10}, .size = {2, 2, 0.5f}, .name = "Far"});
  const glm::vec3 from(0, 1, 0), to(0, 1, -20);

  auto hit = w.physics().raycast(from, to);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &near);
  EXPECT_NEAR(hit->distance, 4.75f, 1e-3f);
  EXPECT_NEAR(hit->normal.z, 1.0f, 1e-3f);

  hit = w.physics().raycast(from, to, layer::kShot, &near);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &far);

  near.get_component<BoxCollider>()->set_enabled(false);
  hit = w.physics().raycast(from, to);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &far);

  near.get_component<BoxCollider>()->set_enabled(true);
  hit = w.physics().raycast(from, to);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &near);

  EXPECT_FALSE(w.physics().raycast(from, glm::vec3(0, 1, 20)));
}

TEST(RaycastTest, ADestroyedObjectTakesItsColliderAlong) {
  KitWorld w;
  eng::Object& wall = make_box(w.world(), {.position = {0, 1, -5}, .size = {2, 2, 0.5f}});
  w.world().destroy(wall);
  w.frames(1);
  EXPECT_FALSE(w.physics().raycast({0, 1, 0}, {0, 1, -20}));
  EXPECT_EQ(w.physics().body_count(), 0u);
}

// A sweep of the level alone searches the static bodies' own tree; any other mask goes through
// Bullet's broadphase. Both must find the same contacts, wherever the level's bodies are now.
struct LevelSweepCase {
  const char* what;
  glm::vec3 from, to;  // capsule centres (radius 0.35, height 1.8: the centre 0.9 above the feet)
  const char* hits;    // the object met, or nullptr
  float fraction;
};

class LevelSweepTest : public ::testing::TestWithParam<LevelSweepCase> {};

TEST_P(LevelSweepTest, MeetsWhatBulletsOwnSweepMeets) {
  const LevelSweepCase& c = GetParam();
  KitWorld w;
  w.floor();
  make_box(w.world(), {.position = {0, 1.5f, -6}, .size = {6, 3, 0.5f}, .name = "Wall"});
  make_box(w.world(), {.position = {4, 0.15f, 0}, .size = {1, 0.3f, 4}, .name = "Kerb"});
  w.frames(1);
  const auto level = w.physics().sweep_capsule(0.35f, 1.8f, c.from, c.to, layer::kStatic, nullptr);
  const auto broad = w.physics().sweep_capsule(0.35f, 1.8f, c.from, c.to, layer::kStatic | layer::kDynamic, nullptr);
  ASSERT_EQ(level.has_value(), broad.has_value()) << c.what;
  ASSERT_EQ(level.has_value(), c.hits != nullptr) << c.what;
  if (!level) return;
  EXPECT_EQ(level->object->name(), c.hits) << c.what;
  EXPECT_EQ(broad->object, level->object) << c.what;
  EXPECT_NEAR(level->fraction, c.fraction, 0.01f) << c.what;
  EXPECT_NEAR(level->fraction, broad->fraction, 1e-4f) << c.what;
  EXPECT_NEAR(glm::distance(level->normal, broad->normal), 0.0f, 1e-3f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Sweeps, LevelSweepTest,
    ::testing::Values(
        // Standing on the floor, a walk along it is not blocked by it.
        LevelSweepCase{"along the floor", {0, 0.9f, 0}, {0, 0.9f, -2}, nullptr, 1.0f},
        // Into the wall's face (at z = -5.75): stops a radius off it.
        LevelSweepCase{"into the wall", {0, 0.9f, -3}, {0, 0.9f, -6}, "Wall", (3.0f - 0.35f - 0.25f) / 3.0f},
        LevelSweepCase{"past the wall's end", {3.5f, 0.9f, -3}, {3.5f, 0.9f, -8}, nullptr, 1.0f},
        // A low box on the floor stops a walk into its side, though it lies below the waist.
        LevelSweepCase{"into the kerb", {2, 0.9f, 0}, {4, 0.9f, 0}, "Kerb", (2.0f - 0.35f - 0.5f) / 2.0f},
        // Falling onto the floor, and rising from it.
        LevelSweepCase{"down onto the floor", {0, 1.9f, 2}, {0, 0.4f, 2}, "Floor", 1.0f / 1.5f},
        LevelSweepCase{"up off the floor", {0, 0.9f, 2}, {0, 2.0f, 2}, nullptr, 1.0f},
        LevelSweepCase{"down onto the kerb", {4, 1.9f, 0}, {4, 0.9f, 0}, "Kerb", 0.7f}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(LevelSweepTest, AMovedWallIsMetWhereItIsNowAndARemovedOneNoMore) {
  KitWorld w;
  w.floor();
  // The wall starts well off the capsule's way.
  eng::Object& wall = make_box(w.world(), {.position = {20, 1.5f, -6}, .size = {6, 3, 0.5f}, .name = "Wall"});
  w.frames(1);
  const auto sweep = [&] {
    return w.physics().sweep_capsule(0.35f, 1.8f, {0, 0.9f, 0}, {0, 0.9f, -12}, layer::kStatic, nullptr);
  };
  EXPECT_FALSE(sweep());

  // Its object moves into the way; its body follows at the next step, and the search with it.
  wall.transform().position = {0, 1.5f, -6};
  w.frames(1);
  auto hit = sweep();
  ASSERT_TRUE(hit) << "not met where it has moved to";
  EXPECT_EQ(hit->object, &wall);
  EXPECT_NEAR(hit->fraction * 12.0f, 5.75f - 0.35f, 0.02f);
  wall.transform().position = {0, 1.5f, -10};
  w.frames(1);
  hit = sweep();
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->fraction * 12.0f, 9.75f - 0.35f, 0.02f);
  wall.transform().position = {20, 1.5f, -6};
  w.frames(1);
  EXPECT_FALSE(sweep()) << "met where it no longer is";

  // Moved at once with its body, switched off and on, then gone.
  wall.transform().position = {0, 1.5f, -6};
  w.physics().sync_body(wall.get_component<BoxCollider>()->body());
  ASSERT_TRUE(sweep());
  wall.get_component<BoxCollider>()->set_enabled(false);
  EXPECT_FALSE(sweep());
  wall.get_component<BoxCollider>()->set_enabled(true);
  ASSERT_TRUE(sweep());
  w.world().destroy(wall);
  w.frames(1);
  EXPECT_FALSE(sweep());
}

glm::vec3 drop_crate(std::uint32_t seed, int frames) {
  KitWorld w(seed);
  w.floor();
  eng::Object& crate = w.world().create("Crate");
  crate.transform().position = {0.3f, 4.0f, 0.0f};
  crate.transform().set_euler_degrees({20, 30, 10});
  crate.add_component<RigidBody>(ShapeDef{.kind = ShapeKind::box, .half_extents = {0.5f, 0.5f, 0.5f}}, 10.0f);
  w.frames(frames);
  return crate.world_position();
}

TEST(RigidBodyTest, FallsOntoTheFloorDrivingItsObjectTheSameWayEveryRun) {
  const glm::vec3 first = drop_crate(1, 240);
  EXPECT_GT(first.y, 0.45f);
  EXPECT_LT(first.y, 0.9f);
  const glm::vec3 again = drop_crate(1, 240);
  EXPECT_EQ(first, again);
  // Halfway through the fall it is still in the air.
  EXPECT_GT(drop_crate(1, 20).y, 2.0f);
}

TEST(ContactTest, OnlyPairsWithABodyTheSolverMovesHaveTheirContactsWorkedOut) {
  KitWorld w;
  w.floor();
  // A crowd of standing characters shoulder to shoulder, and a trigger around them.
  for (int i = 0; i < 20; ++i) {
    eng::Object& c = w.world().create("Character");
    c.transform().position = {0.6f * static_cast<float>(i % 5), 0.0f, 0.6f * static_cast<float>(i / 5)};
    c.add_component<CapsuleCollider>(0.35f, 1.8f);
  }
  make_trigger(w.world(), {.position = {1, 1, 1}, .size = {6, 2, 6}});
  w.frames(10);
  EXPECT_EQ(w.physics().contact_pairs(), 0u);

  // A crate dropped among them still lands on the floor and the capsules.
  eng::Object& crate = w.world().create("Crate");
  crate.transform().position = {1.2f, 3.0f, 0.9f};
  crate.add_component<RigidBody>(ShapeDef{.kind = ShapeKind::box, .half_extents = {0.3f, 0.3f, 0.3f}}, 5.0f);
  w.frames(120);
  EXPECT_GE(w.physics().contact_pairs(), 1u);
  EXPECT_GT(crate.world_position().y, 0.25f) << "the crate fell through what it landed on";
}

TEST(ContactTest, MoreRestingBodiesThanTheWorldPoolsContactsForAllStayOnTheFloor) {
  // The world pools a thousand-odd contact manifolds; the rest must come from the heap.
  KitWorld w;
  w.floor();
  constexpr int kSide = 36;  // 1296 crates, each touching the floor
  std::vector<eng::Object*> crates;
  for (int i = 0; i < kSide * kSide; ++i) {
    eng::Object& crate = w.world().create("Crate");
    crate.transform().position = {1.2f * static_cast<float>(i % kSide - kSide / 2), 0.3f,
                                  1.2f * static_cast<float>(i / kSide - kSide / 2)};
    crate.add_component<RigidBody>(ShapeDef{.kind = ShapeKind::box, .half_extents = {0.25f, 0.25f, 0.25f}}, 1.0f);
    crates.push_back(&crate);
  }
  w.frames(30);
  EXPECT_GE(w.physics().contact_pairs(), crates.size());
  const auto sunk =
      std::count_if(crates.begin(), crates.end(), [](const eng::Object* c) { return c->world_position().y < 0.2f; });
  EXPECT_EQ(sunk, 0) << "crates fell through the floor";
}

eng::Object& character(KitWorld& w, glm::vec3 at, glm::vec3 velocity = {}) {
  eng::Object& c = w.world().create("Character");
  c.transform().position = at;
  c.add_component<CapsuleCollider>(0.35f, 1.8f);
  c.add_component<CharacterMotor>(0.35f, 1.8f).velocity = velocity;
  return c;
}

float ground_distance(const eng::Object& a, const eng::Object& b) {
  const glm::vec3 d = a.world_position() - b.world_position();
  return std::hypot(d.x, d.z);
}

TEST(CharacterMotorTest, CharactersBlockEachOtherAndSlideRoundWhoStandsInTheWay) {
  KitWorld w;
  w.floor();
  eng::Object& stander = character(w, {0, 0, -4});
  // Head on: it stops a capsule's width off and stays there.
  eng::Object& walker = character(w, {0, 0, 0}, {0, 0, -3});
  w.seconds(3.0);
  EXPECT_NEAR(ground_distance(walker, stander), 0.7f, 0.05f);
  EXPECT_NEAR(walker.world_position().x, 0.0f, 1e-3f);
  EXPECT_NEAR(stander.world_position().z, -4.0f, 1e-3f) << "the one standing was pushed";

  // Off centre: it slides round and walks on.
  KitWorld r;
  r.floor();
  eng::Object& obstacle = character(r, {0, 0, -4});
  eng::Object& passer = character(r, {0.3f, 0, 0}, {0, 0, -3});
  float closest = 1e9f;
  for (int i = 0; i < 180; ++i) {
    r.frames(1);
    closest = std::min(closest, ground_distance(passer, obstacle));
  }
  EXPECT_GE(closest, 0.7f - 0.01f) << "it walked into the other";
  EXPECT_LT(passer.world_position().z, -6.0f) << "it did not get past";

  // Dropped onto another's head, it stands there.
  KitWorld h;
  h.floor();
  eng::Object& below = character(h, {0, 0, 0});
  eng::Object& above = character(h, {0.2f, 2.5f, 0});
  h.seconds(1.5);
  EXPECT_NEAR(above.world_position().y, 1.8f, 0.05f);
  EXPECT_TRUE(above.get_component<CharacterMotor>()->grounded());
  EXPECT_NEAR(below.world_position().y, 0.0f, 1e-3f);

  // A crowd walking into each other never ends up inside one another.
  KitWorld c;
  c.floor();
  std::vector<eng::Object*> crowd;
  for (int i = 0; i < 16; ++i) {
    const float angle = 6.2831853f * static_cast<float>(i) / 16.0f;
    const glm::vec3 at(5.0f * std::cos(angle), 0.0f, 5.0f * std::sin(angle));
    crowd.push_back(&character(c, at, -at * 0.6f));
  }
  c.seconds(4.0);
  for (std::size_t i = 0; i < crowd.size(); ++i) {
    for (std::size_t j = i + 1; j < crowd.size(); ++j) {
      EXPECT_GE(ground_distance(*crowd[i], *crowd[j]), 0.7f - 0.02f) << i << " and " << j;
    }
  }
}

TEST(CharacterMotorTest, StopsAtAWallAndClimbsARamp) {
  KitWorld w;
  w.floor();
  make_box(w.world(), {.position = {0, 1.5f, -6}, .size = {6, 3, 0.5f}, .name = "Wall"});
  eng::Object& walker = w.world().create("Walker");
  walker.add_component<CapsuleCollider>(0.35f, 1.8f);
  auto& motor = walker.add_component<CharacterMotor>(0.35f, 1.8f);
  motor.velocity = {0, 0, -4};
  w.seconds(3.0);
  // The wall's near face is at z = -5.75; the capsule's radius keeps it that far off.
  EXPECT_NEAR(walker.world_position().z, -5.75f + 0.35f, 0.05f);
  EXPECT_NEAR(walker.world_position().y, 0.0f, 0.05f);
  EXPECT_TRUE(motor.grounded());

  KitWorld r;
  r.floor();
  make_ramp(r.world(), {.position = {0, 0, -2}, .length = 6, .width = 3, .rise = 2});
  make_box(r.world(), {.position = {0, 1, -11}, .size = {3, 2, 6}, .name = "Landing"});
  eng::Object& climber = r.world().create("Climber");
  climber.add_component<CapsuleCollider>(0.35f, 1.8f);
  auto& legs = climber.add_component<CharacterMotor>(0.35f, 1.8f);
  legs.velocity = {0, 0, -3};
  r.seconds(4.0);
  EXPECT_LT(climber.world_position().z, -8.0f);
  EXPECT_NEAR(climber.world_position().y, 2.0f, 0.1f);
}

struct StepCase {
  float edge;  // height of the box walked at
  bool over;   // steps up onto it
};

class CharacterStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(CharacterStepTest, StepsUpALowEdgeButNotAHighOne) {
  const StepCase c = GetParam();
  KitWorld w;
  w.floor();
  make_box(w.world(), {.position = {0, c.edge * 0.5f, -4}, .size = {4, c.edge, 4}, .name = "Edge"});
  eng::Object& walker = w.world().create("Walker");
  walker.add_component<CapsuleCollider>(0.35f, 1.8f);
  auto& motor = walker.add_component<CharacterMotor>(0.35f, 1.8f);
  w.frames(2);
  motor.velocity = {0, 0, -3};
  w.seconds(2.0);
  if (c.over) {
    EXPECT_LT(walker.world_position().z, -3.0f) << c.edge;
    EXPECT_NEAR(walker.world_position().y, c.edge, 0.05f) << c.edge;
  } else {
    EXPECT_NEAR(walker.world_position().z, -2.0f + 0.35f, 0.05f) << c.edge;
    EXPECT_NEAR(walker.world_position().y, 0.0f, 0.05f) << c.edge;
  }
  EXPECT_TRUE(motor.grounded());
}

INSTANTIATE_TEST_SUITE_P(Edges, CharacterStepTest,
                         ::testing::Values(StepCase{0.15f, true}, StepCase{0.3f, true}, StepCase{0.45f, true},
                                           StepCase{0.7f, false}, StepCase{1.0f, false}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

class EntryProbe : public eng::Component {
 public:
  EntryProbe(PhysicsWorld& physics, std::vector<std::pair<std::string, std::uint64_t>>& entries)
      : physics(&physics), entries(&entries) {}
  void trigger_entered(eng::Object& other) override {
    entries->emplace_back(other.name(), physics->step_count());
    if (BoxCollider* c = to_enable.get()) c->set_enabled(true);
  }
  PhysicsWorld* physics;
  std::vector<std::pair<std::string, std::uint64_t>>* entries;
  eng::Handle<BoxCollider> to_enable;
};

TEST(TriggerVolumeTest, ReportsEachEntryOnceAfterTheStepThatBroughtItIn) {
  KitWorld w;
  w.floor();
  std::vector<std::pair<std::string, std::uint64_t>> entries;
  eng::Object& trigger = make_trigger(w.world(), {.position = {0, 1, -5}, .size = {2, 2, 2}});
  auto& probe = trigger.add_component<EntryProbe>(w.physics(), entries);
  eng::Object& ledge = make_box(w.world(), {.position = {0, 3, -8}, .size = {2, 0.5f, 2}, .collides = false});
  probe.to_enable = ledge.get_component<BoxCollider>();

  eng::Object& visitor = w.world().create("Visitor");
  visitor.transform().position = {0, 0, 0};
  visitor.add_component<CapsuleCollider>(0.35f, 1.8f);
  w.frames(5);
  EXPECT_TRUE(entries.empty()) << "the floor and the starting point are outside";
  EXPECT_FALSE(w.physics().raycast({0, 5, -8}, {0, 0, -8}, layer::kStatic)->object == &ledge);

  visitor.transform().position = {0, 0, -5};
  const std::uint64_t before = w.physics().step_count();
  w.frames(1);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].first, "Visitor");
  EXPECT_EQ(entries[0].second, before + 1) << "reported after the step that moved it in";
  // The script enabled a collider from inside the event; it blocks at once.
  auto hit = w.physics().raycast({0, 5, -8}, {0, 0, -8}, layer::kStatic);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &ledge);

  w.frames(30);
  EXPECT_EQ(entries.size(), 1u) << "staying inside is not a new entry";
  visitor.transform().position = {0, 0, 0};
  w.frames(2);
  visitor.transform().position = {0, 0, -5.5f};
  w.frames(2);
  EXPECT_EQ(entries.size(), 2u) << "leaving and coming back is";
}

}  // namespace
}  // namespace kit

// The navigation mesh of level boxes and the enemies that walk it: paths bend round walls, climb
// ramps onto platforms and report a goal they cannot reach; the world's mesh follows colliders
// switched on and off; an enemy behind a wall walks round it to the player without touching it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "kit/navigation/navigation.h"
#include "support/kit_world.h"

namespace kit {
namespace {

using test::KitWorld;

// The distance on the ground from a point to an upright, unrotated box's footprint.
float distance_to_footprint(glm::vec3 p, glm::vec3 centre, glm::vec3 size) {
  const float dx = std::max(std::abs(p.x - centre.x) - size.x * 0.5f, 0.0f);
  const float dz = std::max(std::abs(p.z - centre.z) - size.z * 0.5f, 0.0f);
  return std::hypot(dx, dz);
}

// The least distance from a polyline's segments to a box's footprint, sampled every 5 cm.
float closest_approach(const std::vector<glm::vec3>& corners, glm::vec3 centre, glm::vec3 size) {
  float least = 1e30f;
  for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
    const float length = glm::distance(corners[i], corners[i + 1]);
    const int steps = std::max(1, static_cast<int>(length / 0.05f));
    for (int s = 0; s <= steps; ++s) {
      const glm::vec3 p = glm::mix(corners[i], corners[i + 1], static_cast<float>(s) / static_cast<float>(steps));
      least = std::min(least, distance_to_footprint(p, centre, size));
    }
  }
  return least;
}

const glm::vec3 kWallCentre(0.0f, 1.5f, 0.0f);
const glm::vec3 kWallSize(10.0f, 3.0f, 0.5f);

std::vector<NavBox> floor_and_wall() {
  return {{.centre = {0, -0.5f, 0}, .half_extents = {15, 0.5f, 15}},
          {.centre = kWallCentre, .half_extents = kWallSize * 0.5f}};
}

TEST(NavMeshTest, APathAcrossAWallBendsRoundItsEndKeepingClearOfIt) {
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(floor_and_wall()));
  EXPECT_GT(mesh.polygon_count(), 0u);
  const NavPath path = mesh.find_path({0, 0, 6}, {0, 0, -6});
  ASSERT_TRUE(path.complete);
  ASSERT_GE(path.corners.size(), 3u) << "straight through the wall";
  EXPECT_NEAR(path.corners.front().z, 6.0f, 0.2f);
  EXPECT_NEAR(path.corners.back().z, -6.0f, 0.2f);
  // It goes round an end of the wall, at least a character's radius off it.
  const bool round_an_end = std::any_of(path.corners.begin(), path.corners.end(),
                                        [](glm::vec3 c) { return std::abs(c.x) > kWallSize.x * 0.5f; });
  EXPECT_TRUE(round_an_end);
  EXPECT_GE(closest_approach(path.corners, kWallCentre, kWallSize), 0.4f);
}

TEST(NavMeshTest, ARampLeadsUpOntoAPlatformAndASealedPenIsOutOfReach) {
  std::vector<NavBox> boxes = {{.centre = {0, -0.5f, 0}, .half_extents = {15, 0.5f, 15}}};
  // A 2.5 m platform north, reached by a ramp of about 24 degrees from the south.
  boxes.push_back({.centre = {0, 1.25f, -8}, .half_extents = {3, 1.25f, 3}});
  const float rise = 2.5f;
  const float run = rise / std::tan(glm::radians(24.0f));
  const float tilt = std::atan2(rise, run);
  boxes.push_back({.centre = {0, rise * 0.5f - 0.1f, -5.0f + run * 0.5f},
                   .rotation = glm::angleAxis(tilt, glm::vec3(1, 0, 0)),
                   .half_extents = {1.0f, 0.1f, std::hypot(rise, run) * 0.5f}});
  // A pen walled on all four sides, far from everything.
  for (const auto& [c, h] : {std::pair{glm::vec3(10, 1.5f, 10), glm::vec3(2, 1.5f, 0.2f)},
                             std::pair{glm::vec3(10, 1.5f, 14), glm::vec3(2, 1.5f, 0.2f)},
                             std::pair{glm::vec3(8, 1.5f, 12), glm::vec3(0.2f, 1.5f, 2)},
                             std::pair{glm::vec3(12, 1.5f, 12), glm::vec3(0.2f, 1.5f, 2)}}) {
    boxes.push_back({.centre = c, .half_extents = h});
  }
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(boxes));

  const NavPath up = mesh.find_path({0, 0, 8}, {0, 2.5f, -8});
  ASSERT_TRUE(up.complete);
  EXPECT_NEAR(up.corners.back().y, 2.5f, 0.3f);

  const NavPath pen = mesh.find_path({0, 0, 8}, {10, 0, 12});
  EXPECT_FALSE(pen.complete);
  ASSERT_FALSE(pen.corners.empty());
  EXPECT_GT(glm::distance(pen.corners.back(), glm::vec3(10, 0, 12)), 1.5f) << "ends outside the pen";

  EXPECT_FALSE(mesh.nearest_point({0, 0, 40}).has_value()) << "nothing of the mesh near a point far off it";
}

TEST(NavMeshTest, NoWalkableSurfaceGivesAnEmptyMeshAndNoPaths) {
  NavMesh mesh;
  EXPECT_FALSE(mesh.build({}));
  EXPECT_TRUE(mesh.empty());
  // A thin pole has no room for anyone to stand on.
  EXPECT_FALSE(mesh.build({{.centre = {0, 2, 0}, .half_extents = {0.1f, 2, 0.1f}}}));
  EXPECT_TRUE(mesh.find_path({0, 0, 0}, {1, 0, 1}).corners.empty());
}

TEST(NavigationTest, TheWorldsMeshFollowsCollidersSwitchedOnAndOffWithoutStallingAFrame) {
  KitWorld w;
  w.floor();
  // A wall with a 2 m doorway in the middle, and a door that closes it.
  make_box(w.world(), {.position = {-8, 1.5f, 0}, .size = {14, 3, 0.5f}, .name = "WallWest"});
  make_box(w.world(), {.position = {8, 1.5f, 0}, .size = {14, 3, 0.5f}, .name = "WallEast"});
  eng::Object& door =
      make_box(w.world(), {.position = {0, 1.5f, 0}, .size = {2, 3, 0.5f}, .name = "Door", .collides = false});
  Navigation& navigation = Navigation::of(w.world());
  auto corners = [&] { return navigation.mesh().find_path({0, 0, 5}, {0, 0, -5}).corners.size(); };
  ASSERT_TRUE(navigation.mesh().find_path({0, 0, 5}, {0, 0, -5}).complete);
  EXPECT_EQ(corners(), 2u) << "straight through the doorway";
  EXPECT_EQ(navigation.builds(), 1u) << "no change, no rebuild";

  // Shut mid-fight: the old mesh answers until the new one takes over, a fixed time later.
  door.get_component<BoxCollider>()->set_enabled(true);
  EXPECT_EQ(corners(), 2u);
  EXPECT_TRUE(navigation.rebuilding());
  w.seconds(Navigation::kSwapSeconds - 0.05);
  EXPECT_EQ(corners(), 2u);
  EXPECT_EQ(navigation.builds(), 1u);
  w.seconds(0.1);
  EXPECT_GE(corners(), 3u) << "round the ends of the wall";
  EXPECT_EQ(navigation.builds(), 2u);
  EXPECT_FALSE(navigation.rebuilding());

  // Geometry that goes (a level torn down) is out of the very next answer.
  w.world().destroy(door);
  w.frames(1);
  EXPECT_EQ(corners(), 2u);
  EXPECT_EQ(navigation.builds(), 3u);
}

TEST(NavigationTest, ANewLevelBuiltWhileASwitchIsPendingIsMappedAtOnce) {
  KitWorld w;
  eng::Object& floor = w.floor();
  eng::Object& door = make_box(w.world(), {.position = {0, 1.5f, 0}, .size = {2, 3, 0.5f}, .name = "Door"});
  Navigation& navigation = Navigation::of(w.world());
  ASSERT_FALSE(navigation.mesh().empty());
  door.get_component<BoxCollider>()->set_enabled(false);
  navigation.mesh();
  ASSERT_TRUE(navigation.rebuilding());
  // The old level goes and a small new one comes in the same frame.
  w.world().destroy(floor);
  w.world().destroy(door);
  w.frames(1);
  make_box(w.world(), {.position = {100, -0.5f, 100}, .size = {10, 1, 10}, .name = "NewFloor"});
  EXPECT_TRUE(navigation.mesh().nearest_point({100, 0, 100}).has_value());
  EXPECT_FALSE(navigation.mesh().nearest_point({0, 0, 0}).has_value());
  EXPECT_FALSE(navigation.rebuilding()) << "the old level's build was dropped";
}

// The enemy's feet each frame while it walks to the player behind the wall.
struct Walk {
  bool reached = false;
  float closest_to_wall = 1e30f;
  std::size_t first_route_corners = 0;
};

Walk walk_round_the_wall() {
  KitWorld w;
  w.floor();
  make_box(w.world(), {.position = kWallCentre, .size = kWallSize, .name = "Wall"});
  PlayerRig rig = make_player_rig(w.world(), {.position = {0, 0, -6}, .guns = test::test_guns()});
  rig.status->god_mode = true;
  eng::Object& enemy = make_enemy(w.world(), {.position = {0, 0, 6}, .rotation_degrees = {0, 0, 0}});
  auto* ai = enemy.get_component<EnemyAi>();
  // A hit tells it where the player is, though the wall hides the player.
  enemy.get_component<NpcDamage>()->apply_damage(1.0f);
  Walk walk;
  for (int f = 0; f < 60 * 20 && !walk.reached; ++f) {
    w.frames(1);
    if (walk.first_route_corners == 0) walk.first_route_corners = ai->route().size();
    const glm::vec3 feet = enemy.world_position();
    walk.closest_to_wall = std::min(walk.closest_to_wall, distance_to_footprint(feet, kWallCentre, kWallSize));
    walk.reached = ai->sees_player() && glm::distance(feet, rig.player->world_position()) < 13.0f &&
                   ai->state() == EnemyState::attack;
  }
  return walk;
}

TEST(EnemyNavigationTest, AnEnemyBehindAWallWalksRoundItToThePlayerWithoutTouchingIt) {
  const Walk walk = walk_round_the_wall();
  EXPECT_TRUE(walk.reached) << "never got the player in sight within 20 s";
  EXPECT_GE(walk.first_route_corners, 2u) << "its route bends round the wall";
  // The capsule's radius is 0.35 m: touching the wall (and sliding along it) means no more.
  EXPECT_GT(walk.closest_to_wall, 0.36f);
}

TEST(EnemyNavigationTest, AnEnemyWalksUpARampToAPlayerOnAPlatform) {
  KitWorld w;
  w.floor();
  // A 2.5 m platform reached by a 24-degree ramp on its south side; the enemy starts north of it.
  make_box(w.world(), {.position = {0, 1.25f, 0}, .size = {6, 2.5f, 6}, .name = "Platform"});
  make_ramp(w.world(), {.position = {0, 0, 3 + 2.5f / std::tan(glm::radians(24.0f))},
                        .length = 2.5f / std::tan(glm::radians(24.0f)),
                        .width = 2.0f,
                        .rise = 2.5f});
  PlayerRig rig = make_player_rig(w.world(), {.position = {0, 2.5f, -1}, .guns = test::test_guns()});
  rig.status->god_mode = true;
  EnemyTuning tuning;
  tuning.preferred_range = 2.0f;  // comes right up
  tuning.min_range = 0.5f;
  eng::Object& enemy = make_enemy(w.world(), {.position = {0, 0, -8}, .tuning = tuning});
  enemy.get_component<NpcDamage>()->apply_damage(1.0f);
  float highest = 0.0f;
  for (int f = 0; f < 60 * 25 && highest < 2.4f; ++f) {
    w.frames(1);
    highest = std::max(highest, enemy.world_position().y);
  }
  EXPECT_GT(highest, 2.4f) << "it never got up onto the platform";
}

}  // namespace
}  // namespace kit

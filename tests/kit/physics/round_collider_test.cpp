// A round level piece (a barrel) collides as the upright cylinder standing in its box: shots,
// walking characters and grenades pass through the box's corners, where a square collider would
// stop them, and meet the round shape everywhere else. Navigation keeps a character's radius from
// the round shape, not from the box.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kit/navigation/navigation.h"
#include "kit/weapons/grenade.h"
#include "support/kit_world.h"

namespace kit {
namespace {

using test::KitWorld;

constexpr float kRadius = 0.3f;
constexpr float kHeight = 0.92f;

// A barrel standing on the floor at the origin, round or square.
eng::Object& barrel(KitWorld& w, bool round) {
  return make_box(w.world(), {.position = {0.0f, kHeight * 0.5f, 0.0f},
                              .size = {2 * kRadius, kHeight, 2 * kRadius},
                              .name = round ? "Barrel" : "Crate",
                              .round = round});
}

// Paths along the diagonal (1, 0, 1), passing the barrel's axis `offset` metres to one side. The
// box's corner reaches 0.424 m along that side; the round shape 0.3 m.
glm::vec3 diagonal_start(float offset, float height) {
  const glm::vec3 along = glm::normalize(glm::vec3(1, 0, 1));
  const glm::vec3 side = glm::normalize(glm::vec3(-1, 0, 1));
  return -3.0f * along + offset * side + glm::vec3(0, height, 0);
}
glm::vec3 diagonal_end(float offset, float height) { return -diagonal_start(-offset, -height); }

struct PassCase {
  const char* what;
  bool round;
  float offset;  // from the barrel's axis, sideways
  bool hits;
};

class RoundShotTest : public testing::TestWithParam<PassCase> {};

TEST_P(RoundShotTest, AShotMeetsTheRoundShapeNotItsBox) {
  const PassCase& c = GetParam();
  KitWorld w;
  eng::Object& target = barrel(w, c.round);
  const auto hit = w.physics().raycast(diagonal_start(c.offset, 0.5f), diagonal_end(c.offset, 0.5f));
  ASSERT_EQ(hit.has_value(), c.hits);
  if (!hit) return;
  EXPECT_EQ(hit->object, &target);
  if (c.round) {
    // The surface point lies on the circle and faces straight out of it.
    const glm::vec2 flat(hit->point.x, hit->point.z);
    EXPECT_NEAR(glm::length(flat), kRadius, 0.01f);
    EXPECT_NEAR(glm::dot(glm::normalize(flat), glm::vec2(hit->normal.x, hit->normal.z)), 1.0f, 0.02f);
  }
}

INSTANTIATE_TEST_SUITE_P(Barrel, RoundShotTest,
                         testing::Values(PassCase{"round_middle", true, 0.0f, true},
                                         PassCase{"round_inside_the_edge", true, 0.27f, true},
                                         PassCase{"round_corner_region", true, 0.36f, false},
                                         PassCase{"square_corner_region", false, 0.36f, true},
                                         PassCase{"round_clear_past_the_box", true, 0.45f, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(RoundShotTest, AShotOverTheTopMissesAndOneJustBelowItHits) {
  KitWorld w;
  barrel(w, true);
  EXPECT_FALSE(w.physics().raycast(diagonal_start(0.0f, kHeight + 0.02f), diagonal_end(0.0f, kHeight + 0.02f)));
  EXPECT_TRUE(w.physics().raycast(diagonal_start(0.0f, kHeight - 0.02f), diagonal_end(0.0f, kHeight - 0.02f)));
}

// A character's capsule (0.35 m) swept along the diagonal: it clears the round shape at an offset
// beyond 0.65 m, and a square barrel's corner until 0.77 m.
class RoundSweepTest : public testing::TestWithParam<PassCase> {};

TEST_P(RoundSweepTest, ACharacterBrushesPastTheRoundShape) {
  const PassCase& c = GetParam();
  KitWorld w;
  barrel(w, c.round);
  const auto hit = w.physics().sweep_capsule(0.35f, 1.8f, diagonal_start(c.offset, 0.91f),
                                             diagonal_end(c.offset, 0.91f), layer::kStatic, nullptr);
  EXPECT_EQ(hit.has_value(), c.hits);
}

INSTANTIATE_TEST_SUITE_P(Barrel, RoundSweepTest,
                         testing::Values(PassCase{"round_head_on", true, 0.0f, true},
                                         PassCase{"round_glancing", true, 0.6f, true},
                                         PassCase{"round_past_the_corner", true, 0.7f, false},
                                         PassCase{"square_past_the_corner", false, 0.7f, true}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(RoundCharacterTest, AWalkerAlongTheDiagonalPassesARoundBarrelsCornerUnturned) {
  for (bool round : {true, false}) {
    SCOPED_TRACE(round ? "round" : "square");
    KitWorld w;
    w.floor();
    barrel(w, round);
    eng::Object& walker = w.world().create("Walker");
    walker.transform().position = diagonal_start(0.7f, 0.0f);
    walker.add_component<CapsuleCollider>(0.35f, 1.8f);
    auto& motor = walker.add_component<CharacterMotor>(0.35f, 1.8f);
    motor.velocity = glm::normalize(glm::vec3(1, 0, 1)) * 3.0f;
    w.seconds(2.0);
    // Where it would be had nothing stood in its way: 6 m on from its start.
    const glm::vec3 free_end = diagonal_start(0.7f, 0.0f) + glm::normalize(glm::vec3(1, 0, 1)) * 6.0f;
    const float off_course =
        glm::length(glm::vec2(walker.world_position().x - free_end.x, walker.world_position().z - free_end.z));
    if (round)
      EXPECT_LT(off_course, 0.05f);
    else
      EXPECT_GT(off_course, 0.05f) << "a square barrel's corner should have held the walker up";
  }
}

TEST(RoundGrenadeTest, AGrenadeDroppedOverTheCornerFallsPastAndOneOverTheMiddleLandsOnTop) {
  struct Drop {
    glm::vec3 from;
    float rests_at;  // the grenade's centre once it lies still
  };
  constexpr float kGrenade = 0.08f;
  for (const Drop& drop : {Drop{{0.26f, 2.0f, 0.26f}, kGrenade}, Drop{{0.0f, 2.0f, 0.0f}, kHeight + kGrenade}}) {
    SCOPED_TRACE(drop.from.x);
    KitWorld w;
    w.floor();
    barrel(w, true);
    eng::Object& grenade = spawn_grenade(w.world(), drop.from, {}, GrenadeStats{.fuse_seconds = 100.0f}, nullptr);
    w.seconds(0.8);
    EXPECT_NEAR(grenade.world_position().y, drop.rests_at, 0.03f);
  }
}

// The nearest a walking path comes to the vertical axis through the origin.
float nearest_approach(const std::vector<glm::vec3>& corners) {
  float nearest = 1e9f;
  for (std::size_t i = 1; i < corners.size(); ++i) {
    const glm::vec2 a(corners[i - 1].x, corners[i - 1].z), b(corners[i].x, corners[i].z);
    const glm::vec2 ab = b - a;
    const float t = glm::clamp(glm::dot(-a, ab) / glm::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    nearest = std::min(nearest, glm::length(a + t * ab));
  }
  return nearest;
}

TEST(RoundNavigationTest, APathPastABarrelKeepsClearOfTheRoundShapeAndHugsIt) {
  // Turned a quarter of a right angle, a square barrel's corners would stand 0.42 m out.
  float nearest[2] = {};
  for (bool round : {true, false}) {
    KitWorld w;
    w.floor();
    barrel(w, round).transform().set_euler_degrees({0.0f, 45.0f, 0.0f});
    Navigation& navigation = Navigation::of(w.world());
    const NavPath path = navigation.mesh().find_path({-0.2f, 0.0f, -4.0f}, {-0.2f, 0.0f, 4.0f});
    ASSERT_TRUE(path.complete);
    nearest[round ? 0 : 1] = nearest_approach(path.corners);
  }
  const float agent = NavMeshSettings{}.agent_radius;
  EXPECT_GE(nearest[0], kRadius + agent - 0.1f) << "the path cuts through the barrel";
  EXPECT_LT(nearest[0], kRadius + agent + 0.2f) << "the path keeps further off than it needs";
  EXPECT_LT(nearest[0], nearest[1]) << "the round barrel is avoided as widely as a square one";
}

}  // namespace
}  // namespace kit

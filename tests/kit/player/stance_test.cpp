// Crouching and jumping: the crouch key toggles a lower eye and a slower walk and steadies the
// aim; a jump leaves the floor and lands again, spoiling the aim while in the air, and is refused
// while crouched.

#include <gtest/gtest.h>

#include "support/kit_world.h"

namespace kit {
namespace {

using test::KitWorld;

class StanceTest : public ::testing::Test {
 protected:
  StanceTest() {
    w.floor();
    std::vector<GunStats> guns = test::test_guns();
    guns[0].spread_degrees = 2.0f;
    rig = make_player_rig(w.world(), {.guns = guns});
    rig.weapons->weapon(1)->owned = true;
    rig.weapons->first_weapon = 1;
    w.seconds(0.5);  // standing on the floor
  }
  void tap(eng::Key key) {
    w.world().input().press_key(key);
    w.frames(1);
    w.world().input().release_key(key);
  }
  float eye() const { return rig.camera->world_position().y; }
  float feet() const { return rig.player->world_position().y; }
  // Metres walked forward in a second.
  float walked() {
    const glm::vec3 from = rig.player->world_position();
    w.world().input().press_key(eng::Key::forward);
    w.seconds(1.0);
    w.world().input().release_key(eng::Key::forward);
    w.frames(1);
    return glm::length(rig.player->world_position() - from);
  }
  KitWorld w;
  PlayerRig rig;
};

TEST_F(StanceTest, CrouchingLowersTheEyeSlowsTheWalkAndSteadiesTheAim) {
  const float standing_eye = eye();
  const float standing_spread = rig.weapons->current_spread_degrees();
  const float standing_walk = walked();
  tap(eng::Key::crouch);
  w.frames(1);
  EXPECT_NEAR(eye(), standing_eye - 0.6f, 0.02f);
  EXPECT_LT(rig.weapons->current_spread_degrees(), standing_spread);
  EXPECT_NEAR(walked(), standing_walk * 0.5f, 0.3f);
  // No jump from a crouch.
  tap(eng::Key::jump);
  w.seconds(0.2);
  EXPECT_NEAR(feet(), 0.0f, 0.02f);
  // The key again stands up.
  tap(eng::Key::crouch);
  w.frames(1);
  EXPECT_NEAR(eye(), standing_eye, 0.02f);
}

TEST_F(StanceTest, AJumpLeavesTheFloorSpoilsTheAimAndLands) {
  const float standing_spread = rig.weapons->current_spread_degrees();
  tap(eng::Key::jump);
  w.seconds(0.25);
  EXPECT_GT(feet(), 0.5f);
  EXPECT_GT(rig.weapons->current_spread_degrees(), standing_spread * 2.0f);
  w.seconds(1.5);
  EXPECT_NEAR(feet(), 0.0f, 0.02f);
  EXPECT_FLOAT_EQ(rig.weapons->current_spread_degrees(), standing_spread);
}

}  // namespace
}  // namespace kit

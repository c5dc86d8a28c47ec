// The player's hit points: heal caps at the maximum and does nothing for a dead player; damage
// is ignored in god mode; the death runs once and ends with the "player died" hook, after the
// kit's own handling; the health read-outs hear every change as whole numbers.

#include <gtest/gtest.h>

#include <vector>

#include "support/kit_world.h"

namespace kit {
namespace {

using test::KitWorld;

// One row: hit points before the heal, the amount asked for, and the hit points that must result.
struct HealCase {
  float start;
  float amount;
  float expected;
};

class HealTest : public ::testing::TestWithParam<HealCase> {};

TEST_P(HealTest, AddsUpToTheMaximumAndNeverRevivesTheDead) {
  KitWorld w;
  PlayerRig rig = make_player_rig(w.world(), {});
  w.frames(1);
  // Set directly on the field, so a start of 0 does not pass through damage() or the death it
  // triggers; the next test covers a player killed by damage.
  rig.status->hit_points = GetParam().start;
  rig.status->heal(GetParam().amount, false);
  EXPECT_FLOAT_EQ(rig.status->hit_points, GetParam().expected);
}

// 90 + 30 stops at 100. A start of 0.5 stays 0.5, so less than one whole point counts as dead,
// while exactly 1 heals to 31. A negative amount changes nothing: 50 - 20 stays 50.
INSTANTIATE_TEST_SUITE_P(Cases, HealTest,
                         ::testing::Values(HealCase{40, 30, 70}, HealCase{90, 30, 100}, HealCase{100, 30, 100},
                                           HealCase{1, 30, 31}, HealCase{0.5f, 30, 0.5f}, HealCase{0, 30, 0},
                                           HealCase{50, -20, 50}));

TEST(PlayerStatusTest, AHealAfterDeathChangesNothing) {
  KitWorld w;
  PlayerRig rig = make_player_rig(w.world(), {});
  w.frames(1);
  rig.status->damage(150);
  ASSERT_TRUE(rig.status->dead());
  rig.status->heal(30, false);
  // Allows either zero or a negative remainder from the 150 damage; what matters is that the heal
  // does not lift it above zero.
  EXPECT_LE(rig.status->hit_points, 0.0f);
  EXPECT_TRUE(rig.status->dead());
}

TEST(PlayerStatusTest, DeathRunsOnceAndTheHookComesLastAfterTheKitsOwnHandling) {
  KitWorld w;
  PlayerRig rig = make_player_rig(w.world(), {.guns = test::test_guns()});
  w.frames(2);
  // A weapon must be in hand first, or finding none inside the hook would prove nothing.
  ASSERT_NE(rig.weapons->current(), nullptr);
  int calls = 0;
  bool stopped_before_hook = false;
  w.hooks().player_died = [&] {
    ++calls;
    // By now the kit has done its part: the player is dead, stopped and disarmed.
    stopped_before_hook = rig.status->dead() && !rig.player->get_component<PlayerController>()->enabled() &&
                          rig.weapons->current() == nullptr;
  };
  // 100 - 60 leaves 40, so no hook yet; the second 60 crosses zero and the hook must run inside
  // that damage() call, before another frame.
  rig.status->damage(60);
  EXPECT_EQ(calls, 0);
  rig.status->damage(60);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(stopped_before_hook);
  // Neither more damage nor a direct die() may repeat the death; the ten frames would expose a
  // late second call.
  rig.status->damage(60);
  rig.status->die();
  w.frames(10);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(rig.status->deaths(), 1);
  EXPECT_TRUE(w.log().contains(eng::LogLevel::info, "Player died"));
}

TEST(PlayerStatusTest, GodModeIgnoresDamageAndHealthReadOutsHearWholeNumbers) {
  KitWorld w;
  PlayerRig rig = make_player_rig(w.world(), {});
  std::vector<int> shown;
  rig.status->add_health_listener([&](int hp) { shown.push_back(hp); });
  w.frames(1);
  ASSERT_TRUE(set_god_mode(w.world(), true));
  rig.status->damage(500);
  EXPECT_FLOAT_EQ(rig.status->hit_points, 100.0f);
  EXPECT_FALSE(rig.status->dead());
  set_god_mode(w.world(), false);
  // 100 - 12.5 is 87.5, heard as 87, so the fraction is dropped rather than rounded up. The heal
  // then caps at 100. Both are checked from the end of the list, so extra earlier reports do no
  // harm.
  rig.status->damage(12.5f);
  rig.status->heal(30, false);
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown.front(), 100);
  EXPECT_EQ(shown[shown.size() - 2], 87);
  EXPECT_EQ(shown.back(), 100);
}

TEST(PlayerStatusTest, TheRigHasTheTaggedObjectsTheGameLooksUp) {
  KitWorld w;
  PlayerRig rig = make_player_rig(w.world(), {.position = {3, 0, 4}});
  // Stopped before the first frame, so the final check can pass only if the start itself restores
  // the scale.
  w.world().time().time_scale = 0.0f;
  w.frames(1);
  EXPECT_EQ(w.world().find_with_tag("Player"), rig.player);
  eng::Object* camera = w.world().find_with_tag("MainCamera");
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(camera->parent(), nullptr);
  EXPECT_EQ(camera->get_component<Camera>()->weapon_root.get(), w.world().find("FPS Weapons"));
  EXPECT_EQ(rig.status->weapon_root.get(), w.world().find("FPS Weapons"));
  EXPECT_EQ(w.world().find("FPS Weapons")->get_component_in_children<WeaponList>(), rig.weapons);
  EXPECT_EQ(rig.weapons->weapons.size(), 13u);
  EXPECT_FLOAT_EQ(w.world().time().time_scale, 1.0f) << "the player's start sets the clock running";
}

TEST(ScreenFlashTest, ShowsTheColourAndFadesItOutOverTheLength) {
  KitWorld w;
  PlayerRig rig = make_player_rig(w.world(), {});
  w.frames(1);
  // Full colour shows at once, before any frame. Halfway through the 2 seconds alpha is near 0.5,
  // and at 2.1 seconds it must be exactly 0.
  rig.flash->start_routine(rig.flash->fade_in(glm::vec4(1.0f), 2.0f));
  EXPECT_FLOAT_EQ(rig.flash->current_colour().a, 1.0f);
  w.seconds(1.0);
  EXPECT_NEAR(rig.flash->current_colour().a, 0.5f, 0.02f);
  w.seconds(1.1);
  EXPECT_FLOAT_EQ(rig.flash->current_colour().a, 0.0f);
}

}  // namespace
}  // namespace kit

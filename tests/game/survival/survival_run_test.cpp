// A survival run from its start to the player's death: the controller arms the chosen gun and
// sets up screen and sound, the arena and its spawn points come to life only in survival, the
// player's death stores the run's game time (paused time excluded) and opens the fail menu
// 3.5 seconds later with no interstitial, the waves go on behind it, and Restart starts a new run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/text/format.h"
#include "engine/ui/widgets.h"
#include "game/story/game_manager.h"
#include "game/story/level_result_menus.h"
#include "kit/player/camera.h"
#include "survival_world.h"

namespace {

using game::Constants;
using survival_test::kFrame;
using survival_test::SurvivalWorld;

// Only root objects are searched, by name. A missing group and an inactive one both give false, so
// the tests that need the group assert true.
bool survival_group_active(SurvivalWorld& s) {
  for (eng::Object* root : s.world().roots()) {
    if (root->name() == "survivalComponents") return root->active_self();
  }
  return false;
}

TEST(SurvivalStart, ArmsTheChosenGunAndSetsUpScreenAndSound) {
  // Arguments are the mode (2 is survival) and the gun. Gun 4 is expected in the weapon list as
  // slot 5, so the two numberings are one apart.
  SurvivalWorld s(2, 4);
  ASSERT_TRUE(survival_group_active(s));
  EXPECT_EQ(game::GameManager::Instance.get(), nullptr);  // the story controller stepped aside
  game::GameManagerSurvival& c = s.controller();
  ASSERT_NE(c.Player.get(), nullptr);
  EXPECT_TRUE(c.Player->active_in_hierarchy());
  EXPECT_NE(c.hudMenu.get(), nullptr);
  auto* list = s.world().find("FPS Weapons")->get_component<kit::WeaponList>();
  EXPECT_EQ(list->first_weapon, 5);
  EXPECT_TRUE(list->weapon(5)->owned);
  ASSERT_NE(c.Cam.get(), nullptr);
  // 1.7777778 is 16/9, the same shape as the 1280 by 720 requested below (1280 / 720).
  EXPECT_FLOAT_EQ(c.Cam->aspect, 1.7777778f);
  EXPECT_EQ(s.world().screen().requested_width, 1280);
  EXPECT_EQ(s.world().screen().requested_height, 720);
  EXPECT_FLOAT_EQ(s.master_volume(), 1.0f);
  ASSERT_NE(c.Environment.get(), nullptr);
  EXPECT_TRUE(c.Environment->active_self());
  EXPECT_EQ(Constants::sceneToLoad, 2);
}

TEST(SurvivalStart, TheHudPicturesTheChosenGunWhenTheLevelSelectionNeverOpened) {
  // Survival is reached from the mode menu, so the level selection's picture list stays empty.
  ASSERT_TRUE(std::all_of(Constants::gunsImagesArray.begin(), Constants::gunsImagesArray.end(),
                          [](const auto& picture) { return picture.empty(); }));
  // Built only after the assertion above, because the constructor loads the scene and the picture
  // has to be found while the array is still empty.
  SurvivalWorld s(2, 4);
  const eng::Image* picture = s.controller().hudMenuWeaponImage.get();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->sprite, "Assault Rifle");
}

TEST(SurvivalStart, AStoryLevelLeavesTheSurvivalComponentsAsleep) {
  SurvivalWorld s(1, 0, 1);
  EXPECT_FALSE(survival_group_active(s));
  EXPECT_EQ(game::MyWaveManager::Instance.get(), nullptr);
  EXPECT_EQ(game::GameManagerSurvival::Instance.get(), nullptr);
  // In survival the first wave comes at 5 s, so 6 s is long enough for a wrongly woken spawner to
  // have logged it.
  s.seconds(6.0);
  EXPECT_FALSE(s.game().log().contains(eng::LogLevel::info, "Wave Number 1"));
  EXPECT_EQ(Constants::sceneToLoad, 1);
}

TEST(SurvivalArena, SpawnPointsAreSpreadOverTheYardAndInSightOfTheStart) {
  SurvivalWorld s;
  const auto points = s.world().find_all_with_tag("enemyspawner");
  ASSERT_GE(points.size(), 4u);
  // One bit for each quarter of the yard: 1 + 2 + 4 + 8 = 15 when every quarter holds a point. A
  // point within 1 unit of either axis sets no bit.
  int quadrants = 0;
  const kit::PhysicsWorld& physics = kit::PhysicsWorld::of(s.world());
  const glm::vec3 start = s.controller().Player->world_position();
  for (eng::Object* point : points) {
    const glm::vec3 p = point->world_position();
    SCOPED_TRACE(point->name());
    if (p.x < -1 && p.z < -1) quadrants |= 1;
    if (p.x > 1 && p.z < -1) quadrants |= 2;
    if (p.x < -1 && p.z > 1) quadrants |= 4;
    if (p.x > 1 && p.z > 1) quadrants |= 8;
    EXPECT_GT(std::hypot(p.x - start.x, p.z - start.z), 10.0f);
    // Ground under it, and nothing between it and the player's start at chest height.
    auto ground = physics.raycast(p + glm::vec3(0, 2, 0), p - glm::vec3(0, 1, 0), kit::layer::kStatic);
    // Fatal, since the next line dereferences the hit. The ray runs from 2 above the point to 1
    // below it, so ground further down counts as none.
    ASSERT_TRUE(ground.has_value());
    EXPECT_NEAR(ground->point.y, 0.0f, 0.05f);
    EXPECT_FALSE(physics.raycast(start + glm::vec3(0, 1.2f, 0), p + glm::vec3(0, 1.2f, 0), kit::layer::kStatic));
  }
  EXPECT_EQ(quadrants, 15);
}

TEST(PlayerDeath, StoresTheGameTimeWithoutThePauseAndOpensTheFailMenuThreeAndAHalfSecondsLater) {
  SurvivalWorld s;
  s.store().set_float("survivalTime", 999.0f);  // the last run is kept, not the longest
  s.seconds(4.0);
  // These frames run at time scale 0, so now() stands still and the 10 s must not show up in the
  // stored time.
  s.pause_for(10.0);
  s.seconds(3.0);
  const double died = s.now();
  s.player().damage(1000.0f);
  ASSERT_TRUE(s.player().dead());

  // No frame runs between the damage and these checks, so the time has to be stored, and the
  // screen and sound changed, within the damage call itself.
  const float stored = s.store().get_float("survivalTime");
  EXPECT_FLOAT_EQ(stored, static_cast<float>(died));
  // 4 s before the pause plus 3 s after it, and the one frame the SurvivalWorld constructor
  // already ran.
  EXPECT_NEAR(stored, 7.0f + kFrame, 0.05f);
  EXPECT_TRUE(s.game().log().contains(eng::LogLevel::info, "Survival time    " + eng::format_float(stored)));

  // At once: silence, the player and camera rig gone, the HUD hidden, the cover shown.
  game::GameManagerSurvival& c = s.controller();
  EXPECT_TRUE(c.ending());
  EXPECT_FLOAT_EQ(s.master_volume(), 0.0f);
  EXPECT_FALSE(c.Player->active_self());
  ASSERT_NE(c.hudMenu.get(), nullptr);
  EXPECT_FALSE(c.hudMenu->active_self());
  ASSERT_NE(c.loadingPanel.get(), nullptr);
  EXPECT_TRUE(c.loadingPanel->active_self());
  s.frames(1);
  // The lookup also sees inactive objects, so null means the camera has left the world and is not
  // merely switched off. It is checked after a frame has run.
  EXPECT_EQ(game::find_with_tag_including_inactive(s.world(), "MainCamera"), nullptr);

  // Stops about one frame short of 3.5 s to show the menu is still closed, then allows three more
  // frames for it to open. Together the two steps bound the delay from both sides.
  s.run_until([&] { return s.now() >= died + 3.5 - kFrame; }, 4.0);
  EXPECT_FALSE(s.fail_menu_open());
  ASSERT_TRUE(s.run_until([&] { return s.fail_menu_open(); }, 3 * kFrame));
  EXPECT_NEAR(s.now() - died, 3.5, 2 * kFrame);
  EXPECT_FALSE(c.loadingPanel->active_self());
  s.seconds(3.0);
  EXPECT_EQ(s.fail_menus(), 1u);
  // The fixture keeps a fake video ad ready, so an interstitial request would have shown and been
  // counted. Zero therefore means none was made.
  EXPECT_EQ(s.interstitials(), 0u);
  EXPECT_FLOAT_EQ(s.master_volume(), 0.0f);
}

TEST(PlayerDeath, ASecondFailRequestOpensNoSecondMenu) {
  SurvivalWorld s;
  s.seconds(1.0);
  s.player().damage(1000.0f);
  s.seconds(1.0);
  // Falls 1 s after the death, while the first request's 3.5 s delay is still running. The 5 s
  // that follow outlast a fresh 3.5 s delay too, so a second menu would have had time to open.
  s.controller().FailMenu();
  s.seconds(5.0);
  EXPECT_EQ(s.fail_menus(), 1u);
}

// Counted from the last enemy's death, the player dies at 4 s, the menu opens at about 7.5 s and
// wave 2 is due at 12 s, roughly 4.5 s after the menu and within the 6 s limit.
TEST(PlayerDeath, BetweenWavesTheNextWaveStillComesBehindTheFailMenu) {
  SurvivalWorld s;
  ASSERT_TRUE(s.run_until([&] { return s.spawner().waveNumber == 1; }, 6.0));
  s.frames(1);
  s.kill_living_enemies();
  const double ended = s.now();
  s.seconds(4.0);
  s.player().damage(1000.0f);
  ASSERT_TRUE(s.run_until([&] { return s.fail_menu_open(); }, 4.0));
  EXPECT_EQ(s.spawner().waveNumber, 1);
  ASSERT_TRUE(s.run_until([&] { return s.spawner().waveNumber == 2; }, 6.0));
  EXPECT_NEAR(s.now() - ended, 12.0, 2 * kFrame);
  EXPECT_EQ(s.living_enemies().size(), 4u);
  EXPECT_EQ(s.fail_menus(), 1u);
  EXPECT_EQ(s.interstitials(), 0u);
}

TEST(FailMenu, RestartStartsANewRunInSurvival) {
  SurvivalWorld s;
  ASSERT_TRUE(s.run_until([&] { return s.spawner().waveNumber == 1; }, 6.0));
  s.frames(1);
  s.kill_living_enemies();
  s.seconds(2.0);
  s.player().damage(1000.0f);
  ASSERT_TRUE(s.run_until([&] { return s.fail_menu_open(); }, 4.0));
  s.frames(1);
  eng::Object* restart = s.world().find_with_tag(game::tags::FailedMenu)->find_descendant("Restart");
  ASSERT_NE(restart, nullptr);
  ASSERT_TRUE(restart->get_component<eng::Button>()->press());
  // now() counts from the scene load and is past 10 s by this point, so a value under 1 s shows
  // that the scene was loaded again. The instance check matters because spawner() below requires
  // it. player() was looked up once, for the first run, and is not used after this.
  ASSERT_TRUE(s.run_until([&] { return s.now() < 1.0 && game::MyWaveManager::Instance.get(); }, 1.0));
  s.frames(1);

  EXPECT_EQ(Constants::sceneToLoad, 2);
  EXPECT_EQ(s.world().scene_name(), "Gameplay");
  EXPECT_TRUE(survival_group_active(s));
  EXPECT_FALSE(s.fail_menu_open());
  EXPECT_FLOAT_EQ(s.master_volume(), 1.0f);
  // Wave 1 pays 100 + 10 × 1 = 110, and the reload must neither clear it nor pay it again.
  EXPECT_EQ(s.cash(), 110);  // the first run's pay is kept
  EXPECT_EQ(s.spawner().waveNumber, 0);
  // The lambda returns a double, so it uses EXPECT_TRUE: a fatal ASSERT needs a function returning
  // void.
  const double restarted_wave = [&] {
    EXPECT_TRUE(s.run_until([&] { return s.spawner().waveNumber == 1; }, 6.0));
    return s.now();
  }();
  // Measured on the new run's clock, which started again from zero, so the first wave is due at 5
  // s as in any run.
  EXPECT_NEAR(restarted_wave, 5.0, 3 * kFrame);
  EXPECT_EQ(s.living_enemies().size(), 3u);
  EXPECT_EQ(s.interstitials(), 0u);
}

}  // namespace

// The pause menu: resume, restart, main menu, the panels it opens on top, and its time-scale line.

#include <gtest/gtest.h>

#include "game/survival/game_manager_survival.h"
#include "hud_world.h"

namespace {

using game::Constants;
using hud_test::HudWorld;

// The lookup by tag must come back empty straight after the press, before a frame has run; the
// object itself is looked up by name only after one more frame, so the test allows its removal to
// take until then.
TEST(PauseMenu, ResumeShowsTheHudAndItsControlsRemovesThePanelAndRunsTheClock) {
  HudWorld h;
  h.play();
  ASSERT_TRUE(HudWorld::press(h.pause().object(), "Resume"));
  EXPECT_TRUE(h.hud_root().active_self());
  EXPECT_TRUE(h.shown("canvasPanel"));
  EXPECT_TRUE(h.shown("miniMapPanel"));
  EXPECT_FLOAT_EQ(h.time_scale(), 1.0f);
  EXPECT_EQ(h.panel(game::tags::PausedMenu), nullptr);
  h.frames(1);
  EXPECT_EQ(h.world().find("GamePauseMenu(Clone)"), nullptr);
  // Play goes on: the HUD's buttons work again.
  EXPECT_TRUE(h.press_hud("AutoOnFunc"));
}

TEST(PauseMenu, RestartReloadsTheSameLevelWhichStartsWithTheClockRunning) {
  HudWorld h;
  h.play(2);
  // A handle instead of a pointer: once the reload has destroyed the old HUD it reads null, where
  // a raw pointer would dangle.
  eng::Handle<game::HudMenuListener> before = &h.hud();
  game::GamePausedMenuListener& menu = h.pause();
  const std::size_t ads = h.interstitials();
  ASSERT_TRUE(HudWorld::press(menu.object(), "Restart"));
  EXPECT_EQ(h.panel(game::tags::PausedMenu), nullptr);
  EXPECT_FLOAT_EQ(h.time_scale(), 0.0f);  // left stopped; the reloaded level restarts it
  h.frames(3);
  // Restart must leave these two statics as play(2) set them, for they tell the reloaded scene
  // which mode and level to build: 1 and 2 give Level2(Clone).
  EXPECT_EQ(Constants::sceneToLoad, 1);
  EXPECT_EQ(Constants::selectedLevel, 2);
  EXPECT_NE(h.world().find("Level2(Clone)"), nullptr);
  EXPECT_FLOAT_EQ(h.time_scale(), 1.0f);
  EXPECT_EQ(before.get(), nullptr);  // a new HUD came with the reloaded scene
  ASSERT_NE(game::HudMenuListener::Instance.get(), nullptr);
  EXPECT_TRUE(h.hud_root().active_self());
  // Unlike Menu, Restart asks for no ad, not even in the frames of the reload.
  EXPECT_EQ(h.interstitials(), ads);
}

TEST(PauseMenu, MenuLeavesModeZeroAsksForOneInterstitialAndLoadsTheStartScene) {
  HudWorld h;
  h.play();
  game::GamePausedMenuListener& menu = h.pause();
  // Both counts are taken with the pause menu already open, so whatever play and the pause asked
  // for is left out and the differences belong to the press alone.
  const std::size_t ads = h.interstitials();
  std::size_t requests = h.game().scene_loader().requests().size();
  ASSERT_TRUE(HudWorld::press(menu.object(), "Menu"));
  EXPECT_EQ(Constants::sceneToLoad, 0);
  EXPECT_EQ(h.interstitials(), ads + 1);
  // The request is there at the press, while the scene itself changes in the frames run below.
  ASSERT_EQ(h.game().scene_loader().requests().size(), requests + 1);
  EXPECT_EQ(h.game().scene_loader().requests().back(), "Main_Menu");
  h.frames(2);
  EXPECT_EQ(h.world().scene_name(), "Main_Menu");
  EXPECT_FLOAT_EQ(h.time_scale(), 1.0f);  // the start-up sets it
}

// The button is the name of the object pressed inside the pause menu; the tag is what the panel it
// opens is found by.
struct OnTop {
  const char* button;
  std::string_view tag;
};

class PauseMenuOnTop : public ::testing::TestWithParam<OnTop> {};

TEST_P(PauseMenuOnTop, OpensItsPanelOverThePauseMenuWithAClickAndTheClockStopped) {
  HudWorld h;
  h.play();
  game::GamePausedMenuListener& menu = h.pause();
  ASSERT_TRUE(HudWorld::press(menu.object(), GetParam().button));
  h.frames(1);
  EXPECT_NE(h.panel(GetParam().tag), nullptr);
  EXPECT_NE(h.panel(game::tags::PausedMenu), nullptr);
  EXPECT_FLOAT_EQ(h.time_scale(), 0.0f);
  EXPECT_TRUE(h.playing("buttonclick"));
}

// No name generator is given, so the cases are numbered 0 to 2 in this order; a new one at the end
// leaves the others' names alone.
INSTANTIATE_TEST_SUITE_P(Panels, PauseMenuOnTop,
                         ::testing::Values(OnTop{"ShowMedikitPanel", game::tags::MedikitMenu},
                                           OnTop{"ShowGrandesPanel", game::tags::GranadeMenu},
                                           OnTop{"ShowSettings", game::tags::SettingsMenu}));

TEST(PauseMenu, WritesTheTimeScaleToTheLogEveryFrameWhileOpen) {
  HudWorld h;
  h.play();
  game::GamePausedMenuListener& menu = h.pause();
  // Counts whole-line matches, so the spacing and spelling must be exactly the menu's and only
  // lines reporting a scale of 0 count. The log may already hold some from the opening, hence the
  // comparison with a count taken before.
  auto count = [&] {
    std::size_t n = 0;
    for (const eng::LogLine& line : h.game().log().lines()) n += line.text == "TIME  SCALEE    0" ? 1 : 0;
    return n;
  };
  const std::size_t before = count();
  h.frames(5);
  EXPECT_EQ(count(), before + 5);
  menu.Resume();
  h.frames(3);
  EXPECT_EQ(count(), before + 5);
}

}  // namespace

namespace {

TEST(PauseMenu, InSurvivalThePauseAndResumeGoThroughTheSurvivalController) {
  hud_test::HudWorld h;
  h.play(1, 2);
  game::GameManagerSurvival* survival = game::GameManagerSurvival::Instance.get();
  ASSERT_NE(survival, nullptr);
  ASSERT_NE(survival->loadingPanel.get(), nullptr);
  // Called directly, so the loading panel can be seen before the pause menu replaces it; the 3.6
  // seconds below must outlast that panel.
  h.hud().PauseGame();
  EXPECT_TRUE(survival->loadingPanel->active_self());
  h.seconds(3.6);
  ASSERT_NE(h.panel(game::tags::PausedMenu), nullptr);
  EXPECT_FALSE(survival->loadingPanel->active_self());
  EXPECT_FALSE(h.hud_root().active_self());
  h.panel(game::tags::PausedMenu)->get_component<game::GamePausedMenuListener>()->Resume();
  EXPECT_TRUE(h.hud_root().active_self());
  EXPECT_TRUE(h.shown("canvasPanel"));
  EXPECT_FLOAT_EQ(h.time_scale(), 1.0f);
}

}  // namespace

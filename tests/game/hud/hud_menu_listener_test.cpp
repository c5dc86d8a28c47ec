// The HUD during a story level: its starting state from the store, the auto-fire switch, medikit
// use with its timed heal, grenade counting, and the pause sequence that opens the pause menu.

#include <gtest/gtest.h>

#include <optional>

#include "hud_world.h"

namespace {

using game::Constants;
using hud_test::HudWorld;

// One start of the HUD: what the store holds beforehand, what it must hold afterwards, and which
// half of the switch is visible.
struct AutoOnCase {
  std::optional<int> stored;  // nothing: a fresh install
  int stored_after;
  bool on_shown;
};

class HudAutoFireStart : public ::testing::TestWithParam<AutoOnCase> {};

TEST_P(HudAutoFireStart, ShowsTheSwitchAsStoredAndStoresOnWhenTheKeyIsMissing) {
  const AutoOnCase c = GetParam();
  HudWorld h;
  // Written before play(), since the HUD reads the store as the scene starts; for nullopt the key
  // stays missing, which is a different case from a stored 0.
  if (c.stored) h.store().set_int("AutoOn", *c.stored);
  h.play();
  // The default of -1 tells a missing key from a stored 0.
  EXPECT_EQ(h.store().get_int("AutoOn", -1), c.stored_after);
  EXPECT_EQ(h.shown("AutoOn"), c.on_shown);
  EXPECT_EQ(h.shown("AutoOff"), !c.on_shown);
  EXPECT_EQ(h.world().find_component<kit::PlayerController>()->auto_fire, c.on_shown);
}

// The value 5 shows that the switch does not simply test for non-zero: 0 and 5 both give the off
// state and stay as stored, while a missing key becomes 1.
INSTANTIATE_TEST_SUITE_P(Cases, HudAutoFireStart,
                         ::testing::Values(AutoOnCase{std::nullopt, 1, true}, AutoOnCase{1, 1, true},
                                           AutoOnCase{0, 0, false}, AutoOnCase{5, 5, false}));

TEST(Hud, TheSwitchTurnsAutoFireOffAndOnAgainThroughItsTwoButtons) {
  HudWorld h;
  h.play();
  kit::PlayerController& controller = *h.world().find_component<kit::PlayerController>();
  // Each button is named after the state it is shown in, so pressing AutoOnFunc switches auto-fire
  // off and AutoOffFunc switches it on.
  ASSERT_TRUE(h.press_hud("AutoOnFunc"));
  EXPECT_EQ(h.store().get_int("AutoOn", -1), 0);
  EXPECT_FALSE(h.shown("AutoOn"));
  EXPECT_TRUE(h.shown("AutoOff"));
  EXPECT_FALSE(controller.auto_fire);
  EXPECT_FALSE(h.press_hud("AutoOnFunc"));  // hidden with its group
  ASSERT_TRUE(h.press_hud("AutoOffFunc"));
  EXPECT_EQ(h.store().get_int("AutoOn", -1), 1);
  EXPECT_TRUE(h.shown("AutoOn"));
  EXPECT_FALSE(h.shown("AutoOff"));
  EXPECT_TRUE(controller.auto_fire);
}

TEST(Hud, TheCountersStartFromTheStore) {
  HudWorld h;
  h.store().set_int("TotalMedikits", 3);
  h.store().set_int("TotalGranades", 0);
  h.play();
  EXPECT_TRUE(h.shown("useMedikitBtn"));
  EXPECT_FALSE(h.shown("buyMedikitBtn"));
  EXPECT_EQ(h.text_of("medikitsLeftText"), "3");
  EXPECT_FALSE(h.shown("useGrenadeBtn"));
  EXPECT_TRUE(h.shown("buyGrenadeBtn"));
}

// A level with the enemies stood down and the player hurt to a known value.
class HudMedikit : public ::testing::Test {
 protected:
  // Brings the player to exactly hurt_to hit points by dealing the difference: from 100, the
  // default of 40 takes 60 damage. The store is set before play() so the HUD counts the medikits
  // at its start, and the enemies are stood down first so no other damage shifts the value.
  void start(int medikits, float hurt_to = 40.0f) {
    h.store().set_int("TotalMedikits", medikits);
    h.play();
    h.stand_down_enemies();
    h.player().damage(h.player().hit_points - hurt_to);
    ASSERT_FLOAT_EQ(h.player().hit_points, hurt_to);
  }
  float hp() { return h.player().hit_points; }
  HudWorld h;
};

// Times count from the press: the cue starts at about 0.5 s, the heal of 30 and the effect come at
// 1.25 s, and the effect goes about one second after that. The waits below stop just before or
// just after these moments.
TEST_F(HudMedikit, HealsThirtyOnePointTwoFiveSecondsAfterThePressWithCueFlashAndEffect) {
  start(2);
  ASSERT_TRUE(h.press_hud("ConsumeAndUpdateMedikitStatus"));
  EXPECT_EQ(h.store().get_int("TotalMedikits"), 1);
  EXPECT_EQ(h.text_of("medikitsLeftText"), "1");
  EXPECT_TRUE(h.shown("useMedikitBtn"));

  h.seconds(0.45);
  EXPECT_FALSE(h.playing("healthup"));
  h.seconds(0.1);
  EXPECT_TRUE(h.playing("healthup"));
  h.seconds(0.6);  // 1.15 s
  EXPECT_FLOAT_EQ(hp(), 40.0f);
  EXPECT_FALSE(h.shown("healEffect"));
  h.seconds(0.15);  // 1.3 s
  EXPECT_FLOAT_EQ(hp(), 70.0f);
  EXPECT_TRUE(h.shown("healEffect"));
  kit::ScreenFlash* flash = h.hud().healEffectComponent.get();
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ(flash, h.world().find_with_tag("MainCamera")->get_component<kit::ScreenFlash>());
  EXPECT_GT(flash->current_colour().a, 0.5f);
  EXPECT_FLOAT_EQ(flash->current_colour().r, 1.0f);
  EXPECT_FLOAT_EQ(flash->current_colour().g, 1.0f);
  h.seconds(0.9);  // 2.2 s
  EXPECT_TRUE(h.shown("healEffect"));
  h.seconds(0.1);
  EXPECT_FALSE(h.shown("healEffect"));
  EXPECT_FLOAT_EQ(hp(), 70.0f);
}

TEST_F(HudMedikit, TheLastMedikitStillHealsAndBringsBackTheBuyButtonLeavingTheCounterText) {
  start(1);
  ASSERT_TRUE(h.press_hud("ConsumeAndUpdateMedikitStatus"));
  EXPECT_EQ(h.store().get_int("TotalMedikits"), 0);
  EXPECT_FALSE(h.shown("useMedikitBtn"));
  EXPECT_TRUE(h.shown("buyMedikitBtn"));
  // Using the last one swaps the buttons without rewriting the counter, so it still reads 1
  // although the store holds 0.
  EXPECT_EQ(h.text_of("medikitsLeftText"), "1");
  h.seconds(1.3);
  EXPECT_FLOAT_EQ(hp(), 70.0f);
}

TEST_F(HudMedikit, WithNoneLeftNothingHappens) {
  start(0);
  // Called directly, because with no medikits the use button is hidden and a press on it would
  // fail.
  h.hud().ConsumeAndUpdateMedikitStatus();
  h.seconds(2.5);
  EXPECT_FLOAT_EQ(hp(), 40.0f);
  EXPECT_EQ(h.store().get_int("TotalMedikits", -1), 0);
  EXPECT_FALSE(h.playing("healthup"));
  EXPECT_TRUE(h.shown("buyMedikitBtn"));
}

TEST_F(HudMedikit, TwoPressesWithinTheWaitGiveTwoHeals) {
  // Starting at 20 leaves room for two heals of 30: 20, 50, 80.
  start(2, 20.0f);
  ASSERT_TRUE(h.press_hud("ConsumeAndUpdateMedikitStatus"));
  h.seconds(0.5);
  ASSERT_TRUE(h.press_hud("ConsumeAndUpdateMedikitStatus"));
  EXPECT_EQ(h.store().get_int("TotalMedikits"), 0);
  // Each press has its own wait of 1.25 s: the first heal falls due at 1.25 s and the second at
  // 0.5 + 1.25 = 1.75 s, so the checks at 1.3 s and 1.8 s see one heal and then two.
  h.seconds(0.8);
  EXPECT_FLOAT_EQ(hp(), 50.0f);
  h.seconds(0.5);
  EXPECT_FLOAT_EQ(hp(), 80.0f);
}

TEST_F(HudMedikit, AHealWaitingWhenAShopOpensFinishesAfterTheShopCloses) {
  start(1);
  ASSERT_TRUE(h.press_hud("ConsumeAndUpdateMedikitStatus"));
  // 0.3 s of the wait is used up here, which leaves 0.95 s to run after the shop closes: still
  // nothing at 0.9 s, healed at 1.0 s.
  h.seconds(0.3);
  ASSERT_TRUE(h.press_hud("ShowMedikitMenu"));
  EXPECT_FLOAT_EQ(h.time_scale(), 0.0f);
  EXPECT_NE(h.panel(game::tags::MedikitMenu), nullptr);
  // These five seconds pass with the time scale at 0, so the heal's wait, which counts game time,
  // does not advance.
  h.seconds(5.0);
  EXPECT_FLOAT_EQ(hp(), 40.0f);
  // The shop closes as its close button does from the HUD: the clock runs again.
  h.world().time().time_scale = 1.0f;
  game::close_panel(h.world(), game::tags::MedikitMenu);
  h.seconds(0.9);
  EXPECT_FLOAT_EQ(hp(), 40.0f);
  h.seconds(0.1);
  EXPECT_FLOAT_EQ(hp(), 70.0f);
}

// Counts the thrown grenades still in the world; one that has exploded is no longer found.
int live_grenades(HudWorld& h) { return static_cast<int>(h.world().find_components<kit::Grenade>().size()); }

TEST(HudGrenades, TheLevelStartsWithTheStoredGrenadesAndTheButtonThrowsOne) {
  HudWorld h;
  h.store().set_int("TotalGranades", 2);
  h.play();
  h.stand_down_enemies();
  auto* weapons = h.world().find("FPS Weapons")->get_component<kit::WeaponList>();
  ASSERT_EQ(weapons->weapon(kit::WeaponList::kGrenade)->object().name(), "Grenade");
  EXPECT_EQ(weapons->grenade_count(), 2);
  EXPECT_EQ(h.text_of("granadesLeftText"), "2");

  ASSERT_TRUE(h.press_hud("ConsumeAndUpdateGranadesStatus"));
  EXPECT_EQ(h.store().get_int("TotalGranades"), 1);
  EXPECT_EQ(weapons->grenade_count(), 1);
  EXPECT_EQ(h.text_of("granadesLeftText"), "1");
  EXPECT_EQ(live_grenades(h), 1);
  // A second press within the throw's cooldown throws nothing and uses nothing.
  ASSERT_TRUE(h.press_hud("ConsumeAndUpdateGranadesStatus"));
  // press() reports that the button was clicked, not that a grenade was thrown, so it returns true
  // here while the counts stay put.
  EXPECT_EQ(h.store().get_int("TotalGranades"), 1);
  h.seconds(1.1);
  ASSERT_TRUE(h.press_hud("ConsumeAndUpdateGranadesStatus"));
  EXPECT_EQ(h.store().get_int("TotalGranades"), 0);
  EXPECT_EQ(weapons->grenade_count(), 0);
  EXPECT_FALSE(h.shown("useGrenadeBtn"));
  EXPECT_TRUE(h.shown("buyGrenadeBtn"));
  h.seconds(1.1);
  // The cooldown is over by now, so the empty stock alone must stop this throw and keep the count
  // from going below 0.
  h.hud().ConsumeAndUpdateGranadesStatus();
  EXPECT_EQ(h.store().get_int("TotalGranades"), 0);

  // A purchase during play refreshes the counter, the button and the kit's grenades.
  h.store().set_int("TotalGranades", 3);
  h.hud().BuyAndUpdateGranadesStatus();
  EXPECT_TRUE(h.shown("useGrenadeBtn"));
  EXPECT_FALSE(h.shown("buyGrenadeBtn"));
  EXPECT_EQ(h.text_of("granadesLeftText"), "3");
  EXPECT_EQ(weapons->grenade_count(), 3);
}

TEST(HudGrenades, TheGrenadeKeyThrowsOneAndAThrowThroughTheKitIsCountedToo) {
  HudWorld h;
  h.store().set_int("TotalGranades", 3);
  h.play();
  h.stand_down_enemies();
  h.world().input().press_key(eng::Key::grenade);
  h.frames(1);
  EXPECT_EQ(h.store().get_int("TotalGranades"), 2);
  EXPECT_EQ(live_grenades(h), 1);
  h.seconds(1.1);
  auto* weapons = h.world().find("FPS Weapons")->get_component<kit::WeaponList>();
  ASSERT_TRUE(weapons->throw_grenade());  // as the touch pad's grenade area does
  // This throw does not go through the HUD's operation; the HUD has one frame to notice it and
  // take one from the store.
  h.frames(1);
  EXPECT_EQ(h.store().get_int("TotalGranades"), 1);
  EXPECT_EQ(h.text_of("granadesLeftText"), "1");
}

TEST(HudGrenades, AThrownGrenadeExplodesAndKillsTheEnemyItLandsBy) {
  HudWorld h;
  h.store().set_int("TotalGranades", 1);
  h.play();
  h.stand_down_enemies();
  h.frames(1);
  eng::Object* camera = h.world().find_with_tag("MainCamera");
  ASSERT_NE(camera, nullptr);
  // An enemy stands where the grenade comes down in front of the player.
  eng::Object& enemy = kit::make_enemy(
      h.world(), {.position = camera->world_position() + kit::forward_of(*camera) * 6.0f - glm::vec3(0, 1.5f, 0)});
  // This enemy was made after stand_down_enemies() ran, so it has to be switched off on its own to
  // stay on its spot.
  enemy.get_component<kit::EnemyAi>()->set_enabled(false);
  ASSERT_TRUE(h.press_hud("ConsumeAndUpdateGranadesStatus"));
  h.seconds(3.0);
  EXPECT_EQ(live_grenades(h), 0);
  EXPECT_LT(enemy.get_component<kit::NpcDamage>()->hit_points, 100.0f);
}

TEST(HudGrenades, TheBuyButtonStopsTheClockAndOpensTheGrenadeShop) {
  HudWorld h;
  h.play();
  ASSERT_TRUE(h.press_hud("ShowGranadesMenu"));
  EXPECT_FLOAT_EQ(h.time_scale(), 0.0f);
  EXPECT_NE(h.panel(game::tags::GranadeMenu), nullptr);
}

// The 3.5 s count in real time because the press has already stopped the game clock; a wait in
// game time would not end.
TEST(HudPause, TheFightFreezesAtThePressAndThePauseMenuOpensThreeAndAHalfRealSecondsLater) {
  HudWorld h;
  h.play();
  game::GameManager& story = *game::GameManager::Instance.get();
  kit::PlayerStatus& player = h.player();
  ASSERT_TRUE(h.press_hud("PauseGame"));
  EXPECT_FLOAT_EQ(h.time_scale(), 0.0f);
  EXPECT_FALSE(h.shown("canvasPanel"));
  EXPECT_FALSE(h.shown("miniMapPanel"));
  EXPECT_TRUE(story.loadingPanel->active_self());
  EXPECT_TRUE(h.hud_root().active_self());

  // Under the cover the game clock stands still, so nothing there can reach the player.
  const double pressed_game = h.world().time().game_time;
  const double pressed_real = h.world().time().real_time;
  const float hit_points = player.hit_points;
  h.seconds(3.4);
  EXPECT_EQ(h.panel(game::tags::PausedMenu), nullptr);
  EXPECT_DOUBLE_EQ(h.world().time().game_time, pressed_game);
  // Real time has moved on, which shows that the frames did run and that the still game clock is
  // not just a lack of steps.
  EXPECT_GT(h.world().time().real_time - pressed_real, 3.3);
  EXPECT_FLOAT_EQ(player.hit_points, hit_points);
  h.seconds(0.15);
  EXPECT_NE(h.panel(game::tags::PausedMenu), nullptr);
  EXPECT_FLOAT_EQ(h.time_scale(), 0.0f);
  EXPECT_FALSE(story.loadingPanel->active_self());
  EXPECT_FALSE(h.hud_root().active_self());
  EXPECT_FALSE(h.hud().pausing());
}

TEST(HudPause, ASecondPressWhilePausingStartsNoSecondPause) {
  HudWorld h;
  h.play();
  h.hud().PauseGame();
  h.seconds(1.0);
  h.hud().PauseGame();
  // A sequence begun by the second press would be due at 1.0 + 3.5 = 4.5 s. At 4.0 s the menu is
  // there once, and the wait after Resume() below runs past 4.5 s to catch a late one.
  h.seconds(3.0);
  ASSERT_EQ(h.world().find_all_with_tag(game::tags::PausedMenu).size(), 1u);
  // After resuming, no second sequence pauses the game again.
  h.panel(game::tags::PausedMenu)->get_component<game::GamePausedMenuListener>()->Resume();
  h.seconds(4.0);
  EXPECT_EQ(h.panel(game::tags::PausedMenu), nullptr);
  EXPECT_FLOAT_EQ(h.time_scale(), 1.0f);
}

TEST(HudPause, WithNoModePausingShowsNoCoverAndStillOpensTheMenu) {
  HudWorld h;
  h.play();
  game::GameManager& story = *game::GameManager::Instance.get();
  // Cleared after play(), so the scene loads as a story level and the pause alone finds no mode.
  Constants::sceneToLoad = 0;
  h.hud().PauseGame();
  EXPECT_FALSE(story.loadingPanel->active_self());
  h.seconds(3.6);
  EXPECT_NE(h.panel(game::tags::PausedMenu), nullptr);
  EXPECT_TRUE(h.hud_root().active_self());  // nothing hid it through a controller
}

TEST(HudPause, AHostageKilledJustBeforeThePauseMenuOpensStillFailsTheLevelAfterResuming) {
  // The message outlasts the pause sequence, which hides the HUD: the message and its Fail must
  // survive that and go on once play resumes.
  HudWorld h;
  h.play(11);
  h.stand_down_enemies();
  h.hud().PauseGame();
  // The hostage dies 2.5 s into the pause, 1.0 s before the menu opens at 3.5 s; the 1.1 s that
  // follow go past that.
  h.seconds(2.5);
  h.world().find("Girl")->get_component<kit::NpcDamage>()->apply_damage(10000.0f);
  h.seconds(1.1);
  ASSERT_NE(h.panel(game::tags::PausedMenu), nullptr);
  // Longer than the message's two seconds, yet those are counted in game time and the clock stands
  // still under the menu, so no ending starts.
  h.seconds(3.0);
  game::GameManager& story = *game::GameManager::Instance.get();
  EXPECT_FALSE(story.ending());
  h.panel(game::tags::PausedMenu)->get_component<game::GamePausedMenuListener>()->Resume();
  EXPECT_TRUE(h.shown("dialogPanel"));
  EXPECT_EQ(h.text_of("Message"), "A Hostage has been Killed");
  // The hostage died with the fight frozen: the whole message runs after the resume.
  h.seconds(1.9);
  EXPECT_FALSE(story.ending());
  h.seconds(0.2);
  EXPECT_TRUE(story.ending());
}

TEST(HudStoryPanel, ClosingAStoryPanelHidesItAndRunsTheClock) {
  HudWorld h;
  h.play();
  eng::Object& story_panel = h.world().create("BriefingPanel");
  // Stopped by hand so that the 1.0 below can come from CloseDialogPanel() alone.
  h.world().time().time_scale = 0.0f;
  h.hud().CloseDialogPanel(std::string("BriefingPanel"));
  EXPECT_FALSE(story_panel.active_self());
  EXPECT_FLOAT_EQ(h.time_scale(), 1.0f);
}

}  // namespace

namespace {

TEST(HudPause, TheBackKeyStartsTheSamePauseSequenceButNotOverAFrozenShop) {
  HudWorld h;
  h.play();
  h.world().input().press_key(eng::Key::back);
  h.frames(1);
  EXPECT_TRUE(h.hud().pausing());
  EXPECT_FLOAT_EQ(h.time_scale(), 0.0f);
  h.seconds(3.6);
  EXPECT_NE(h.panel(game::tags::PausedMenu), nullptr);

  HudWorld shop;
  shop.play();
  ASSERT_TRUE(shop.press_hud("ShowMedikitMenu"));
  shop.world().input().press_key(eng::Key::back);
  shop.frames(1);
  // The shop has already stopped the clock, and the key must not start a pause over it; the 3.6 s
  // below are enough for a sequence started here to open its menu.
  EXPECT_FALSE(shop.hud().pausing());
  shop.seconds(3.6);
  EXPECT_EQ(shop.panel(game::tags::PausedMenu), nullptr);
}

// The ways a mode can end that the pause is tried against: two in story and one in survival.
enum class Ending { cleared, player_died, survival_player_died };

class HudPauseDuringEnding : public ::testing::TestWithParam<Ending> {};

TEST_P(HudPauseDuringEnding, ThePauseButtonIsIgnoredAndTheResultPanelOpensOverNoHud) {
  HudWorld h;
  const bool survival = GetParam() == Ending::survival_player_died;
  h.play(1, survival ? 2 : 1);
  h.frames(2);
  if (GetParam() == Ending::cleared) {
    for (kit::EnemyAi* ai : h.world().find_components<kit::EnemyAi>()) {
      ai->object().get_component<kit::NpcDamage>()->apply_damage(10000.0f);
    }
  } else {
    h.player().damage(10000.0f);
  }
  // Half a second lets the ending begin; the check after it makes sure of that, as otherwise
  // PauseGame() would be tried against normal play.
  h.seconds(0.5);
  ASSERT_TRUE(game::mode_controller(h.world()).ending);
  h.hud().PauseGame();
  EXPECT_FALSE(h.hud().pausing());
  EXPECT_FLOAT_EQ(h.time_scale(), 1.0f);
  h.seconds(6.0);
  EXPECT_EQ(h.panel(game::tags::PausedMenu), nullptr);
  const std::string_view result = GetParam() == Ending::cleared ? game::tags::ClearMenu : game::tags::FailedMenu;
  EXPECT_NE(h.panel(result), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Endings, HudPauseDuringEnding,
                         ::testing::Values(Ending::cleared, Ending::player_died, Ending::survival_player_died));

}  // namespace

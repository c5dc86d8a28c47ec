/*
 * Drives the main menu, the quit panel and the more-games panel through a simulated front end. A
 * test builds a FrontEndWorld, steps frames until the start scene has opened its panels, presses
 * controls by object name, and then reads the results. Cues and recorded browser calls are read
 * straight after a press, while panel counts are read only after at least one more frame, since
 * panels open and close as frames run. Sounds are shared through AudioManager::Instance, so tests
 * that check a cue or its absence mostly silence everything first.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_backend.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "front_end_world.h"
#include "game/audio/audio_manager.h"
#include "game/core/panels.h"
#include "game/menus/main_menu_listener.h"
#include "game/menus/more_games_listener.h"
#include "platform/browser/desktop_browser.h"
#include "platform/platform.h"

namespace {

using frontend_testing::FrontEndWorld;

// A cue check asks whether the sound is playing now, so a cue left over from an earlier step would
// spoil it. AudioManager::Instance is dereferenced unchecked, so call this only once a world has
// started.
void stop_cues() {
  for (auto& sound : game::AudioManager::Instance->sounds) sound.source->stop();
}

TEST(MainMenu, AFreshSaveGrantsAndShows500CashLogsItAtErrorLevelAndTurnsTheOutputUp) {
  FrontEndWorld f(frontend_testing::Calendar::stored, false);
  // Lowered before the scene loads, so the 1.0 read at the end can only come from start-up raising
  // it.
  f.world().audio().set_master_volume(0.2f);
  f.load_start_scene();
  f.frames(2);
  // The fallback of -1 differs from the expected 500, so a grant that was shown but not stored
  // would fail here.
  EXPECT_EQ(f.world().store().get_int("TotalCash", -1), 500);
  EXPECT_EQ(f.text_of("totalCash"), "500");
  EXPECT_TRUE(f.game().log().contains(eng::LogLevel::error, "Total Cash  500"));
  EXPECT_FLOAT_EQ(f.world().audio().master_volume(), 1.0f);
  EXPECT_TRUE(game::MainMenuListener::instance);
}

// Separates a stored zero from a missing key: the grant of 500 is for a save with no cash entry,
// not for a player who has spent everything. The zero must be stored before the start scene loads.
TEST(MainMenu, AStoredCashOfZeroIsKept) {
  FrontEndWorld f(frontend_testing::Calendar::stored, false);
  f.world().store().set_int("TotalCash", 0);
  f.load_start_scene();
  f.frames(2);
  EXPECT_EQ(f.world().store().get_int("TotalCash", -1), 0);
  EXPECT_EQ(f.text_of("totalCash"), "0");
  EXPECT_TRUE(f.game().log().contains(eng::LogLevel::error, "Total Cash  0"));
}

// One row of the table: the object to press and the panels expected two frames later.
struct ForwardButton {
  const char* button;
  const char* opens;     // panel name that must be open afterwards
  bool main_menu_stays;  // opened over the main menu, or replacing it
};

TEST(MainMenu, ForwardButtonsClickAndOpenTheirPanel) {
  const ForwardButton cases[] = {
      {"playbtn", "modeselections", false}, {"Inventory", "Inventory", false},   {"Settings", "SettingsMenu", true},
      {"MoreGames", "MoreGamesMenu", true}, {"ShowExitPanel", "QuitMenu", true},
  };
  for (const ForwardButton& c : cases) {
    SCOPED_TRACE(c.button);
    // Each row needs its own world, because playbtn and Inventory take the main menu away and with
    // it the buttons of the later rows.
    FrontEndWorld f;
    f.frames(2);
    stop_cues();
    f.press(c.button);
    EXPECT_TRUE(f.cue_playing("buttonclick"));
    f.frames(2);
    EXPECT_EQ(f.count_open(c.opens), 1);
    EXPECT_EQ(f.count_open("MainMenu"), c.main_menu_stays ? 1 : 0);
  }
}

// The mode selection carries the same MainMenu tag as the panel it replaces, so a main menu left
// behind would make this count two.
TEST(MainMenu, PlayLeavesExactlyOnePanelTaggedMainMenuTheModeSelection) {
  FrontEndWorld f;
  f.frames(2);
  f.press("playbtn");
  f.frames(1);
  auto tagged = f.world().find_all_with_tag(game::tags::MainMenu);
  ASSERT_EQ(tagged.size(), 1u);
  EXPECT_EQ(tagged[0]->name(), "modeselections(Clone)");
}

TEST(MainMenu, RateUsAndPrivacyPolicyOpenTheConfiguredPagesSilently) {
  FrontEndWorld f;
  f.frames(2);
  stop_cues();
  f.press("RateUs");
  f.press("privacypolicy");
  EXPECT_FALSE(f.cue_playing("buttonclick"));
  ASSERT_EQ(f.browser().opened.size(), 2u);
  EXPECT_EQ(f.browser().opened[0], f.config().store_listing_url);
  EXPECT_EQ(f.browser().opened[1], f.config().privacy_policy_url);
  // rfind with start position 0 can match only at the beginning, so this is a prefix test.
  EXPECT_EQ(f.browser().opened[0].rfind("https://", 0), 0u);
}

TEST(MainMenu, TheBackKeyOpensOneQuitPanelWhoseNoClosesItAndYesQuits) {
  FrontEndWorld f;
  f.frames(2);
  f.world().input().press_key(eng::Key::back);
  f.frames(1);
  EXPECT_EQ(f.count_tagged(game::tags::QuitMenu), 1);
  f.world().input().press_key(eng::Key::back);
  f.frames(1);
  EXPECT_EQ(f.count_tagged(game::tags::QuitMenu), 1);  // a second press does not stack panels

  stop_cues();
  f.press("No");
  EXPECT_FALSE(f.cue_playing("buttonclick"));
  f.frames(1);
  EXPECT_EQ(f.count_tagged(game::tags::QuitMenu), 0);
  EXPECT_EQ(f.count_open("MainMenu"), 1);
  EXPECT_EQ(f.browser().quit_count, 0);

  // Opened again in the same world, which also shows that answering No does not block a later
  // quit.
  f.press("ShowExitPanel");
  f.frames(1);
  f.press("Yes");
  EXPECT_EQ(f.browser().quit_count, 1);
}

TEST(MainMenu, ItsOwnYesAndNoQuitAndCloseTheQuitPanel) {
  FrontEndWorld f;
  f.frames(2);
  f.press("ShowExitPanel");
  f.frames(1);
  // Calls the main menu listener's own methods, where the test above presses the quit panel's
  // buttons. By the time Yes() runs the panel is already closed, so quitting must not depend on it
  // being open.
  game::MainMenuListener::instance->No();
  f.frames(1);
  EXPECT_EQ(f.count_tagged(game::tags::QuitMenu), 0);
  game::MainMenuListener::instance->Yes();
  EXPECT_EQ(f.browser().quit_count, 1);
}

TEST(MainMenu, TheDesktopQuitEndsTheAppThroughTheWorld) {
  FrontEndWorld f;
  f.frames(2);
  // From here on the recording browser is out of use, so the quit is read from the world's own
  // flag instead of quit_count.
  platform::services(f.world())->browser = std::make_unique<platform::DesktopBrowser>(f.world());
  f.press("ShowExitPanel");
  f.frames(1);
  f.press("Yes");
  EXPECT_TRUE(f.world().quit_requested());
}

TEST(MoreGames, EachControlClicksAndOpensItsOwnAddressAndCloseLeavesTheMainMenuAsItWas) {
  FrontEndWorld f;
  f.frames(2);
  f.press("MoreGames");
  f.frames(1);
  const auto& games = f.config().more_games;
  // With a single entry, a control that opened the wrong entry could not be told from a right one.
  ASSERT_GE(games.size(), 2u);
  for (std::size_t i = 0; i < games.size(); ++i) {
    stop_cues();
    // Control names count from 1 and the list from 0: i = 0 presses RateUsUrl1, which must open
    // games[0].url.
    f.press("RateUsUrl" + std::to_string(i + 1));
    EXPECT_TRUE(f.cue_playing("buttonclick"));
  }
  ASSERT_EQ(f.browser().opened.size(), games.size());
  for (std::size_t i = 0; i < games.size(); ++i) EXPECT_EQ(f.browser().opened[i], games[i].url);

  stop_cues();
  f.press("CloseMoreGames");
  EXPECT_FALSE(f.cue_playing("buttonclick"));
  f.frames(1);
  EXPECT_EQ(f.count_open("MoreGamesMenu"), 0);
  EXPECT_EQ(f.count_open("MainMenu"), 1);
  EXPECT_EQ(f.text_of("totalCash"), "500");
}

TEST(MoreGames, AnAddressThatIsNotHttpIsRefusedAndLogged) {
  FrontEndWorld f;
  f.frames(2);
  f.press("MoreGames");
  f.frames(1);
  auto* listener = f.world().find_component<game::MoreGamesListener>();
  ASSERT_NE(listener, nullptr);
  // Passed straight to the listener, since the panel's controls open only the configured
  // addresses.
  listener->RateUsUrl("file:///etc/passwd");
  listener->RateUsUrl("javascript:alert(1)");
  EXPECT_TRUE(f.browser().opened.empty());
  int refused = 0;
  for (const auto& line : f.game().log().lines()) {
    if (line.level == eng::LogLevel::error && line.text.rfind("Refused to open", 0) == 0) ++refused;
  }
  EXPECT_EQ(refused, 2);
}

}  // namespace

// A story level played through the developer console, as a tester would: from level selection
// to the level-clear menu with the bot fighting, and a level failed by the player's death.

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "process.h"
#include "support/console_output.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::run_korvalent;

// Each test hands over its whole console script at once and then reads the printed text, so a
// check can't steer the run. Instead, the tests cut the output at the answer of a known command
// and look for the expected lines behind that point. GoogleTest builds a new fixture object for
// every test.
class StoryFlowTest : public ::testing::Test {
 protected:
  // Seed 7 is the same for every run in this class. The scripts here have no quit line, so the
  // exit code of 0 that the tests require also depends on the program ending normally when its
  // input runs out.
  testing_support::ProcessResult play(const std::string& commands) {
    return run_korvalent({"--headless", "--console", "--seed", "7", "--save-dir", save_.string()}, commands);
  }

  // Console lines that write the saved keys in saved ("set ..." lines), then start story level
  // level from the start scene as the level selection would, and let it build.
  static std::string start_level(int level, const std::string& saved = "") {
    // saved is pasted straight in front of the next command, so each of its lines needs its own
    // newline, as in "set UnlockedLevels 2\nset CurrentLevel 3\n". It comes before the load so
    // that the level is built with those values already in place.
    return "frames 5\n" + saved + "let sceneToLoad 1\nlet selectedLevel " + std::to_string(level) +
           "\nload Gameplay\nframes 3\n";
  }
  // The same up to the level selection menu, open and started.
  static std::string open_level_selection(const std::string& saved = "") {
    // Nothing has been selected or loaded at this point: the test presses the menu's own buttons
    // from here, where start_level sets selectedLevel directly.
    return "frames 5\n" + saved + "let sceneToLoad 1\nopen Menus/LevelSelectionMenu\nframes 2\n";
  }

  // The text after the first line that starts with marker, or empty when there is none.
  static std::string after(const std::string& text, const std::string& marker) {
    // The returned text begins with the marker line itself, and tests rely on this when they
    // compare with rfind(..., 0). A missing marker gives empty text, in which an EXPECT_FALSE on
    // has_line would prove nothing, so the tests pair it with a line that must be there.
    return testing_support::from_line_starting(text, marker);
  }
  static bool has_line(const std::string& text, const std::string& line) {
    return testing_support::has_line(text, line);
  }

  // This must stay declared above save_, which is initialised from it: members are constructed in
  // the order of their declaration.
  testing_support::ScratchFolder scratch_{"story"};
  const fs::path save_ = scratch_.file("save");
};

TEST_F(StoryFlowTest, AFreshSaveReachesLevelOneThroughLevelSelectionAndTheBotClearsIt) {
  const auto result = play(open_level_selection() +
                           "press SelectLevel1\n"
                           "frames 1\n"
                           "get TotalCash\n"
                           "press StartMission\n"
                           "wait 1\n"  // the loading screen shows for a moment before the level
                           "state\n"
                           "get totalenergy\n"
                           "bot on\n"
                           "wait 40\n"
                           "state\n"
                           "panels\n"
                           "get UnlockedLevels\n"
                           "get TotalCash\n"
                           "ads\n");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::string& out = result.out;
  // The starting cash of a fresh save, and the base of the 1200 checked below: 500 + 700.
  EXPECT_TRUE(has_line(out, "TotalCash = 500")) << out;
  const std::string started = after(out, "pressed StartMission");
  EXPECT_TRUE(has_line(started, "selectedLevel = 1")) << started;
  EXPECT_TRUE(has_line(started, "enemiesLeft = 3")) << started;
  EXPECT_TRUE(has_line(started, "totalenergy = 9")) << started;  // one unit paid for the mission
  // Cutting at the 40 second wait leaves out the state and cash printed earlier, when three
  // enemies were alive and nothing had been paid.
  const std::string cleared = after(out, "waited 40 s");
  EXPECT_TRUE(has_line(cleared, "allEnemiesDead = true")) << cleared;
  EXPECT_TRUE(has_line(cleared, "enemiesLeft = 0")) << cleared;
  EXPECT_TRUE(has_line(cleared, "LevelClearMenu(Clone) [ClearMenu]")) << cleared;
  EXPECT_FALSE(has_line(cleared, "LevelFailMenu(Clone) [FailedMenu]")) << cleared;
  // UnlockedLevels reads n once level n is cleared. That is why tests that start at level n save n
  // - 1 first: 2 for level 3, 10 for level 11, 19 for level 20.
  EXPECT_TRUE(has_line(cleared, "UnlockedLevels = 1")) << cleared;
  EXPECT_TRUE(has_line(cleared, "TotalCash = 1200")) << cleared;  // level 1's bonus of 700
  // The mission start asked for an interstitial before any network had loaded one; the end of the
  // level asked again 4 s after the last death, when the video network (first in line) had one.
  EXPECT_NE(cleared.find("video: empty; shown video 1, rewarded 0"), std::string::npos) << cleared;
}

TEST_F(StoryFlowTest, ThePlayersDeathFailsTheLevelFiveAndAHalfSecondsLaterWithTheSoundOff) {
  // The frame counts pin the delay to a single frame: at 60 frames a second 5.5 s is 330 frames,
  // so the menu must be missing after 329 and present after one more.
  const auto result = play(start_level(1) +
                           "sound mainmenu\n"
                           "damage player 1000\n"
                           "sound mainmenu\n"
                           "frames 329\n"
                           "find FailedMenu\n"
                           "frames 1\n"
                           "find FailedMenu\n"
                           "frames 2\n"
                           "sound mainmenu\n"
                           "let selectedLevel 2\n"
                           "load Gameplay\n"
                           "frames 3\n"
                           "sound mainmenu\n");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::string& out = result.out;
  // Only the first of the four sound answers can match this, since the later ones have the global
  // volume at 0 or the music stopped.
  EXPECT_TRUE(has_line(out, "mainmenu: playing, volume 0.045, global volume 1")) << out;
  const std::string died = after(out, "player hit points");
  // Death mutes through the global volume alone: the music still counts as playing at its own
  // volume of 0.045.
  EXPECT_TRUE(has_line(died, "mainmenu: playing, volume 0.045, global volume 0")) << died;
  const std::string waiting = after(died, "ran 329 frames");
  // A result of 0 from rfind(..., 0) means that the text starts with exactly these lines, so both
  // answers are checked in order with nothing printed between them.
  EXPECT_EQ(
      waiting.rfind("ran 329 frames\nFailedMenu: not found\nran 1 frames\nFailedMenu: found LevelFailMenu(Clone)\n", 0),
      0u)
      << waiting;
  // The fail menu stops the music; the sound stays off until the next level starts.
  const std::string failed = after(waiting, "ran 2 frames");
  EXPECT_TRUE(has_line(failed, "mainmenu: stopped, volume 0.045, global volume 0")) << failed;
  // start_level has already printed one such loading line, so the search starts from failed to
  // reach the second load.
  const std::string next = after(failed, "loading Gameplay");
  // Loading a level restores the global volume but does not restart the music that the fail menu
  // stopped.
  EXPECT_TRUE(has_line(next, "mainmenu: stopped, volume 0.045, global volume 1")) << next;
}

TEST_F(StoryFlowTest, PauseFreezesTheFightAtOnceAndIsIgnoredOnceAnEndingHasBegun) {
  // The pause menu has to open between 3.4 s and 3.6 s after the press, while the time scale is 0,
  // so its delay can't be counted in scaled game time. The second half kills the enemies, lets the
  // ending run for 1 s and then presses pause again.
  const auto result = play(start_level(1) +
                           "press PauseGame\n"
                           "timescale\n"
                           "wait 3.4\n"
                           "find PausedMenu\n"
                           "wait 0.2\n"
                           "find PausedMenu\n"
                           "press Resume\n"
                           "timescale\n"
                           "kill all\n"
                           "wait 1\n"
                           "press PauseGame\n"
                           "timescale\n"
                           "wait 6\n"
                           "panels\n"
                           "find HudMenu\n");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::string paused = after(result.out, "pressed PauseGame");
  // No frame runs between the press and the timescale command, so the freeze has to come from the
  // press itself and not from a later update.
  EXPECT_EQ(paused.rfind("pressed PauseGame\ntimescale = 0\n", 0), 0u) << paused;
  EXPECT_NE(paused.find("PausedMenu: not found\nwaited 0.2 s (12 frames)\nPausedMenu: found"), std::string::npos)
      << paused;
  EXPECT_TRUE(has_line(after(paused, "pressed Resume"), "timescale = 1")) << paused;
  // The script presses PauseGame twice. Skipping past the kill first makes the inner text start
  // after the first press, so the outer call finds the second.
  const std::string clearing = after(after(paused, "killed"), "pressed PauseGame");
  EXPECT_EQ(clearing.rfind("pressed PauseGame\ntimescale = 1\n", 0), 0u) << clearing;
  // The 6 s wait only brings up the clear menu if the ending kept running through the ignored
  // press.
  EXPECT_TRUE(has_line(clearing, "LevelClearMenu(Clone) [ClearMenu]")) << clearing;
  EXPECT_FALSE(has_line(clearing, "GamePauseMenu(Clone) [PausedMenu]")) << clearing;
  EXPECT_TRUE(has_line(clearing, "HudMenu: not found")) << clearing;
}

TEST_F(StoryFlowTest, NextPressedTwiceLoadsOnlyTheFollowingLevel) {
  // No frame runs between the two presses, so the second arrives before the first has had time to
  // change the scene. If both counted, level 3 would lead to 5 instead of 4.
  const auto result = play(start_level(3, "set UnlockedLevels 2\nset CurrentLevel 3\n") +
                           "kill all\n"
                           "wait 6\n"
                           "press Next\n"
                           "press Next\n"
                           "wait 1\n"
                           "state\n"
                           "get CurrentLevel\n"
                           "panels\n");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::string next = after(result.out, "pressed Next");
  EXPECT_TRUE(has_line(next, "selectedLevel = 4")) << next;
  EXPECT_TRUE(has_line(next, "CurrentLevel = 4")) << next;
  // The two numbers could be right with the wrong level built, so the level object in the scene is
  // checked as well.
  EXPECT_TRUE(has_line(next, "Level4(Clone) []")) << next;
}

TEST_F(StoryFlowTest, AfterTheLastLevelTheProgressReadsTwentyOfTwentyAndTheBarIsFull) {
  // Progress is read in two places on the way back through the menus: the mission count, then the
  // percentage on the level selection.
  const auto result = play(start_level(20, "set UnlockedLevels 19\nset CurrentLevel 20\n") +
                           "kill all\n"
                           "wait 6\n"
                           "get UnlockedLevels\n"
                           "press Menu\n"
                           "wait 3\n"
                           "press Hide\n"
                           "press playbtn\n"
                           "frames 2\n"
                           "text missionsProgress\n"
                           "press MissionsSelection\n"
                           "frames 2\n"
                           "press Play\n"
                           "frames 2\n"
                           "text progressText\n"
                           "get UnlockedLevels\n");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::string& out = result.out;
  EXPECT_TRUE(has_line(out, "UnlockedLevels = 20")) << out;
  EXPECT_TRUE(has_line(out, "missionsProgress: \"20/20\"")) << out;
  EXPECT_TRUE(has_line(out, "progressText: \"100%\"")) << out;
  // The key is printed twice, and the check on the whole output could be met by the first. This
  // one looks only behind the progress text, to show that walking through the menus left the value
  // at 20.
  EXPECT_TRUE(has_line(after(out, "progressText:"), "UnlockedLevels = 20")) << out;
}

TEST_F(StoryFlowTest, TheHudsGrenadeButtonThrowsOneOfTheStoredGrenades) {
  // The stock should go 2, 1, 1, 0. Only text and get commands stand between the first two
  // presses, so no game time passes and the second falls within the cooldown; the 1.1 s wait
  // outlasts it for the third.
  const auto result = play(start_level(1, "set TotalGranades 2\n") +
                           "text granadesLeftText\n"
                           "press ConsumeAndUpdateGranadesStatus\n"
                           "get TotalGranades\n"
                           "text granadesLeftText\n"
                           "press ConsumeAndUpdateGranadesStatus\n"  // within the throw's cooldown: nothing
                           "get TotalGranades\n"
                           "wait 1.1\n"
                           "press ConsumeAndUpdateGranadesStatus\n"
                           "get TotalGranades\n"
                           "press ShowGranadesMenu\n"
                           "find GranadeMenu\n");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::string thrown = after(result.out, "pressed ConsumeAndUpdateGranadesStatus");
  EXPECT_TRUE(has_line(result.out, "granadesLeftText: \"2\"")) << result.out;
  // The prefix comparison fixes the order, so the second TotalGranades = 1 is known to be the
  // answer after the refused press.
  EXPECT_EQ(thrown.rfind("pressed ConsumeAndUpdateGranadesStatus\nTotalGranades = 1\ngranadesLeftText: \"1\"\n"
                         "pressed ConsumeAndUpdateGranadesStatus\nTotalGranades = 1\n",
                         0),
            0u)
      << thrown;
  EXPECT_TRUE(has_line(thrown, "TotalGranades = 0")) << thrown;
  EXPECT_TRUE(has_line(thrown, "GranadeMenu: found GranadePanel(Clone)")) << thrown;
}

TEST_F(StoryFlowTest, TheMissionStartAdFreezesTheFightUntilItIsClosed) {
  // The video network is made ready before the mission starts, so that there is an ad to show. The
  // damage command serves as a probe, because its answer prints the hit points: 100 - 1 = 99 only
  // if nothing else has hit the player.
  const auto result = play(open_level_selection("set UnlockedLevels 19\n") +
                           "press SelectLevel20\n"
                           "frames 1\n"
                           "ads video ready\n"
                           "press StartMission\n"
                           "wait 1\n"
                           "find AdCard\n"
                           "timescale\n"
                           "wait 30\n"
                           "damage player 1\n"
                           "adclose\n"
                           "frames 1\n"
                           "timescale\n");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::string started = after(result.out, "pressed StartMission");
  EXPECT_TRUE(has_line(started, "AdCard: found AdCard")) << started;
  EXPECT_TRUE(has_line(started, "timescale = 0")) << started;
  // Thirty seconds behind the card: the enemies of level 20 have not touched the player.
  EXPECT_TRUE(has_line(started, "player hit points 99")) << started;
  // The script also runs one frame before StartMission, so the search begins at started to find
  // the frame that follows the closing of the ad.
  EXPECT_TRUE(has_line(after(started, "ran 1 frames"), "timescale = 1")) << started;
}

TEST_F(StoryFlowTest, TheReloadButtonShowsANoticeAndReturnsToTheMainMenu) {
  // After 1 s the notice is showing, and by 3 s later the main menu has to be open.
  const auto result = play(open_level_selection() +
                           "press StoyLoad\n"
                           "wait 1\n"
                           "text LoadingText\n"
                           "find Player\n"
                           "wait 3\n"
                           "find MainMenu\n"
                           "state\n");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::string reloaded = after(result.out, "pressed StoyLoad");
  EXPECT_TRUE(has_line(reloaded, "LoadingText: \"No mission to reload\"")) << reloaded;
  EXPECT_TRUE(has_line(reloaded, "Player: not found")) << reloaded;
  EXPECT_TRUE(has_line(reloaded, "MainMenu: found MainMenu(Clone)")) << reloaded;
  // open_level_selection set this to 1, so reading 0 shows that the button's path reset it.
  EXPECT_TRUE(has_line(reloaded, "sceneToLoad = 0")) << reloaded;
}

// A killed hostage fails the level even when the enemy count reaches 0 during its message: the
// last enemies dying right after it (or the hostage's own death ending the count) pay nothing.
class HostageOverridesClear : public StoryFlowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(HostageOverridesClear, TheFailMenuOpensAndNothingIsUnlockedOrPaid) {
  // The parameter goes between the hostage's death and the last kills. Cash and progress are saved
  // explicitly, so a wrongly granted clear would show as a change from 500 or 10.
  const auto result = play(start_level(11, "set UnlockedLevels 10\nset CurrentLevel 11\nset TotalCash 500\n") +
                           "god on\n"
                           "kill 7\n"
                           "kill hostage\n" +
                           GetParam() +
                           "kill all\n"
                           "wait 9\n"
                           "panels\n"
                           "get UnlockedLevels\n"
                           "get TotalCash\n");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  // The 9 s marker can't be confused with the 1 s wait that one of the parameters adds.
  const std::string ended = after(result.out, "waited 9 s");
  EXPECT_TRUE(has_line(ended, "LevelFailMenu(Clone) [FailedMenu]")) << ended;
  EXPECT_FALSE(has_line(ended, "LevelClearMenu(Clone) [ClearMenu]")) << ended;
  EXPECT_TRUE(has_line(ended, "UnlockedLevels = 10")) << ended;
  EXPECT_TRUE(has_line(ended, "TotalCash = 500")) << ended;
}

// The gaps tried are no frame at all, one frame, and 1 s or 60 frames.
INSTANTIATE_TEST_SUITE_P(LastEnemiesDie, HostageOverridesClear, ::testing::Values("", "frames 1\n", "wait 1\n"));

}  // namespace

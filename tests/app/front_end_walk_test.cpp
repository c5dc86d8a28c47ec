// A fresh save walks the whole front end by pressing buttons, as a player would: main menu, mode
// selection, inventory, level selection with its energy, a started level, the pause menu, a shop
// purchase, resuming, and back to the main menu.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "process.h"
#include "support/console_output.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

using testing_support::has_line;

// The answers after the first line that reads marker.
std::string after(const std::string& text, const std::string& marker) {
  return testing_support::from_line(text, marker);
}

TEST(FrontEndWalk, AFreshSaveGoesFromTheMainMenuIntoALevelAndBackByPressingButtons) {
  const testing_support::ScratchFolder scratch("walk");
  const fs::path save = scratch.file("save");
  const auto result =
      testing_support::run_korvalent({"--headless", "--console", "--seed", "3", "--save-dir", save.string()},
                                     "frames 5\n"
                                     "text totalCash\n"
                                     "press Hide\n"
                                     "press playbtn\n"
                                     "frames 2\n"
                                     "text missionsProgress\n"
                                     "text longestSurvivalTime\n"
                                     "press MissionsSelection\n"
                                     "frames 2\n"
                                     "find InventoryMenu\n"
                                     "get TotalCash\n"
                                     "get TotalGranades\n"
                                     "get PlayerLock0\n"
                                     "get PlayerLock1\n"
                                     "press Play\n"
                                     "frames 2\n"
                                     "find ModeMenu\n"
                                     "press SelectLevel1\n"
                                     "frames 1\n"
                                     "text energyText\n"
                                     "press ShowMissionsPanel\n"
                                     "press StartMission\n"
                                     "wait 1\n"
                                     "get totalenergy\n"
                                     "find HudMenu\n"
                                     "ads\n"
                                     "press PauseGame\n"
                                     "wait 3.5\n"
                                     "find PausedMenu\n"
                                     "timescale\n"
                                     "set TotalCash 2000\n"  // enough for the smallest medikit pack
                                     "press ShowMedikitPanel\n"
                                     "frames 2\n"
                                     "press BuyMedikits1500\n"
                                     "frames 1\n"
                                     "get TotalCash\n"
                                     "get TotalMedikits\n"
                                     "press HideMedikitMenu\n"
                                     "frames 2\n"
                                     "timescale\n"
                                     "press Resume\n"
                                     "frames 2\n"
                                     "timescale\n"
                                     "ads video ready\n"
                                     "press PauseGame\n"
                                     "wait 3.5\n"
                                     "press Menu\n"
                                     "wait 1\n"
                                     "ads\n"
                                     "find MainMenu\n"
                                     "state\n"
                                     "timescale\n");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::string& out = result.out;
  EXPECT_TRUE(has_line(result.err, "[error] Total Cash  500")) << result.err;
  EXPECT_TRUE(has_line(out, "totalCash: \"500\"")) << out;
  EXPECT_TRUE(has_line(out, "missionsProgress: \"1/20\"")) << out;
  EXPECT_TRUE(has_line(out, "longestSurvivalTime: \"0 Sec\"")) << out;
  // The inventory's first visit: no 4000 (the main menu wrote 500), one free grenade, gun 0 owned.
  EXPECT_TRUE(has_line(out, "InventoryMenu: found Inventory(Clone)")) << out;
  EXPECT_TRUE(has_line(out, "TotalCash = 500")) << out;
  EXPECT_TRUE(has_line(out, "TotalGranades = 1")) << out;
  EXPECT_TRUE(has_line(out, "PlayerLock0 = 1")) << out;
  EXPECT_TRUE(has_line(out, "PlayerLock1 = 0")) << out;
  EXPECT_TRUE(has_line(out, "ModeMenu: found LevelSelectionMenu(Clone)")) << out;
  EXPECT_TRUE(has_line(out, "energyText: \"9/10\"")) << out;
  const std::string level = after(out, "pressed StartMission");
  EXPECT_TRUE(has_line(level, "totalenergy = 9")) << level;
  EXPECT_TRUE(has_line(level, "HudMenu: found HudMenu")) << level;
  // The mission's interstitial request came before any network had an ad loaded.
  EXPECT_TRUE(has_line(level, "video: loading; shown video 0, rewarded 0")) << level;
  const std::string paused = after(level, "pressed PauseGame");
  EXPECT_TRUE(has_line(paused, "PausedMenu: found GamePauseMenu(Clone)")) << paused;
  EXPECT_TRUE(has_line(paused, "timescale = 0")) << paused;
  const std::string bought = after(paused, "pressed BuyMedikits1500");
  EXPECT_TRUE(has_line(bought, "TotalCash = 500")) << bought;
  EXPECT_TRUE(has_line(bought, "TotalMedikits = 1")) << bought;
  // Closing the shop under the pause menu keeps the game stopped; Resume starts it again.
  const std::string closed = after(bought, "pressed HideMedikitMenu");
  EXPECT_EQ(closed.find("timescale = 0"), closed.find("timescale")) << closed;
  EXPECT_TRUE(has_line(after(closed, "pressed Resume"), "timescale = 1")) << closed;
  // Leaving for the main menu asks for an interstitial, which the ready video network shows.
  const std::string left = after(out, "pressed Menu");
  EXPECT_TRUE(has_line(left, "video: empty; shown video 1, rewarded 0")) << left;
  EXPECT_TRUE(has_line(left, "MainMenu: found MainMenu(Clone)")) << left;
  EXPECT_TRUE(has_line(left, "sceneToLoad = 0")) << left;
  EXPECT_TRUE(has_line(left, "timescale = 1")) << left;
}

// The armory reached straight from the main menu has no mode yet: its Play leads to the mode
// selection, where the player picks one, instead of doing nothing.
TEST(FrontEndWalk, TheArmorysPlayFromTheMainMenuOpensTheModeSelection) {
  const fs::path save = fs::temp_directory_path() / ("korvalent-armory-" + std::to_string(::getpid()));
  fs::remove_all(save);
  const auto result = testing_support::run_korvalent({"--headless", "--console", "--save-dir", save.string()},
                                                     "frames 5\n"
                                                     "press Hide\n"
                                                     "press playbtn\n"
                                                     "frames 2\n"
                                                     "press MissionsSelection\n"  // a mode chosen once
                                                     "frames 2\n"
                                                     "press BackToMenu\n"
                                                     "wait 0.5\n"
                                                     "press Inventory\n"
                                                     "frames 2\n"
                                                     "press Play\n"
                                                     "frames 2\n"
                                                     "panels\n");
  fs::remove_all(save);
  const std::string played = after(result.out, "pressed Play");
  EXPECT_TRUE(has_line(played, "modeselections(Clone) [MainMenu]")) << result.out;
  EXPECT_FALSE(has_line(played, "LevelSelectionMenu(Clone) [ModeMenu]")) << played;
  EXPECT_EQ(played.find("Inventory(Clone)"), std::string::npos) << played;
}

// Where the system has no browser (here an opener that finds none, as xdg-open ends with status
// 3), the privacy address shows on screen for the player to type in.
TEST(FrontEndWalk, AnAddressNoBrowserOpensIsShownOnScreen) {
  const testing_support::ScratchFolder scratch("no-browser");
  const fs::path opener = scratch.write("bin/xdg-open", "#!/bin/sh\nexit 3\n");
  fs::permissions(opener, fs::perms::owner_all);
  const std::string old_path = ::getenv("PATH") ? ::getenv("PATH") : "";
  ::setenv("PATH", (scratch.path() / "bin").c_str(), 1);
  bool shown = false;
  {
    testing_support::LiveProcess game({"--headless", "--console", "--save-dir", scratch.file("save").string()});
    game.send("frames 5");
    game.send("press Hide");
    game.send("press privacypolicy");
    // The opener ends on its own time: frames run until the game has noticed.
    for (int i = 0; i < 100 && !shown; ++i) {
      game.send("frames 5");
      game.send("text BrowserAddress");
      shown = game.wait_for_line("BrowserAddress: \"https://korvalent.example/privacy\"", 0.1);
    }
    game.send("quit");
  }
  ::setenv("PATH", old_path.c_str(), 1);
  EXPECT_TRUE(shown);
}

}  // namespace

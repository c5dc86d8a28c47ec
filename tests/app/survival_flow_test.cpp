// A survival run played through the developer console with the bot: waves, pay, the player's
// death, the stored run time and the fail menu without an interstitial.

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "process.h"
#include "support/console_output.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

using testing_support::has_line;

TEST(SurvivalFlow, TheBotFightsTheFirstWaveAndThePlayersDeathEndsTheRun) {
  const testing_support::ScratchFolder scratch("survival");
  const fs::path save = scratch.file("save");
  const auto result =
      testing_support::run_korvalent({"--headless", "--console", "--seed", "5", "--save-dir", save.string()},
                                     "frames 3\n"
                                     "let sceneToLoad 2\n"
                                     "load Gameplay\n"
                                     "frames 2\n"
                                     "bot on\n"
                                     "get TotalCash\n"
                                     "wait 25\n"
                                     "get TotalCash\n"
                                     "damage player 1000\n"
                                     "get survivalTime\n"
                                     "frames 209\n"
                                     "find FailedMenu\n"
                                     "frames 1\n"
                                     "find FailedMenu\n"
                                     "ads\n");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::string& out = result.out;
  EXPECT_TRUE(has_line(result.err, "[info] Wave Number 1")) << result.err;
  EXPECT_TRUE(has_line(result.err, "[info] Wave Number 2")) << result.err;  // wave 1 was fought to its end
  EXPECT_TRUE(has_line(out, "TotalCash = 500")) << out;
  EXPECT_TRUE(has_line(out, "TotalCash = 610")) << out;  // the first wave pays 110
  // 1502 frames of 1/60 s since the scene loaded (2 + 1500).
  EXPECT_NE(out.find("\nsurvivalTime = 25.0"), std::string::npos) << out;
  EXPECT_TRUE(has_line(out, "ran 209 frames\nFailedMenu: not found")) << out;
  EXPECT_TRUE(has_line(out, "ran 1 frames\nFailedMenu: found LevelFailMenu(Clone)")) << out;
  // No interstitial for the end of a survival run, although every network had one ready.
  EXPECT_TRUE(has_line(out, "video: ready; shown video 0, rewarded 0")) << out;
  EXPECT_NE(out.find("shown banner 0, interstitial 0, native 0, rewarded 0"), std::string::npos) << out;
}

}  // namespace

// Saved counts at the ends of their range, as a tampered save would hold them: every gain stops
// at the largest whole number, a loss at the smallest, and the screens show sane values. Under the
// sanitizer build any signed overflow on the way stops the game, so these runs also prove that.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "process.h"

namespace {

namespace fs = std::filesystem;

// Matches whole lines only: "TotalCash = 96000" is not found in "TotalCash = 960001". The newline
// put before the text lets the very first line match too, while the last line counts only if the
// output ends it with a newline.
bool has_line(const std::string& text, const std::string& line) {
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

// One console session and the answers it must give. The name goes into both the save folder and
// the test's name, so it has to be unique and made of letters, digits or underscores, as
// GoogleTest requires.
struct RangeCase {
  const char* name;
  std::string commands;
  std::vector<std::string> lines;  // expected among the console's answers
};

class SavedRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(SavedRange, GainsAndLossesStopAtTheEndsOfTheRange) {
  const RangeCase& c = GetParam();
  // The process id and the case name keep test runs going on at the same time out of each other's
  // saves.
  const fs::path save = fs::temp_directory_path() / ("korvalent-range-" + std::to_string(::getpid()) + "-" + c.name);
  fs::remove_all(save);
  const auto result = testing_support::run_korvalent(
      {"--headless", "--console", "--seed", "3", "--save-dir", save.string()}, c.commands);
  // Removed before the checks, because a failed ASSERT leaves the function at once and would leave
  // the folder behind.
  fs::remove_all(save);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  // Each line is looked for on its own, so their order in the output is not checked, and one
  // missing line does not hide the next.
  for (const std::string& line : c.lines) EXPECT_TRUE(has_line(result.out, line)) << line << "\n" << result.out;
}

// The starting values lie so close to the end that one gain crosses it: the daily 100 on top of
// 2147483600 would be 2147483700, 53 past the largest int, so 2147483647 is expected. ShopCounts
// starts with both counts full; its two purchases still take 4000 cash, 100000 down to 96000.
// DamagedClaimTime holds the smallest 64-bit number, where subtracting it from a present time
// would overflow.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavedRange,
    ::testing::Values(
        RangeCase{"LevelBonus",
                  "set TotalCash 2147483000\nframes 3\nlet sceneToLoad 1\nlet selectedLevel 1\nload Gameplay\n"
                  "frames 3\nkill all\nwait 8\nfind ClearMenu\nget TotalCash\n",
                  {"ClearMenu: found LevelClearMenu(Clone)", "TotalCash = 2147483647"}},
        RangeCase{"WavePay",
                  "set TotalCash 2147483600\nframes 3\nlet sceneToLoad 2\nload Gameplay\nframes 3\nwait 6\n"
                  "kill all\nframes 5\nget TotalCash\n",
                  {"killed 3 enemies", "TotalCash = 2147483647"}},
        RangeCase{"VideoReward",
                  "set TotalCash 2147483600\nframes 3\nopen Menus/Inventory\nframes 2\n"
                  "call InventoryManager.RewardForWatchVideo\nget TotalCash\ntext TotalCash\n",
                  {"TotalCash = 2147483647", "TotalCash: \"2147483647\""}},
        RangeCase{"DailyReward",
                  "set TotalCash 2147483600\nframes 3\nclaim daily\nframes 2\nget TotalCash\n",
                  {"claimed day 1: 100 Cash", "TotalCash = 2147483647"}},
        RangeCase{"ShopCounts",
                  "set TotalCash 100000\nset TotalMedikits 2147483647\nset TotalGranades 2147483647\nframes 3\n"
                  "open Menus/Inventory\nframes 2\nopen Menus/MedikitPanel\nframes 2\npress BuyMedikits1500\n"
                  "open Menus/GranadePanel\nframes 2\npress BuyGranades2500\nframes 1\n"
                  "get TotalMedikits\nget TotalGranades\nget TotalCash\n",
                  {"TotalMedikits = 2147483647", "TotalGranades = 2147483647", "TotalCash = 96000"}},
        RangeCase{"MissionsProgressHigh",
                  "set UnlockedLevels 2147483647\nframes 3\nopen Menus/modeselections\nframes 2\n"
                  "text missionsProgress\n",
                  {"missionsProgress: \"20/20\""}},
        RangeCase{"MissionsProgressLow",
                  "set UnlockedLevels -2147483648\nframes 3\nopen Menus/modeselections\nframes 2\n"
                  "text missionsProgress\n",
                  {"missionsProgress: \"1/20\""}},
        RangeCase{"Energy",
                  "set totalenergy -2147483648\nframes 3\nlet sceneToLoad 1\nopen Menus/LevelSelectionMenu\n"
                  "frames 2\ntext energyText\npress SelectLevel1\npress StartMission\nframes 2\nget totalenergy\n",
                  {"energyText: \"-2147483648/10\"", "pressed StartMission", "totalenergy = -2147483648"}},
        RangeCase{"DamagedClaimTime",
                  "set RewardCalendar.DailyClaimedAt \"-9223372036854775808\"\nframes 3\nclaim daily\n"
                  "frames 2\nget RewardCalendar.DailyDay\n",
                  {"RewardCalendar.DailyDay = 1"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

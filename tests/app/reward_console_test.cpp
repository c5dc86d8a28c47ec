// The reward calendar and the screenshot through the developer console.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "process.h"
#include "support/console_output.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

using testing_support::has_line;

class RewardConsoleTest : public ::testing::Test {
 protected:
  testing_support::ScratchFolder scratch_{"rewards"};
  // Refers into scratch_, so it has to be declared after it.
  const fs::path& dir_ = scratch_.path();
};

// The sums follow one purse: 600 after the first 100, unchanged by the refused second claim, 750
// once the clock has moved a day and paid 150, and 800 with the timed 50. Index 9 lies past the
// two timed rewards and is refused.
TEST_F(RewardConsoleTest, ADailyRewardIsClaimedOncePerDayAndPaysIntoTheCash) {
  const auto result = testing_support::run_korvalent(
      {"--headless", "--console", "--save-dir", (dir_ / "save").string()},
      "frames 3\nclaim daily\nframes 1\nget TotalCash\nclaim daily\nclock +24h\nclaim daily\nframes 1\n"
      "get TotalCash\nclaim timed 0\nframes 1\nget TotalCash\nclaim timed 9\n");
  const std::string& out = result.out;
  EXPECT_TRUE(has_line(out, "claimed day 1: 100 Cash")) << out;
  EXPECT_TRUE(has_line(out, "TotalCash = 600")) << out;
  // The text stops after the first digit because the time left depends on how long the run took;
  // the leading newline ties the error to the start of a line.
  EXPECT_NE(out.find("\nerror: no daily reward is due; the next in 2"), std::string::npos) << out;  // about 24 h
  EXPECT_TRUE(has_line(out, "claimed day 2: 150 Cash")) << out;
  EXPECT_TRUE(has_line(out, "TotalCash = 750")) << out;
  EXPECT_TRUE(has_line(out, "claimed timed reward 0: 50 Cash")) << out;
  EXPECT_TRUE(has_line(out, "TotalCash = 800")) << out;  // a timed reward pays as a daily one
  EXPECT_TRUE(has_line(out, "error: no timed reward 9 (there are 2)")) << out;
}

TEST_F(RewardConsoleTest, ADamagedClaimTimeIsOneErrorLineWhileThePanelIsOpen) {
  const auto result = testing_support::run_korvalent(
      {"--headless", "--console", "--save-dir", (dir_ / "save").string()},
      "set RewardCalendar.DailyClaimedAt \"not a time\"\nframes 3\nopen Menus/DailyRewardsLandscapeCustom\n"
      "frames 60\nfind DailyRewards\n");
  EXPECT_EQ(result.exit_code, 0);
  // The panel stays open for 60 frames, so an error repeated on each frame would be counted many
  // times.
  std::size_t errors = 0;
  for (std::size_t at = 0;
       (at = result.err.find("[error] Reward calendar: unreadable claim time", at)) != std::string::npos; ++at) {
    ++errors;
  }
  EXPECT_EQ(errors, 1u) << result.err;
}

TEST_F(RewardConsoleTest, AHeadlessScreenshotIsAPictureOfTheScreen) {
  const fs::path shot = dir_ / "menu.png";
  // The second screenshot goes to a folder that does not exist, to bring out the write error.
  const auto result = testing_support::run_korvalent(
      {"--headless", "--console", "--save-dir", (dir_ / "save").string()},
      "frames 3\nscreenshot " + shot.string() + "\nscreenshot " + (dir_ / "no" / "such" / "x.png").string() + "\n");
  EXPECT_TRUE(has_line(result.out, "saved " + shot.string() + " (1280x720)")) << result.out;
  EXPECT_NE(result.out.find("error: screenshot: cannot write "), std::string::npos) << result.out;
  std::ifstream in(shot, std::ios::binary);
  // Zeroed, so that a missing or short file fails the comparisons instead of reading stray bytes.
  unsigned char head[24] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(head), 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // The header chunk gives the picture's size: width and height, big-endian.
  EXPECT_EQ(head[16] << 24 | head[17] << 16 | head[18] << 8 | head[19], 1280);
  // For 720 the four bytes are 0, 0, 2 and 208: 2 << 8 is 512, and 512 + 208 = 720.
  EXPECT_EQ(head[20] << 24 | head[21] << 16 | head[22] << 8 | head[23], 720);
}

}  // namespace

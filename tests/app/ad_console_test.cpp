// The ad console commands against the desktop ad networks of the real game.

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "process.h"
#include "support/console_output.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

using testing_support::has_line;

TEST(AdConsole, ReadinessShowsCardsCloseAndExchangeEventsAreDelivered) {
  const testing_support::ScratchFolder scratch("ads");
  const fs::path save = scratch.file("save");
  const auto result = testing_support::run_korvalent({"--headless", "--console", "--save-dir", save.string()},
                                                     "frames 2\n"
                                                     "ads video ready\n"
                                                     "call AdsManager.showVideoNetworkDisplayNetworkAds\n"
                                                     "frames 1\n"
                                                     "ads\n"
                                                     "find AdCard\n"
                                                     "adclose\n"
                                                     "frames 1\n"
                                                     "find AdCard\n"
                                                     "adevent \"REWARDAPPROVED|tag|5|coins\"\n"
                                                     "adevent \"REWARDAPPROVED|tag\"\n"
                                                     "ads bogus ready\n");
  const std::string& out = result.out;
  EXPECT_TRUE(has_line(out, "video: empty; shown video 1, rewarded 0")) << out;
  EXPECT_TRUE(has_line(out, "AdCard: found AdCard")) << out;
  EXPECT_TRUE(has_line(out, "AdCard: not found")) << out;
  EXPECT_TRUE(has_line(out, "delivered REWARDAPPROVED|tag|5|coins")) << out;
  EXPECT_TRUE(has_line(out, "error: no ad network 'bogus' (display, video, mediation, exchange)")) << out;
  EXPECT_TRUE(has_line(result.err, "[info] REWARD APPROVED INFO")) << result.err;
  EXPECT_TRUE(has_line(
      result.err, "[error] Exchange network reward approval ignored, expected tag|amount|currency: REWARDAPPROVED|tag"))
      << result.err;
}

}  // namespace

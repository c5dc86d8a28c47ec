// The ad console commands against the desktop ad networks of the real game.

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "process.h"

namespace {

namespace fs = std::filesystem;

bool has_line(const std::string& text, const std::string& line) {
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

TEST(AdConsole, ReadinessShowsCardsCloseAndExchangeEventsAreDelivered) {
  const fs::path save = fs::temp_directory_path() / ("korvalent-ads-" + std::to_string(::getpid()));
  fs::remove_all(save);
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
  fs::remove_all(save);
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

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

// One script covers three things: a video card shown and closed, exchange events typed by hand,
// and a wrong network name. The lines are looked for anywhere in the output, so their order is not
// checked here.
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
  // Showing the video used up the one made ready: the network is empty again, with one plain video
  // counted and no rewarded one.
  EXPECT_TRUE(has_line(out, "video: empty; shown video 1, rewarded 0")) << out;
  // The script asks for the card twice, once while it is up and once a frame after adclose, so
  // both answers must appear.
  EXPECT_TRUE(has_line(out, "AdCard: found AdCard")) << out;
  EXPECT_TRUE(has_line(out, "AdCard: not found")) << out;
  EXPECT_TRUE(has_line(out, "delivered REWARDAPPROVED|tag|5|coins")) << out;
  // The reply to a wrong name lists the names that would have worked.
  EXPECT_TRUE(has_line(out, "error: no ad network 'bogus' (display, video, mediation, exchange)")) << out;
  EXPECT_TRUE(has_line(result.err, "[info] REWARD APPROVED INFO")) << result.err;
  // The second event stops after the tag. With no amount or currency it is ignored, and the error
  // quotes the layout expected.
  EXPECT_TRUE(has_line(
      result.err, "[error] Exchange network reward approval ignored, expected tag|amount|currency: REWARDAPPROVED|tag"))
      << result.err;
}

TEST(AdConsole, AHugeExchangeEventIsReadAndLoggedInBoundedPieces) {
  // Eight megabytes of empty fields after the keyword: every log line and reply shows at most the
  // first few hundred bytes and says how long the text was.
  const fs::path save = fs::temp_directory_path() / ("korvalent-ads-huge-" + std::to_string(::getpid()));
  // Process ids are reused, so a folder left by an earlier run could bear the same name.
  fs::remove_all(save);
  const std::string text = "REWARDAPPROVED|tag|" + std::string(8'000'000, '|');
  const auto result = testing_support::run_korvalent({"--headless", "--console", "--save-dir", save.string()},
                                                     "frames 1\nadevent \"" + text + "\"\n");
  std::error_code ec;
  // With an error code this call does not throw. A log that cannot be measured gives the largest
  // possible size, which fails the limit below.
  const auto log_size = fs::file_size(save / "korvalent.log", ec);
  // Removed before the checks, so a failing one leaves no folder behind; the log size had to be
  // read first.
  fs::remove_all(save);
  EXPECT_EQ(result.exit_code, 0);
  // The keyword, the tag and their two bars take 19 bytes, hence 8,000,000 + 19. The first 256
  // bytes shown are those 19 and 237 more bars.
  const std::string shown = text.substr(0, 256) + "... (8000019 bytes)";
  EXPECT_TRUE(has_line(result.out, "delivered " + shown)) << result.out.substr(0, 400);
  EXPECT_TRUE(has_line(result.err, "[info] Exchange network event: " + shown)) << result.err.substr(0, 400);
  // There are plenty of separators, so the event is not refused as too short: the field after the
  // tag is empty, and that is no number.
  EXPECT_TRUE(
      has_line(result.err, "[error] Exchange network reward approval ignored, amount is not a number: " + shown))
      << result.err.substr(0, 400);
  // The limits hold for the whole of each stream and the log file, so even one full copy of the
  // text somewhere would break them.
  EXPECT_LT(result.err.size(), 20'000u);
  EXPECT_LT(result.out.size(), 20'000u);
  EXPECT_LT(log_size, 20'000u);
}

}  // namespace

namespace {

// The armory's watch-video button pays only for a rewarded video watched to its end; a video
// closed early pays nothing, and with no video ready the button says so.
TEST(AdConsole, TheArmorysWatchVideoButtonPaysOnlyForAVideoWatchedToItsEnd) {
  const testing_support::ScratchFolder scratch("ads-armory");
  const fs::path save = scratch.file("save");
  // Three rounds in one run: a video closed after 1 s, one closed after 3.5 s, and a press with
  // both the video and display networks empty. The cash is read after each.
  const auto result = testing_support::run_korvalent({"--headless", "--console", "--save-dir", save.string()},
                                                     "frames 5\n"
                                                     "set TotalCash 500\n"
                                                     "open Menus/Inventory\n"
                                                     "frames 2\n"
                                                     "ads video ready\n"
                                                     "press AddCashWatchVideo\n"
                                                     "frames 1\n"
                                                     "find AdCard\n"
                                                     "wait 1\n"
                                                     "adclose\n"
                                                     "frames 1\n"
                                                     "get TotalCash\n"
                                                     "ads video ready\n"
                                                     "press AddCashWatchVideo\n"
                                                     "wait 3.5\n"
                                                     "adclose\n"
                                                     "frames 1\n"
                                                     "get TotalCash\n"
                                                     "text TotalCash\n"
                                                     "ads video empty\n"
                                                     "ads display empty\n"
                                                     "press AddCashWatchVideo\n"
                                                     "frames 1\n"
                                                     "find AdCard\n"
                                                     "text Message\n"
                                                     "get TotalCash\n");
  const std::string& out = result.out;
  EXPECT_TRUE(has_line(out, "AdCard: found AdCard")) << out;
  // The output is cut at each round's own reply, because the same lines come back in later rounds
  // and a search of the whole would not tell them apart.
  const std::string early = out.substr(out.find("waited 1 s"));
  // The first mention of the cash after the early close must be the unchanged 500. A plain line
  // search could be met by a later round.
  EXPECT_EQ(early.find("TotalCash = 500"), early.find("TotalCash")) << early;
  const std::string watched = early.substr(early.find("waited 3.5 s"));
  EXPECT_TRUE(has_line(watched, "TotalCash = 600")) << watched;
  // The label on the panel has to follow the stored value: 500 and a reward of 100 make 600 in
  // both.
  EXPECT_TRUE(has_line(watched, "TotalCash: \"600\"")) << watched;
  const std::string none = watched.substr(watched.find("display empty"));
  EXPECT_TRUE(has_line(none, "AdCard: not found")) << none;
  // Matched letter for letter, so the spelling here must stay the same as the game's message.
  EXPECT_TRUE(has_line(none, "Message: \"No Ad avalible\"")) << none;
  EXPECT_TRUE(has_line(none, "TotalCash = 600")) << none;
}

}  // namespace

/*
 * Drives the ad orchestrator with events from fake networks and with direct show and load calls,
 * then compares the log lines, network requests and panel state that result. Events take two
 * routes: the exchange network sends texts to an object found by name, while the display and video
 * networks call handlers attached by the orchestrator. The start itself logs and requests ads, so
 * tests clear the log or journal, or take a count, before the step they measure. Several also
 * check that TotalCash is never stored, as these events log a reward without paying it out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ad_world.h"
#include "engine/store/store.h"

namespace {

using ads_test::AdWorld;

// ---- exchange network event texts --------------------------------------------------------

struct ExchangeCase {
  std::string text;
  std::vector<std::string> lines;  // the log lines after the prefixed text
  int rewarded_loads;              // load requests of the incentivised interstitial
};

// Lets the test framework print a failing case by its event text instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const ExchangeCase& c) { return out << c.text; }

class ExchangeEvent : public ::testing::TestWithParam<ExchangeCase> {};

TEST_P(ExchangeEvent, LogsAndRequestsExactlyWhatTheTextCallsFor) {
  const ExchangeCase& c = GetParam();
  AdWorld w;
  w.start();
  w.log().clear();
  // Initialisation has already requested a rewarded ad, so the test compares the difference and
  // not the total.
  const int loads_before = w.fakes().exchange->incentivized_loads;
  // Delivered the network's way: to the object registered by name at initialisation.
  ASSERT_TRUE(w.fakes().exchange->emit(c.text));

  // The raw text is logged first for every event, known or not; the lines particular to the case
  // come after it.
  std::vector<std::string> expected{"Exchange network event: " + c.text};
  expected.insert(expected.end(), c.lines.begin(), c.lines.end());
  EXPECT_EQ(w.log_texts(), expected);
  EXPECT_EQ(w.fakes().exchange->incentivized_loads - loads_before, c.rewarded_loads);
  EXPECT_FALSE(w.world().store().has_key("TotalCash"));
}

// Hiding a rewarded ad is the one event here that requests the next. Texts without a known
// keyword, including the empty one, leave just the prefixed line.
INSTANTIATE_TEST_SUITE_P(
    Texts, ExchangeEvent,
    ::testing::Values(ExchangeCase{"LOADEDREWARDED", {"LOADED REWARDED"}, 0},
                      ExchangeCase{"LOADREWARDEDFAILED", {"LOAD REWARDED FAILED"}, 0},
                      ExchangeCase{"HIDDENREWARDED", {"HIDDEN REWARDED"}, 1},
                      ExchangeCase{"REWARDAPPROVED|bonus|10|Coins", {"REWARD APPROVED INFO"}, 0},
                      ExchangeCase{"REWARDAPPROVED|bonus|2.5|Gems", {"REWARD APPROVED INFO"}, 0},
                      // The first matching keyword ends the handling.
                      ExchangeCase{"REWARDAPPROVED|bonus|1|Coins|HIDDENREWARDED", {"REWARD APPROVED INFO"}, 0},
                      ExchangeCase{"LOADEDREWARDED HIDDENREWARDED", {"LOADED REWARDED"}, 0},
                      ExchangeCase{"LOADEDINTERSTITIAL", {}, 0}, ExchangeCase{"", {}, 0}));

class MalformedApproval : public ::testing::TestWithParam<std::string> {};

TEST_P(MalformedApproval, IsLoggedAsAnErrorAndNeitherCreditsNorRequests) {
  AdWorld w;
  w.start();
  w.log().clear();
  w.journal().clear();
  ASSERT_TRUE(w.fakes().exchange->emit(GetParam()));
  // One line is the echoed text and the other the error, so a malformed approval is reported once
  // and does not go on to the approval line.
  ASSERT_EQ(w.log().lines().size(), 2u);
  EXPECT_EQ(w.log().lines()[0].text, "Exchange network event: " + GetParam());
  EXPECT_EQ(w.log().lines()[1].level, eng::LogLevel::error);
  EXPECT_EQ(w.log().count("REWARD APPROVED INFO"), 0u);
  EXPECT_TRUE(w.journal().calls().empty());
  EXPECT_FALSE(w.world().store().has_key("TotalCash"));
}

// The first three lack fields. The others have all four but an unusable amount: a word, nothing,
// digits with trailing letters, and nan and inf, which common number parsers accept and which
// therefore need a check of their own.
INSTANTIATE_TEST_SUITE_P(Texts, MalformedApproval,
                         ::testing::Values("REWARDAPPROVED", "REWARDAPPROVED|bonus", "REWARDAPPROVED|bonus|10",
                                           "REWARDAPPROVED|bonus|ten|Coins", "REWARDAPPROVED|bonus||Coins",
                                           "REWARDAPPROVED|bonus|10abc|Coins", "REWARDAPPROVED|bonus|nan|Coins",
                                           "REWARDAPPROVED|bonus|inf|Coins"));

// ---- display network rewarded video ------------------------------------------------------

TEST(DisplayRewardedVideo, RepeatedRequestsAttachTheHandlersOnceSoACloseLogsOnceAndRequestsOnce) {
  AdWorld w;
  w.start();
  auto& video = *w.fakes().display->rewarded;
  // Handlers attached on each request would make the close below log three lines and request three
  // ads. Attached once, it adds a single request to the three made here, four in total, using the
  // latest unit id.
  w.ads().RequestRewardBasedVideo("first-unit");
  w.ads().RequestRewardBasedVideo("second-unit");
  w.ads().RequestRewardBasedVideo("third-unit");
  EXPECT_EQ(video.load_unit_ids, (std::vector<std::string>{"first-unit", "second-unit", "third-unit"}));
  w.log().clear();

  video.closed.emit();
  EXPECT_EQ(w.log_texts(), std::vector<std::string>{"HandleRewardBasedVideoClosed event received"});
  EXPECT_EQ(video.load_unit_ids.size(), 4u);
  EXPECT_EQ(video.load_unit_ids.back(), "third-unit");
}

TEST(DisplayRewardedVideo, EachEventLogsItsLine) {
  AdWorld w;
  w.start();
  auto& video = *w.fakes().display->rewarded;
  w.ads().RequestRewardBasedVideo("unit");
  w.log().clear();
  video.loaded.emit();
  video.failed_to_load.emit("No fill");
  video.opening.emit();
  video.started.emit();
  // The amount is a double but a whole one is logged without decimals: 10.0 appears as 10, while
  // 2.5 keeps its fraction.
  video.rewarded.emit(10.0, "Coins");
  video.rewarded.emit(2.5, "Gems");
  video.left_application.emit();
  EXPECT_EQ(w.log_texts(), (std::vector<std::string>{
                               "HandleRewardBasedVideoLoaded event received.",
                               "HandleRewardBasedVideoFailedToLoad event received with message: No fill",
                               "HandleRewardBasedVideoOpened event received",
                               "HandleRewardBasedVideoStarted event received",
                               "HandleRewardBasedVideoRewarded event received for 10 Coins",
                               "HandleRewardBasedVideoRewarded event received for 2.5 Gems",
                               "HandleRewardBasedVideoLeftApplication event received",
                           }));
  EXPECT_EQ(video.load_unit_ids.size(), 1u);  // a failed load is not retried
  EXPECT_FALSE(w.world().store().has_key("TotalCash"));
}

TEST(DisplayRewardedVideo, ShowWithNothingLoadedRequestsOneAndSaysSo) {
  AdWorld w;
  w.start();
  auto& video = *w.fakes().display->rewarded;
  w.log().clear();
  w.ads().ShowRewardBasedVideo();  // never requested: asks with the (empty) stored unit id
  EXPECT_EQ(video.load_unit_ids, std::vector<std::string>{""});
  EXPECT_EQ(w.log_texts(), std::vector<std::string>{"Reward based video ad is not ready yet."});

  w.ads().RequestRewardBasedVideo("unit");
  video.ready = true;
  w.log().clear();
  w.ads().ShowRewardBasedVideo();
  EXPECT_EQ(video.shown, 1);
  // The two requests are the empty id from the failed show and the one just above. Showing a ready
  // ad adds no third.
  EXPECT_EQ(video.load_unit_ids.size(), 2u);
  EXPECT_TRUE(w.log().lines().empty());
}

TEST(DisplayRewardedVideo, EventsAfterTheOrchestratorIsGoneAreIgnored) {
  AdWorld w;
  w.start();
  auto& video = *w.fakes().display->rewarded;
  w.ads().RequestRewardBasedVideo("unit");
  // The network's events outlive the orchestrator, so its handlers are still attached when they
  // fire after this. They have to notice that their target is gone: the close may neither log nor
  // request, which keeps the count at 1.
  w.world().destroy(w.ads().object());
  w.frames(1);
  w.log().clear();
  video.closed.emit();
  video.rewarded.emit(1.0, "Coins");
  EXPECT_TRUE(w.log().lines().empty());
  EXPECT_EQ(video.load_unit_ids.size(), 1u);
}

// ---- video network rewarded ad -----------------------------------------------------------

struct ResultCase {
  platform::VideoResult result;
  std::vector<std::string> lines;
};

class VideoResultLines : public ::testing::TestWithParam<ResultCase> {};

TEST_P(VideoResultLines, LogsTheResultAndWhetherItWasWatched) {
  AdWorld w;
  w.start();
  w.fakes().video->ready = true;
  w.log().clear();
  w.ads().ShowRewardedVideoNetworkAd();
  EXPECT_EQ(w.journal().shows().back(), "video.show_with_result");
  // The result arrives through the callback handed over with the show, so finish() has something
  // to call only after the show above.
  ASSERT_TRUE(w.fakes().video->finish(GetParam().result));
  EXPECT_EQ(w.log_texts(), GetParam().lines);
  EXPECT_FALSE(w.world().store().has_key("TotalCash"));
}

// Only a finished video counts as watched; skipped and failed both end in the line saying no award
// was given.
INSTANTIATE_TEST_SUITE_P(
    Results, VideoResultLines,
    ::testing::Values(ResultCase{platform::VideoResult::finished,
                                 {"Finished", "Watched full Video . Result was :: Finished"}},
                      ResultCase{platform::VideoResult::skipped, {"Skipped", "No award given. Result was :: Skipped"}},
                      ResultCase{platform::VideoResult::failed, {"Failed", "No award given. Result was :: Failed"}}));

TEST(VideoRewardedAd, NotReadyLogsOneLineAndShowsNothing) {
  AdWorld w;
  w.start();
  w.journal().clear();
  w.log().clear();
  w.ads().ShowRewardedVideoNetworkAd();
  // An empty journal means that being not ready neither falls back to another network nor requests
  // a video.
  EXPECT_TRUE(w.journal().calls().empty());
  EXPECT_EQ(w.log().lines().size(), 1u);
}

TEST(RewardedWaterfall, VideoFirstThenTheExchangeIncentivisedInterstitial) {
  AdWorld w;
  w.start();
  auto& f = w.fakes();
  // Both networks are ready, so the first show proves that video has priority. The exchange gets
  // its turn once the video is used up, and its show also requests the next ad.
  f.video->ready = true;
  f.exchange->incentivized_ready = true;
  w.journal().clear();
  w.ads().showRewardedVideoNetworkExchangeNetwork();
  EXPECT_EQ(w.journal().shows(), std::vector<std::string>{"video.show_with_result"});

  w.journal().clear();
  w.ads().showRewardedVideoNetworkExchangeNetwork();  // the video was used up
  EXPECT_EQ(w.journal().calls(), (std::vector<std::string>{"exchange.rewarded.show", "exchange.rewarded.load"}));
  EXPECT_EQ(f.exchange->incentivized_shown, 1);

  w.journal().clear();
  w.ads().ShowExchangeNetworkRewardedVideo();  // nothing ready: no show, still the next load
  EXPECT_EQ(w.journal().calls(), std::vector<std::string>{"exchange.rewarded.load"});
}

// ---- banner and native panels ------------------------------------------------------------

TEST(NativePanels, TwoShowsOfSmallCreateOneViewAndLoadItTwice) {
  AdWorld w;
  w.start();
  auto& panels = w.fakes().display->native_panels;
  EXPECT_TRUE(panels.empty());  // nothing is created before the first show
  // The first show creates the view and the second reuses it, but both load, so the panel count
  // stays at 1 while loads reaches 2.
  w.ads().showNativeAds("small");
  w.ads().showNativeAds("small");
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_EQ(panels[0]->loads, 2);
  EXPECT_TRUE(panels[0]->visible);
  EXPECT_EQ(panels[0]->unit_id, "small-unit");
  EXPECT_EQ(panels[0]->size.width, 280);
  EXPECT_EQ(panels[0]->size.height, 80);
  EXPECT_EQ(panels[0]->anchor, platform::AdAnchor::bottom);
  w.ads().hideSmallNativeAd();
  EXPECT_FALSE(panels[0]->visible);
}

TEST(NativePanels, TheNamePicksTheSizeBySubstringInOrder) {
  AdWorld w;
  w.start();
  auto& panels = w.fakes().display->native_panels;
  // The name contains both medium and large; medium is tested first, so one panel with the medium
  // unit is made.
  w.ads().showNativeAds("mediumlarge");
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_EQ(panels[0]->unit_id, "medium-unit");
  // Neither this name nor the capitalised Small contains a known size in lower case, so both calls
  // are ignored and the panel count stays at 1.
  w.ads().showNativeAds("banner");
  w.ads().loadNativeAd("Small");  // case matters
  EXPECT_EQ(panels.size(), 1u);
  w.ads().loadNativeAd("the large one");
  ASSERT_EQ(panels.size(), 2u);
  EXPECT_EQ(panels[1]->unit_id, "large-unit");
  EXPECT_FALSE(panels[1]->visible);  // loading alone leaves it hidden
}

TEST(NativePanels, AnEmptyUnitIdKeepsTheStoredValues) {
  AdWorld w;
  w.start();
  // An empty id makes the whole call void, so the size of 10 by 10 and the centre anchor are
  // dropped too. The second call has an id and replaces the values. Neither creates a panel.
  w.ads().initSmallNativeAd("", 10, 10, platform::AdAnchor::center);
  EXPECT_EQ(w.ads().nativeAdID, "small-unit");
  EXPECT_EQ(w.ads().Nativewidth, 280);
  EXPECT_EQ(w.ads().smallADPos, platform::AdAnchor::bottom);
  w.ads().initSmallNativeAd("other", 300, 90, platform::AdAnchor::center);
  EXPECT_EQ(w.ads().nativeAdID, "other");
  EXPECT_EQ(w.ads().Nativewidth, 300);
  EXPECT_EQ(w.ads().Nativeheight, 90);
  EXPECT_TRUE(w.fakes().display->native_panels.empty());
}

TEST(Banner, CreatedHiddenAtTheTopLeftAndShownOnRequest) {
  AdWorld w;
  w.start();
  ASSERT_EQ(w.fakes().display->banners.size(), 1u);
  auto& banner = *w.fakes().display->banners[0];
  EXPECT_EQ(banner.unit_id, "banner-unit");
  // The left side comes from BannerAtLeft, which the scene's start has switched on by the time the
  // banner is created.
  EXPECT_EQ(banner.anchor, platform::AdAnchor::top_left);
  EXPECT_EQ(banner.loads, 1);
  EXPECT_FALSE(banner.visible);
  w.ads().showBanner();
  EXPECT_TRUE(banner.visible);
  w.ads().hideBanner();
  EXPECT_FALSE(banner.visible);
}

TEST(Banner, SitsTopRightWhenNotAskedForTheLeft) {
  AdWorld w;
  // No frame is run after loading, so the placement script has not started and BannerAtLeft is
  // still off. Calling start() here would create a banner on the left first.
  w.world().load_scene_now(0);
  game::AdsManager::Instance->initDisplayNetworkBanner("unit");
  EXPECT_EQ(w.fakes().display->banners.at(0)->anchor, platform::AdAnchor::top_right);
}

}  // namespace

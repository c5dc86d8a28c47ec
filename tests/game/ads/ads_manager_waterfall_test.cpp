/*
 * Checks which ad network a show operation turns to, using fake networks whose readiness the tests
 * set by hand. A table row gives an operation, the networks that are ready and the expected
 * outcome; one parameterised test sets the fakes, runs the operation by name, then compares the
 * journal of requests and the fakes' shown counters. The later tests call the manager directly,
 * several of them comparing the whole journal, so that preloads and fetches count as well as
 * shows. The journal is cleared after start-up and before the step under test, or earlier requests
 * would mix with the ones being checked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ad_world.h"

namespace {

using ads_test::AdWorld;

// One bit per network, so a set of networks is an int joined with |, and 0 is the empty set.
enum Net { V = 1, M = 2, X = 4, D = 8 };  // video ready, mediation available, exchange preloaded, display loaded

struct WaterfallCase {
  const char* operation;
  // A set without order: V | M and M | V are the same number. The order of a waterfall shows only
  // in the requests and results expected of its rows.
  int chain;                       // the networks the waterfall involves
  int ready;                       // which of them have an ad
  // A request is not yet an ad on screen: a row may expect a request here and still have "" as the
  // network shown.
  std::vector<std::string> asked;  // the show requests made, in order
  const char* shown;               // the network whose ad went on screen, "" for none
};

// Puts the operation and the ready bits into a failure message. The bits print as a decimal sum,
// so V | X appears as ready=5.
std::ostream& operator<<(std::ostream& out, const WaterfallCase& c) {
  return out << c.operation << " ready=" << c.ready;
}

// These strings must stay above kCases: both are built at run time, in the order they stand in,
// and the table copies them.
const std::string kVideo = "video.show";
const std::string kMediation = "mediation.show";
const std::string kExchange = "exchange.interstitial.show";
const std::string kDisplay = "display.interstitial.show";

// Each operation has a row for every subset of its chain, four rows for two networks and eight for
// three, so a new operation needs the same. With nothing ready, most chains request nothing, but
// three still make a request at their last step: video then mediation, mediation then video, and
// video, exchange, mediation.
const std::vector<WaterfallCase> kCases = {
    {"showVideoNetworkDisplayNetworkAds", V | D, V | D, {kVideo}, "video"},
    {"showVideoNetworkDisplayNetworkAds", V | D, V, {kVideo}, "video"},
    {"showVideoNetworkDisplayNetworkAds", V | D, D, {kDisplay}, "display"},
    {"showVideoNetworkDisplayNetworkAds", V | D, 0, {}, ""},

    {"showVideoNetworkExchangeNetwork", V | X, V | X, {kVideo}, "video"},
    {"showVideoNetworkExchangeNetwork", V | X, V, {kVideo}, "video"},
    {"showVideoNetworkExchangeNetwork", V | X, X, {kExchange}, "exchange"},
    {"showVideoNetworkExchangeNetwork", V | X, 0, {}, ""},

    {"showVideoNetworkMediationNetwork", V | M, V | M, {kVideo}, "video"},
    {"showVideoNetworkMediationNetwork", V | M, V, {kVideo}, "video"},
    {"showVideoNetworkMediationNetwork", V | M, M, {kMediation}, "mediation"},
    {"showVideoNetworkMediationNetwork", V | M, 0, {kMediation}, ""},  // last step asks without a test

    {"showMediationNetworkVideoNetwork", M | V, M | V, {kMediation}, "mediation"},
    {"showMediationNetworkVideoNetwork", M | V, M, {kMediation}, "mediation"},
    {"showMediationNetworkVideoNetwork", M | V, V, {kVideo}, "video"},
    {"showMediationNetworkVideoNetwork", M | V, 0, {kVideo}, ""},

    {"showMediationNetworkExchangeNetwork", M | X, M | X, {kMediation}, "mediation"},
    {"showMediationNetworkExchangeNetwork", M | X, M, {kMediation}, "mediation"},
    {"showMediationNetworkExchangeNetwork", M | X, X, {kExchange}, "exchange"},
    {"showMediationNetworkExchangeNetwork", M | X, 0, {}, ""},

    {"showVideoNetworkMediationNetworkExchangeNetwork", V | M | X, V | M | X, {kVideo}, "video"},
    {"showVideoNetworkMediationNetworkExchangeNetwork", V | M | X, V, {kVideo}, "video"},
    {"showVideoNetworkMediationNetworkExchangeNetwork", V | M | X, M | X, {kMediation}, "mediation"},
    {"showVideoNetworkMediationNetworkExchangeNetwork", V | M | X, M, {kMediation}, "mediation"},
    {"showVideoNetworkMediationNetworkExchangeNetwork", V | M | X, X, {kExchange}, "exchange"},
    {"showVideoNetworkMediationNetworkExchangeNetwork", V | M | X, V | X, {kVideo}, "video"},
    {"showVideoNetworkMediationNetworkExchangeNetwork", V | M | X, V | M, {kVideo}, "video"},
    {"showVideoNetworkMediationNetworkExchangeNetwork", V | M | X, 0, {}, ""},

    {"showVideoNetworkExchangeNetworkMediationNetwork", V | X | M, V | X | M, {kVideo}, "video"},
    {"showVideoNetworkExchangeNetworkMediationNetwork", V | X | M, V, {kVideo}, "video"},
    {"showVideoNetworkExchangeNetworkMediationNetwork", V | X | M, X | M, {kExchange}, "exchange"},
    {"showVideoNetworkExchangeNetworkMediationNetwork", V | X | M, X, {kExchange}, "exchange"},
    {"showVideoNetworkExchangeNetworkMediationNetwork", V | X | M, M, {kMediation}, "mediation"},
    {"showVideoNetworkExchangeNetworkMediationNetwork", V | X | M, V | M, {kVideo}, "video"},
    {"showVideoNetworkExchangeNetworkMediationNetwork", V | X | M, V | X, {kVideo}, "video"},
    {"showVideoNetworkExchangeNetworkMediationNetwork", V | X | M, 0, {kMediation}, ""},

    {"showMediationNetworkVideoNetworkExchangeNetwork", M | V | X, M | V | X, {kMediation}, "mediation"},
    {"showMediationNetworkVideoNetworkExchangeNetwork", M | V | X, M, {kMediation}, "mediation"},
    {"showMediationNetworkVideoNetworkExchangeNetwork", M | V | X, V | X, {kVideo}, "video"},
    {"showMediationNetworkVideoNetworkExchangeNetwork", M | V | X, V, {kVideo}, "video"},
    {"showMediationNetworkVideoNetworkExchangeNetwork", M | V | X, X, {kExchange}, "exchange"},
    {"showMediationNetworkVideoNetworkExchangeNetwork", M | V | X, M | X, {kMediation}, "mediation"},
    {"showMediationNetworkVideoNetworkExchangeNetwork", M | V | X, M | V, {kMediation}, "mediation"},
    {"showMediationNetworkVideoNetworkExchangeNetwork", M | V | X, 0, {}, ""},
};

class Waterfall : public ::testing::TestWithParam<WaterfallCase> {};

// Runs one table row. Both the journal and the counters are needed: the journal proves whom the
// waterfall asked and in what order, the counters prove whose ad really appeared.
TEST_P(Waterfall, ShowsFromTheFirstReadyNetworkOfItsOrder) {
  const WaterfallCase& c = GetParam();
  AdWorld w;
  w.start();
  auto& f = w.fakes();
  // Start-up has to come first, since it creates this interstitial; at(0) throws if there is none.
  auto* interstitial = f.display->interstitials.at(0).get();
  // Networks outside the chain have ads too: a waterfall must never reach them.
  const int ready = c.ready | (~c.chain & (V | M | X | D));
  // Example: chain V | X is 5 and only X (4) is ready. The bits outside the chain are M | D, 10,
  // so ready becomes 14. Mediation and display now have ads too, and a waterfall that strayed to
  // them would show the wrong one instead of the exchange's.
  f.video->ready = (ready & V) != 0;
  f.mediation->available = (ready & M) != 0;
  f.exchange->interstitial_preloaded = (ready & X) != 0;
  interstitial->loaded = (ready & D) != 0;
  w.journal().clear();

  const eng::OperationTable* ops = w.ads().operations();
  // An unknown name or a refused call ends the test here, so the checks below judge only an
  // operation that ran.
  ASSERT_EQ(ops->call(w.ads(), c.operation, {}), eng::CallResult::ok);

  // The whole list is compared, so an extra request, a missing one or a changed order fails.
  EXPECT_EQ(w.journal().shows(), c.asked);
  // Made a std::string because == between a const char* and a literal would compare addresses, not
  // text.
  const std::string shown = std::string(c.shown);
  // Exactly the named network must count 1 and the others 0. With "" no comparison matches and all
  // four must stay at 0, even where a request was made.
  EXPECT_EQ(f.video->shown, shown == "video" ? 1 : 0);
  EXPECT_EQ(f.mediation->shown, shown == "mediation" ? 1 : 0);
  EXPECT_EQ(f.exchange->interstitials_shown, shown == "exchange" ? 1 : 0);
  EXPECT_EQ(interstitial->shown, shown == "display" ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(EveryReadinessCombination, Waterfall, ::testing::ValuesIn(kCases));

// Compares calls(), not just shows(), so a load or preload request made on the way would fail as
// well.
TEST(WaterfallForTheGame, WithNothingReadyShowsNothingAndLogsNothing) {
  AdWorld w;
  w.start();
  w.journal().clear();
  w.log().clear();
  // No readiness is set here, so the test depends on start-up leaving video and display without an
  // ad.
  w.ads().showVideoNetworkDisplayNetworkAds();
  EXPECT_TRUE(w.journal().calls().empty());
  EXPECT_TRUE(w.log().lines().empty());
}

TEST(WaterfallForTheGame, VideoReadyLeavesTheDisplayInterstitialUntouched) {
  AdWorld w;
  w.start();
  auto* interstitial = w.fakes().display->interstitials.at(0).get();
  interstitial->loaded = true;
  w.fakes().video->ready = true;
  // Start-up has already loaded once, so the count is taken here and compared afterwards rather
  // than expected to be 0.
  const int loads = interstitial->loads;
  w.ads().showVideoNetworkDisplayNetworkAds();
  EXPECT_EQ(w.fakes().video->shown, 1);
  EXPECT_TRUE(interstitial->loaded);
  EXPECT_EQ(interstitial->shown, 0);
  EXPECT_EQ(interstitial->loads, loads);
}

// The single-network shows and what each asks for next.
TEST(SingleNetworkShows, ExchangeWithNothingPreloadedMakesOnePreloadRequest) {
  AdWorld w;
  w.start();
  w.journal().clear();
  // With nothing preloaded, the call turns into a preload request and no show.
  w.ads().ShowExchangeNetwork();
  EXPECT_EQ(w.journal().calls(), std::vector<std::string>{"exchange.interstitial.preload"});
  // The preload requested above is not answered by the fake on its own, so the test marks it done.
  w.fakes().exchange->interstitial_preloaded = true;
  w.journal().clear();
  w.ads().ShowExchangeNetwork();
  // The show must come before the preload of the next ad. The extra parentheses keep the commas
  // inside the braces from splitting the macro's arguments.
  EXPECT_EQ(w.journal().calls(), (std::vector<std::string>{kExchange, "exchange.interstitial.preload"}));
}

TEST(SingleNetworkShows, MediationShowsWithoutAskingAndFetchesTheNext) {
  AdWorld w;
  w.start();
  w.journal().clear();
  w.ads().mediationNetworkShow();
  // The show goes out first and the fetch for the next ad follows; the exact list leaves room for
  // no other journaled call.
  EXPECT_EQ(w.journal().calls(), (std::vector<std::string>{kMediation, "mediation.fetch"}));
}

TEST(SingleNetworkShows, NotReadyNetworksAreNotAskedToShow) {
  AdWorld w;
  w.start();
  w.journal().clear();
  w.log().clear();
  w.ads().ShowInterstitail();
  w.ads().ShowVideoNetworkAd();
  EXPECT_TRUE(w.journal().calls().empty());
  EXPECT_TRUE(w.log().lines().empty());
}

TEST(SingleNetworkShows, ClosingTheDisplayInterstitialLoadsAFreshAdIntoTheSameObject) {
  AdWorld w;
  w.start();
  ASSERT_EQ(w.fakes().display->interstitials.size(), 1u);
  // The reference is held across show and close on purpose: the second load must be counted on
  // this very object, not on a replacement.
  auto& interstitial = *w.fakes().display->interstitials[0];
  EXPECT_EQ(interstitial.loads, 1);
  // The first load was only requested, so the flag is set by hand to let the show go ahead.
  interstitial.loaded = true;
  w.ads().ShowInterstitail();
  interstitial.close();
  EXPECT_EQ(interstitial.loads, 2);
  EXPECT_EQ(w.fakes().display->interstitials.size(), 1u);
}

TEST(SingleNetworkShows, OperationsBeforeInitialisationDoNothing) {
  AdWorld w;
  // An orchestrator whose networks were never initialised: no scene start has run yet.
  w.world().load_scene_now(0);
  // Loading the scene is enough to set Instance, though w.start() was not called. The assertion
  // protects the calls through the pointer below.
  game::AdsManager* ads = game::AdsManager::Instance.get();
  ASSERT_NE(ads, nullptr);
  // Each of these calls must cope with networks that do not exist yet and leave no trace in the
  // journal.
  ads->ShowInterstitail();
  ads->requestInterstitial();
  ads->showBanner();
  ads->hideBanner();
  ads->hideSmallNativeAd();
  ads->hideMediumNativeAd();
  ads->hideLargeNativeAd();
  EXPECT_TRUE(w.journal().calls().empty());
}

}  // namespace

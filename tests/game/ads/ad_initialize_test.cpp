/*
 * Checks how starting a scene sets up the ad networks, and that the scene script's operations
 * reach them through the orchestrator. An AdWorld starts a scene, calls then go from
 * game::adInitialize to game::AdsManager and on to the fake networks, and the fakes write each
 * step to a shared journal that is compared with the expected list. Initialisation hangs on
 * process-wide state, the Instance handle and the initializeOnce flag, so later scenes leave the
 * networks alone. Tests that look at one operation clear the journal after the start, since the
 * start fills it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ad_world.h"

namespace {

using ads_test::AdWorld;

// The comparison is exact, so order and count matter: display, video, mediation, then exchange,
// with the exchange key given before its initialize. No display.rewarded.load appears, because
// that ad waits for a request.
const std::vector<std::string> kInitialisation = {
    "display.banner.create",     "display.banner.load", "display.banner.hide", "display.interstitial.create",
    "display.interstitial.load", "video.initialize",    "mediation.start",     "mediation.fetch",
    "exchange.sdk_key",          "exchange.initialize", "exchange.receiver",   "exchange.interstitial.preload",
    "exchange.rewarded.load",
};

TEST(AdPlacement, FirstSceneStartInitialisesEveryNetworkInOrderWithTheConfiguration) {
  AdWorld w;
  w.start();
  auto& f = w.fakes();
  EXPECT_EQ(w.journal().calls(), kInitialisation);
  EXPECT_EQ(f.display->interstitials.at(0)->unit_id, "interstitial-unit");
  EXPECT_EQ(f.video->game_ids, std::vector<std::string>{"video-game"});
  EXPECT_EQ(f.mediation->publisher_ids, std::vector<std::string>{"mediation-publisher"});
  EXPECT_EQ(f.mediation->flags, 0);
  EXPECT_EQ(f.exchange->sdk_key, std::string(86, 'k'));
  EXPECT_EQ(f.exchange->receiver, "AdsManager");
  EXPECT_TRUE(game::AdsManager::BannerAtLeft);
  // The flag reads the other way round from what one may expect: true means the initialisation is
  // still to be done, false that it has happened.
  EXPECT_FALSE(game::adInitialize::initializeOnce);
  EXPECT_TRUE(f.display->rewarded->load_unit_ids.empty());  // requested only when asked for
  EXPECT_EQ(w.ads().MediumNativeAdID, "medium-unit");
  EXPECT_EQ(w.ads().mediumNativeheight, 132);
  EXPECT_EQ(w.ads().mediumAdPos, platform::AdAnchor::center);
}

TEST(AdPlacement, LaterScenesInitialiseNothingAndKeepTheFirstOrchestrator) {
  AdWorld w;
  w.start();
  // The raw pointer is kept for an identity check: after three more scenes Instance must still be
  // this very object, not an equal replacement.
  game::AdsManager* first = game::AdsManager::Instance.get();
  ASSERT_NE(first, nullptr);
  w.journal().clear();

  w.load(1);
  w.load(0);
  w.load(1);
  EXPECT_TRUE(w.journal().calls().empty());
  EXPECT_EQ(game::AdsManager::Instance.get(), first);
  EXPECT_EQ(w.world().find_components<game::AdsManager>().size(), 1u);
  EXPECT_EQ(w.world().find_components<game::adInitialize>().size(), 1u);  // each scene's own copy
  // Events still reach the surviving orchestrator by its object's name.
  w.log().clear();
  // The network finds its receiver by the object name registered at initialisation. Exactly one
  // log line shows that one receiver answered.
  EXPECT_TRUE(w.fakes().exchange->emit("LOADEDREWARDED"));
  EXPECT_EQ(w.log().count("LOADED REWARDED"), 1u);
}

TEST(AdPlacement, EverySceneStartSetsTheTimeScaleToOne) {
  AdWorld w;
  w.start();
  for (int scene : {1, 0, 1}) {
    // The scale is put back to 0 before every load, so each pass proves that the scene being
    // entered set it and not an earlier one.
    w.world().time().time_scale = 0.0f;  // entered from a paused game
    w.load(scene);
    EXPECT_EQ(w.world().time().time_scale, 1.0f) << "scene " << scene;
  }
}

TEST(AdPlacement, WithoutAnOrchestratorOnlyTheTimeScaleIsSetAndTheNextSceneInitialises) {
  AdWorld w;
  // AdWorld has already added scenes 0 and 1, so this one gets index 2. It carries the placement
  // script but no AdsManager.
  w.world().scenes().add("NoOrchestrator",
                         [](eng::World& world) { world.create("adInitialize").add_component<game::adInitialize>(); });
  w.world().time().time_scale = 0.0f;
  w.world().load_scene_now(2);
  w.frames(2);
  EXPECT_EQ(w.world().time().time_scale, 1.0f);
  EXPECT_TRUE(w.journal().calls().empty());
  // The flag must stay true when no orchestrator was found; if it were used up here, scene 0 below
  // would initialise nothing.
  EXPECT_TRUE(game::adInitialize::initializeOnce);

  w.load(0);
  EXPECT_EQ(w.journal().calls(), kInitialisation);
}

TEST(AdPlacement, ANewProcessInitialisesAgain) {
  {
    // The inner scope ends the first world before the second is made. AdWorld resets the
    // process-wide ad state in its constructor and destructor, which stands in for a new process.
    AdWorld w;
    w.start();
  }
  AdWorld again;
  again.start();
  EXPECT_EQ(again.journal().calls(), kInitialisation);
}

TEST(AdPlacement, TheOrchestratorIsFoundWhenInstanceIsEmpty) {
  AdWorld w;
  w.world().load_scene_now(0);
  game::AdsManager* ads = game::AdsManager::Instance.get();
  // Emptying the handle forces find_instance to search the world. It must return the same object
  // and also fill Instance again.
  game::AdsManager::Instance.reset();
  EXPECT_EQ(game::AdsManager::find_instance(w.world()), ads);
  EXPECT_EQ(game::AdsManager::Instance.get(), ads);
  EXPECT_TRUE(ads->object().kept_across_loads());
}

TEST(AdPlacementOperations, MediumPanelIsCreatedOnceAtItsSizeAndAnchorThenReused) {
  AdWorld w;
  w.start();
  auto* placement = w.world().find_component<game::adInitialize>();
  ASSERT_NE(placement, nullptr);
  // Operations are called by name through the table, the way a button's binding does it, so this
  // covers their registration too. The first call creates the panel and the second reuses it: one
  // panel, two loads.
  const eng::OperationTable* ops = placement->operations();
  ASSERT_EQ(ops->call(*placement, "showmediumNativeAd", {}), eng::CallResult::ok);
  ASSERT_EQ(ops->call(*placement, "showmediumNativeAd", {}), eng::CallResult::ok);
  auto& panels = w.fakes().display->native_panels;
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_EQ(panels[0]->size.width, 280);
  EXPECT_EQ(panels[0]->size.height, 132);
  EXPECT_EQ(panels[0]->anchor, platform::AdAnchor::center);
  EXPECT_EQ(panels[0]->loads, 2);
  EXPECT_TRUE(panels[0]->visible);
}

struct ForwardCase {
  const char* operation;
  std::vector<std::string> calls;
};

class PlacementForwarding : public ::testing::TestWithParam<ForwardCase> {};

TEST_P(PlacementForwarding, EachOperationReachesTheOrchestratorsNetworks) {
  AdWorld w;
  w.start();
  auto& f = w.fakes();
  // Everything has an ad, so each operation's own show is visible in the journal.
  f.display->interstitials.at(0)->loaded = true;
  f.display->rewarded->ready = true;
  f.video->ready = true;
  f.mediation->available = true;
  f.exchange->interstitial_preloaded = true;
  f.exchange->incentivized_ready = true;
  // The request comes before the journal is cleared, so its load does not turn up in the expected
  // calls of the cases.
  w.ads().RequestRewardBasedVideo("rewarded-unit");
  w.journal().clear();
  auto* placement = w.world().find_component<game::adInitialize>();
  ASSERT_EQ(placement->operations()->call(*placement, GetParam().operation, {}), eng::CallResult::ok);
  EXPECT_EQ(w.journal().calls(), GetParam().calls);
}

// A first native show creates, loads and hides the panel before showing it, while hiding a small
// panel that was never created makes no network call. Exchange and mediation shows are followed by
// a request for the next ad; the display interstitial and the video are not.
INSTANTIATE_TEST_SUITE_P(
    Operations, PlacementForwarding,
    ::testing::Values(
        ForwardCase{"requestDisplayNetworkRewarded", {"display.rewarded.load"}},
        ForwardCase{"showDisplayNetworkRewarded", {"display.rewarded.show"}},
        ForwardCase{"showSmallNativeAd",
                    {"display.native.create", "display.native.load", "display.native.hide", "display.native.show"}},
        ForwardCase{"showlargeNativeAd",
                    {"display.native.create", "display.native.load", "display.native.hide", "display.native.show"}},
        ForwardCase{"showDisplayNetworkBanner", {"display.banner.show"}},
        ForwardCase{"hideDisplayNetworkBanner", {"display.banner.hide"}}, ForwardCase{"hideSmallNativeAd", {}},
        ForwardCase{"showDisplayNetworkInterstitial", {"display.interstitial.show"}},
        ForwardCase{"showVideoNetworkAd", {"video.show"}},
        ForwardCase{"showExchangeNetwork", {"exchange.interstitial.show", "exchange.interstitial.preload"}},
        ForwardCase{"loadExchangeNetwork", {"exchange.interstitial.preload"}},
        ForwardCase{"showRewardedExchangeNetwork", {"exchange.rewarded.show", "exchange.rewarded.load"}},
        ForwardCase{"showMediationNetwork", {"mediation.show", "mediation.fetch"}},
        ForwardCase{"showTestSuite", {"mediation.test_suite"}}));

TEST(AdPlacementOperations, RequestUsesThisScenesRewardedUnitId) {
  content::AdsConfig config = ads_test::test_config();
  AdWorld w(config);
  w.start();
  // The field is changed after the start, so the request has to read the script's current value
  // and not one stored during initialisation.
  w.world().find_component<game::adInitialize>()->displayNetworkRewardedVideo = "later-unit";
  w.world().find_component<game::adInitialize>()->requestDisplayNetworkRewarded();
  EXPECT_EQ(w.fakes().display->rewarded->load_unit_ids, std::vector<std::string>{"later-unit"});
}

}  // namespace

/*
 * Runs the desktop ad networks in a real world, frame by frame, and checks what the game and the
 * player would notice of them. A test first calls install, then asks a network for an ad, lets
 * frames pass with seconds so that the load can finish, and looks at the card object in the world,
 * at the network's readiness and at the shown counts. The controls object takes the outside part:
 * it closes the card, forces a network ready or empty and sends exchange events by hand. Results
 * come back through signals, callbacks or event texts, which the tests gather in order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/ui/widgets.h"
#include "platform/ads/desktop_ad_networks.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Stands where the game's orchestrator would: hears the exchange network's event texts.
class EventRecorder : public eng::Script<EventRecorder> {
 public:
  static constexpr std::string_view kClassName = "EventRecorder";
  // The exchange network is given only the receiver's object name, so receive has to be registered
  // under the operation name it sends to; without this the texts would stay empty.
  static void bind_operations(eng::OperationTable& ops) {
    ops.add(std::string(platform::kExchangeEventOperation), &EventRecorder::receive);
  }
  std::vector<std::string> texts;
  void receive(const std::string& text) { texts.push_back(text); }
};

// Counts its per-frame steps, to show the game keeps running under a card.
class Ticker : public eng::Component {
 public:
  int updates = 0;
  void update() override { ++updates; }
};

class DesktopAds : public ::testing::Test {
 protected:
  // The sink is attached before install makes the networks, so what they log from their first
  // moment on is captured too.
  void SetUp() override { log_->add_sink(capture_); }
  // Has to run before networks_ is used, as its members are empty until then. It may run a second
  // time in one test, once the earlier networks have been dropped.
  void install(platform::DesktopAdSettings settings) {
    networks_ = platform::make_desktop_ad_networks(world_, settings);
    world_.scenes().add("A", [](eng::World& w) { w.create("SceneObject"); });
    world_.scenes().add("B", [](eng::World& w) { w.create("OtherSceneObject"); });
    world_.load_scene_now(0);
  }
  // Rounds to the nearest whole frame: 0.05 gives 3 frames, 0.9 gives 54 and 2.1 gives 126. The
  // added half keeps a product just below a whole number from losing a frame.
  void seconds(double s) { world_.run_frames(static_cast<int>(s / kFrame + 0.5), kFrame); }
  eng::Object* card() { return world_.find("AdCard"); }
  // Gives -1 when the network or the kind is not listed at all, so an expected 0 also proves that
  // the entry exists and was merely not shown.
  int shown(const std::string& network, const std::string& kind) {
    for (const auto& status : networks_.controls->status()) {
      if (status.network != network) continue;
      for (const auto& count : status.shown) {
        if (count.kind == kind) return count.shown;
      }
    }
    return -1;
  }
  // The mediation network with an interstitial on screen.
  void show_mediation_interstitial() {
    networks_.mediation->start("publisher", 0);
    networks_.mediation->fetch_interstitial();
    seconds(0.2);
    // A failed ASSERT leaves only this helper, and the calling test runs on, so a test that goes
    // on to use the card has to check it for itself.
    ASSERT_TRUE(networks_.mediation->is_interstitial_available());
    networks_.mediation->show_interstitial();
  }

  // A display interstitial loaded and on screen, counting its closes in closes.
  std::shared_ptr<platform::DisplayInterstitial> show_interstitial(int& closes) {
    auto interstitial = networks_.display->create_interstitial("unit");
    // The handler holds a reference, so the caller's counter has to outlive the unit.
    interstitial->closed.connect([&closes] { ++closes; });
    interstitial->load({});
    seconds(0.05);
    // ASSERT macros return without a value and do not compile in a function that returns one,
    // hence EXPECT here; callers that need the card assert it again.
    EXPECT_TRUE(interstitial->is_loaded());
    interstitial->show();
    EXPECT_NE(card(), nullptr);
    return interstitial;
  }

  // The order of these members matters: world_ is built from log_, and networks_, declared last,
  // is destroyed first, while the world it was made in still exists.
  std::shared_ptr<eng::Log> log_ = std::make_shared<eng::Log>();
  std::shared_ptr<eng::CaptureSink> capture_ = std::make_shared<eng::CaptureSink>();
  eng::World world_{log_};
  platform::AdNetworks networks_;
};

TEST_F(DesktopAds, ALoadIsReadyOnlyAfterItsDelayInRealTimeEvenWhenPaused) {
  install({.load_delay_seconds = 1.0f, .fill_rate = 1.0f, .rewarded_watch_seconds = 3.0f});
  world_.time().time_scale = 0.0f;  // game time frozen: the delay is measured in real time
  networks_.mediation->start("publisher", 0);
  networks_.mediation->fetch_interstitial();
  // The delay of 1.0 s is 60 frames: 54 have run at the first check and 66 at the second, which
  // leaves six frames of room on either side.
  seconds(0.9);
  EXPECT_FALSE(networks_.mediation->is_interstitial_available());
  seconds(0.2);
  EXPECT_TRUE(networks_.mediation->is_interstitial_available());
}

TEST_F(DesktopAds, FillRateZeroNeverBecomesReady) {
  install({.load_delay_seconds = 0.1f, .fill_rate = 0.0f, .rewarded_watch_seconds = 3.0f});
  networks_.video->initialize("game");
  networks_.exchange->set_sdk_key(std::string(86, 'a'));
  networks_.exchange->initialize();
  // Each round asks anew and waits 12 frames, twice the 0.1 s delay, so each request has had its
  // time before the check.
  for (int attempt = 0; attempt < 20; ++attempt) {
    networks_.exchange->preload_interstitial();
    networks_.exchange->load_incentivized_interstitial();
    seconds(0.2);
    ASSERT_FALSE(networks_.exchange->has_preloaded_interstitial());
    ASSERT_FALSE(networks_.exchange->is_incentivized_interstitial_ready());
  }
  // No load was asked for here: the video network starts its own after initialize, and the rounds
  // above gave it four seconds.
  EXPECT_FALSE(networks_.video->is_ready());
}

TEST_F(DesktopAds, ACardShowsOnRequestBlocksNothingAndStaysOverASceneLoadUntilClosed) {
  install({.load_delay_seconds = 0.0f, .fill_rate = 1.0f, .rewarded_watch_seconds = 3.0f});
  networks_.mediation->start("publisher", 0);
  networks_.mediation->show_interstitial();  // nothing fetched: nothing shown
  EXPECT_EQ(card(), nullptr);

  show_mediation_interstitial();
  ASSERT_NE(card(), nullptr);
  EXPECT_FALSE(networks_.mediation->is_interstitial_available());  // used up
  EXPECT_EQ(shown("mediation", "interstitial"), 1);

  auto& ticker = world_.create("Ticker").add_component<Ticker>();
  ticker.object().keep_across_loads();
  const double game_time = world_.time().game_time;
  seconds(0.5);
  EXPECT_EQ(world_.time().time_scale, 1.0f);
  EXPECT_GT(world_.time().game_time, game_time + 0.4);
  // Half a second is 30 frames; one is allowed to be missed, as the component was added just
  // before.
  EXPECT_GE(ticker.updates, 29);

  ASSERT_TRUE(world_.load_scene("B"));
  seconds(0.1);
  EXPECT_EQ(world_.scene_name(), "B");
  // The card outlives the change of scene, though the objects of the old scene are replaced.
  ASSERT_NE(card(), nullptr);

  EXPECT_TRUE(networks_.controls->close_ad());
  seconds(0.05);
  EXPECT_EQ(card(), nullptr);
  // With no card left there is nothing to close, and the call says so by returning false.
  EXPECT_FALSE(networks_.controls->close_ad());
}

TEST_F(DesktopAds, PressingTheCloseControlRemovesTheCardAndTellsTheNetwork) {
  install({.load_delay_seconds = 0.0f, .fill_rate = 1.0f, .rewarded_watch_seconds = 3.0f});
  int closes = 0;
  auto interstitial = show_interstitial(closes);
  ASSERT_NE(card(), nullptr);
  auto* close = card()->find_descendant("CloseAd");
  ASSERT_NE(close, nullptr);
  // Goes through the card's own button, as a player does, where the other tests close the card
  // through the controls.
  ASSERT_TRUE(close->get_component<eng::Button>()->press());
  seconds(0.05);
  EXPECT_EQ(card(), nullptr);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(shown("display", "interstitial"), 1);
}

TEST_F(DesktopAds, OnlyOneCardAtATime) {
  install({.load_delay_seconds = 0.0f, .fill_rate = 1.0f, .rewarded_watch_seconds = 3.0f});
  show_mediation_interstitial();
  networks_.mediation->show_test_suite();
  EXPECT_EQ(world_.find_all_with_tag("AdCard").size(), 1u);
  // The refused request leaves no trace in the count either: 0 means listed but not shown.
  EXPECT_EQ(shown("mediation", "test suite"), 0);
}

TEST_F(DesktopAds, ExchangeEventsReachTheNamedReceiverAndRewardsNeedAFullWatch) {
  install({.load_delay_seconds = 0.0f, .fill_rate = 1.0f, .rewarded_watch_seconds = 2.0f});
  auto& receiver = world_.create("Receiver").add_component<EventRecorder>();
  receiver.object().keep_across_loads();
  auto& exchange = *networks_.exchange;
  exchange.set_sdk_key(std::string(86, 'a'));
  exchange.initialize();
  exchange.set_event_receiver("Receiver");
  exchange.load_incentivized_interstitial();
  seconds(0.05);
  EXPECT_EQ(receiver.texts, std::vector<std::string>{"LOADEDREWARDED"});

  receiver.texts.clear();
  exchange.show_incentivized_interstitial();
  // Only 0.5 s of the 2 s needed, so closing reports the ad as hidden and nothing more. The text
  // is there as soon as close_ad returns, with no frame in between.
  seconds(0.5);
  networks_.controls->close_ad();  // closed early: no approval
  EXPECT_EQ(receiver.texts, std::vector<std::string>{"HIDDENREWARDED"});

  // The first ad was used up by being shown, so a second one has to be loaded.
  exchange.load_incentivized_interstitial();
  seconds(0.05);
  // Drops the text about the second load, so that the comparison below sees only what the show and
  // the close send.
  receiver.texts.clear();
  exchange.show_incentivized_interstitial();
  seconds(2.1);
  networks_.controls->close_ad();
  // The approval comes before the hidden event, so a receiver can grant the reward before it
  // handles the close.
  EXPECT_EQ(receiver.texts, (std::vector<std::string>{"REWARDAPPROVED|Rewarded|10|Coins", "HIDDENREWARDED"}));
  // Both shows count, whether or not the ad was watched to its end.
  EXPECT_EQ(shown("exchange", "rewarded"), 2);

  EXPECT_TRUE(networks_.controls->deliver_exchange_event("HIDDENREWARDED"));
  EXPECT_EQ(receiver.texts.back(), "HIDDENREWARDED");
}

TEST_F(DesktopAds, TheVideoResultDependsOnHowLongTheAdStayed) {
  install({.load_delay_seconds = 0.0f, .fill_rate = 1.0f, .rewarded_watch_seconds = 1.0f});
  std::vector<platform::VideoResult> results;
  networks_.video->show([&](platform::VideoResult r) { results.push_back(r); });  // not initialised
  networks_.video->initialize("game");
  seconds(0.05);
  networks_.video->show([&](platform::VideoResult r) { results.push_back(r); });
  // Closed in the same frame it was shown, well short of the one second needed, which gives
  // skipped.
  networks_.controls->close_ad();
  seconds(0.05);  // the network loads its next ad by itself
  ASSERT_TRUE(networks_.video->is_ready());
  networks_.video->show([&](platform::VideoResult r) { results.push_back(r); });
  seconds(1.1);
  networks_.controls->close_ad();
  EXPECT_EQ(results, (std::vector<platform::VideoResult>{platform::VideoResult::failed, platform::VideoResult::skipped,
                                                         platform::VideoResult::finished}));
  // The request made before initialize got its failed result without an ad on screen, so only two
  // of the three calls count.
  EXPECT_EQ(shown("video", "rewarded"), 2);
}

TEST_F(DesktopAds, ControlsMakeANetworkReadyOrEmptyNow) {
  install({.load_delay_seconds = 30.0f, .fill_rate = 1.0f, .rewarded_watch_seconds = 3.0f});
  networks_.mediation->start("publisher", 0);
  networks_.mediation->fetch_interstitial();
  // Finishes the pending 30 s load at once; no frame runs before the next check.
  EXPECT_TRUE(networks_.controls->set_ready("mediation", true));
  EXPECT_TRUE(networks_.mediation->is_interstitial_available());
  EXPECT_TRUE(networks_.controls->set_ready("mediation", false));
  EXPECT_FALSE(networks_.mediation->is_interstitial_available());
  // Runs past the moment the original load would have finished, to show that emptying the network
  // also cancelled it.
  seconds(31.0);  // the dropped load does not come back
  EXPECT_FALSE(networks_.mediation->is_interstitial_available());
  EXPECT_FALSE(networks_.controls->set_ready("nonsense", true));

  auto rewarded = networks_.display->rewarded_video();
  int loaded = 0;
  rewarded->loaded.connect([&loaded] { ++loaded; });
  // The unit was not asked to load, yet it becomes ready and its loaded signal fires once, within
  // this call.
  networks_.controls->set_ready("display", true);
  EXPECT_TRUE(rewarded->is_loaded());
  EXPECT_EQ(loaded, 1);
}

TEST_F(DesktopAds, BannerAndPanelsAppearAtTheirAnchorsOnlyWhenShownWithAnAd) {
  install({.load_delay_seconds = 0.5f, .fill_rate = 1.0f, .rewarded_watch_seconds = 3.0f});
  auto banner = networks_.display->create_banner("unit", platform::kStandardBannerSize, platform::AdAnchor::top_left);
  banner->load({});
  banner->show();
  eng::Object* object = nullptr;
  // The banner's object stands at the top level and exists while its ad is loading, only switched
  // off.
  for (eng::Object* root : world_.roots()) {
    if (root->name() == "AdBanner") object = root;
  }
  ASSERT_NE(object, nullptr);
  EXPECT_FALSE(object->active_self());  // still loading
  seconds(0.6);
  EXPECT_TRUE(object->active_self());
  EXPECT_TRUE(object->kept_across_loads());
  banner->hide();
  // Hiding takes effect at once, and the count below stays at 1 because the banner had been on
  // screen.
  EXPECT_FALSE(object->active_self());
  EXPECT_EQ(shown("display", "banner"), 1);
}

TEST_F(DesktopAds, TheSdkKeyIsNeverLoggedInFull) {
  install({});
  const std::string key = "AbCdEfGhIjKlMnOpQrStUvWxYz0123456789-_AbCdEfGhIjKlMnOpQrStUvWxYz0123456789-_AbCdEfGhIj";
  ASSERT_EQ(key.size(), 86u);
  networks_.exchange->set_sdk_key(key);
  networks_.exchange->initialize();
  // Without any captured line the loop below would check nothing and pass.
  ASSERT_FALSE(capture_->lines().empty());
  for (const auto& line : capture_->lines()) {
    // Looks for the last 78 of the 86 characters, so a line that shows just the first eight to
    // identify the key is allowed.
    EXPECT_EQ(line.text.find(key.substr(8)), std::string::npos) << line.text;
  }
}

}  // namespace

namespace {

// Units are plain objects the game may let go of at any moment: what they asked for dies with
// them. Under the address sanitizer a call into a gone unit fails these at once.
TEST_F(DesktopAds, AUnitLetGoWhileItsLoadIsPendingHearsNothingAndTheOthersStillLoad) {
  install({.load_delay_seconds = 0.5f, .fill_rate = 1.0f, .rewarded_watch_seconds = 3.0f});
  auto gone = networks_.display->create_interstitial("gone");
  auto kept = networks_.display->create_interstitial("kept");
  auto banner = networks_.display->create_banner("banner", platform::kStandardBannerSize, platform::AdAnchor::top);
  gone->load({});
  banner->load({});
  banner->show();
  kept->load({});
  // Both units go while their loads have 30 frames left; the 36 frames below pass the moment when
  // the answers would have reached them.
  gone.reset();
  banner.reset();
  seconds(0.6);
  EXPECT_TRUE(kept->is_loaded());
  // The banner had been told to show, but it was gone before its ad came, so nothing was counted.
  EXPECT_EQ(shown("display", "banner"), 0);
  EXPECT_EQ(networks_.controls->status()[0].readiness, "interstitial ready, rewarded empty");
}

TEST_F(DesktopAds, AUnitLetGoUnderItsCardLeavesACardThatStillClosesAndTellsNobody) {
  install({.load_delay_seconds = 0.0f, .fill_rate = 1.0f, .rewarded_watch_seconds = 3.0f});
  int closes = 0;
  auto interstitial = show_interstitial(closes);
  ASSERT_NE(card(), nullptr);
  // This was the game's only hold on the unit; the card belongs to the network's side and stays
  // up, while the close handler goes with the unit.
  interstitial.reset();
  seconds(0.05);
  ASSERT_NE(card(), nullptr);  // the player still sees it and can close it
  EXPECT_TRUE(networks_.controls->close_ad());
  seconds(0.05);
  EXPECT_EQ(card(), nullptr);
  EXPECT_EQ(closes, 0);
}

TEST_F(DesktopAds, AnInterstitialLetGoByItsOwnCloseHandlerEndsCleanly) {
  install({.load_delay_seconds = 0.0f, .fill_rate = 1.0f, .rewarded_watch_seconds = 3.0f});
  int closes = 0;
  auto interstitial = show_interstitial(closes);
  // A game that makes a fresh interstitial for every show drops the old one as it closes.
  interstitial->closed.connect([&] {
    ++closes;
    // Lets go of the unit while its closed signal is still calling handlers; the signal has to
    // survive this to reach the handler connected next.
    interstitial.reset();
  });
  interstitial->closed.connect([&closes] { ++closes; });
  EXPECT_TRUE(networks_.controls->close_ad());
  seconds(0.05);
  EXPECT_EQ(interstitial, nullptr);
  // One count from the handler in show_interstitial, one from the handler that drops the unit and
  // one from the last.
  EXPECT_EQ(closes, 3);  // every handler connected before the close still hears it
}

TEST_F(DesktopAds, NetworksThatGoBeforeTheWorldTakeTheirCardAndDriverWithThem) {
  install({.load_delay_seconds = 0.5f, .fill_rate = 1.0f, .rewarded_watch_seconds = 3.0f});
  networks_.mediation->start("publisher", 0);
  networks_.mediation->fetch_interstitial();
  seconds(0.6);
  networks_.mediation->show_interstitial();
  networks_.video->initialize("game");  // a load still pending when the networks go
  ASSERT_NE(card(), nullptr);
  ASSERT_NE(world_.find("AdNetworks"), nullptr);
  // Destroys the networks with a card up and a video load pending; the second of frames that
  // follows passes the load's 0.5 s, so a late answer would show itself.
  networks_ = {};
  seconds(1.0);
  EXPECT_EQ(card(), nullptr);
  EXPECT_EQ(world_.find("AdNetworks"), nullptr);

  install({.load_delay_seconds = 0.0f, .fill_rate = 1.0f, .rewarded_watch_seconds = 3.0f});
  show_mediation_interstitial();  // a new list works as the first did
  EXPECT_EQ(world_.find_all_with_tag("AdCard").size(), 1u);
}

}  // namespace

/*
 * Runs the display, video, mediation and exchange networks through one component that is kept
 * across scene loads. Initialisers configure the networks and prepare ads, show methods put up
 * what is ready, and the waterfalls try networks in the order their names give. The networks are
 * looked up in the world at each use and may be absent, while the banner, interstitial, native
 * panels and rewarded video are held as members. Results come back through signals and callbacks
 * that hold a handle to the manager, or as text from the exchange network. Rewards are paid
 * through the callback given to show_rewarded_video.
 */
#include "game/ads/ads_manager.h"

#include <utility>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/text/format.h"
#include "game/ads/exchange_event.h"

namespace game {

namespace {

constexpr std::string_view kExchangeEventPrefix = "Exchange network event: ";
constexpr std::string_view kVideoFetchFailed = "Video network rewarded ad failed to fetch";

// Case counts and the position does not: "small" is found in "panel_small" but not in "Small".
bool contains(std::string_view text, std::string_view piece) { return text.find(piece) != std::string_view::npos; }

}  // namespace

// HandleRewardBasedVideoRewarded is not in this list, so paying a pending reward is left to the
// network's rewarded signal.
void AdsManager::bind_operations(eng::OperationTable& ops) {
  ops.add("initDisplayNetworkBanner", &AdsManager::initDisplayNetworkBanner);
  ops.add("initDisplayNetworkInterstitial", &AdsManager::initDisplayNetworkInterstitial);
  ops.add("InitVideoNetwork", &AdsManager::InitVideoNetwork);
  ops.add("InitMediationNetwork", &AdsManager::InitMediationNetwork);
  ops.add("InitExchangeNetwork", &AdsManager::InitExchangeNetwork);
  ops.add("LoadExchangeNetwork", &AdsManager::LoadExchangeNetwork);
  ops.add("LoadExchangeNetworkRewardedVideo", &AdsManager::LoadExchangeNetworkRewardedVideo);
  ops.add("ShowInterstitail", &AdsManager::ShowInterstitail);
  ops.add("ShowVideoNetworkAd", &AdsManager::ShowVideoNetworkAd);
  ops.add("mediationNetworkShow", &AdsManager::mediationNetworkShow);
  ops.add("ShowExchangeNetwork", &AdsManager::ShowExchangeNetwork);
  ops.add("requestInterstitial", &AdsManager::requestInterstitial);
  ops.add("showTestSuite", &AdsManager::showTestSuite);
  ops.add("showVideoNetworkDisplayNetworkAds", &AdsManager::showVideoNetworkDisplayNetworkAds);
  ops.add("showVideoNetworkExchangeNetwork", &AdsManager::showVideoNetworkExchangeNetwork);
  ops.add("showVideoNetworkMediationNetwork", &AdsManager::showVideoNetworkMediationNetwork);
  ops.add("showMediationNetworkVideoNetwork", &AdsManager::showMediationNetworkVideoNetwork);
  ops.add("showMediationNetworkExchangeNetwork", &AdsManager::showMediationNetworkExchangeNetwork);
  ops.add("showVideoNetworkMediationNetworkExchangeNetwork",
          &AdsManager::showVideoNetworkMediationNetworkExchangeNetwork);
  ops.add("showVideoNetworkExchangeNetworkMediationNetwork",
          &AdsManager::showVideoNetworkExchangeNetworkMediationNetwork);
  ops.add("showMediationNetworkVideoNetworkExchangeNetwork",
          &AdsManager::showMediationNetworkVideoNetworkExchangeNetwork);
  ops.add("showBanner", &AdsManager::showBanner);
  ops.add("hideBanner", &AdsManager::hideBanner);
  ops.add("loadNativeAd", &AdsManager::loadNativeAd);
  ops.add("showNativeAds", &AdsManager::showNativeAds);
  ops.add("hideSmallNativeAd", &AdsManager::hideSmallNativeAd);
  ops.add("hideMediumNativeAd", &AdsManager::hideMediumNativeAd);
  ops.add("hideLargeNativeAd", &AdsManager::hideLargeNativeAd);
  ops.add("RequestRewardBasedVideo", &AdsManager::RequestRewardBasedVideo);
  ops.add("ShowRewardBasedVideo", &AdsManager::ShowRewardBasedVideo);
  ops.add("ShowRewardedVideoNetworkAd", &AdsManager::ShowRewardedVideoNetworkAd);
  ops.add("ShowExchangeNetworkRewardedVideo", &AdsManager::ShowExchangeNetworkRewardedVideo);
  ops.add("showRewardedVideoNetworkExchangeNetwork", &AdsManager::showRewardedVideoNetworkExchangeNetwork);
  ops.add("displayNetworkClosed", &AdsManager::displayNetworkClosed);
  ops.add("HandleRewardBasedVideoLoaded", &AdsManager::HandleRewardBasedVideoLoaded);
  ops.add("HandleRewardBasedVideoFailedToLoad", &AdsManager::HandleRewardBasedVideoFailedToLoad);
  ops.add("HandleRewardBasedVideoOpened", &AdsManager::HandleRewardBasedVideoOpened);
  ops.add("HandleRewardBasedVideoStarted", &AdsManager::HandleRewardBasedVideoStarted);
  ops.add("HandleRewardBasedVideoClosed", &AdsManager::HandleRewardBasedVideoClosed);
  ops.add("HandleRewardBasedVideoLeftApplication", &AdsManager::HandleRewardBasedVideoLeftApplication);
  // The name is the platform's constant, not a literal, so the sender and this handler cannot
  // drift apart.
  ops.add(std::string(platform::kExchangeEventOperation), &AdsManager::onExchangeNetworkEventReceived);
}

// Returns the remembered manager, or searches the world and adopts the one found. Adoption does
// the same work as awake, so a script that asks before the manager's awake has run still gets a
// manager that outlives the scene.
AdsManager* AdsManager::find_instance(eng::World& world) {
  if (AdsManager* current = Instance.get()) return current;
  AdsManager* found = world.find_component<AdsManager>();
  if (!found) return nullptr;
  Instance = found;
  found->object().keep_across_loads();
  return found;
}

// Clears only the static state. A manager still in the world is not destroyed, and the next
// find_instance can adopt it again.
void AdsManager::reset_to_initial() {
  Instance.reset();
  BannerAtLeft = false;
}

void AdsManager::awake() {
  // The first manager wins: a scene that brings its own copy loses that copy's whole object. A
  // manager already adopted by find_instance is itself the first, so it passes this test and
  // stays.
  if (AdsManager* first = Instance.get(); first && first != this) {
    world().destroy(object());
    return;
  }
  Instance = this;
  object().keep_across_loads();
}

platform::AdNetworks* AdsManager::networks() const { return platform::ad_networks(world()); }

// Gives the video network only when it exists and has an ad ready, so callers need a single null
// test. The pointer is borrowed from the networks object; use it at once and do not store it.
platform::VideoNetwork* AdsManager::ready_video() const {
  platform::AdNetworks* n = networks();
  if (!n || !n->video || !n->video->is_ready()) return nullptr;
  return n->video.get();
}

bool AdsManager::mediation_available() const {
  platform::AdNetworks* n = networks();
  return n && n->mediation && n->mediation->is_interstitial_available();
}

// Lets a waterfall decide before calling ShowExchangeNetwork, which does not report whether it
// showed anything.
bool AdsManager::exchange_preloaded() const {
  platform::AdNetworks* n = networks();
  return n && n->exchange && n->exchange->has_preloaded_interstitial();
}

// Calls show() without asking is_ready(), unlike the paths through ready_video(). It is the last
// step of showMediationNetworkVideoNetwork, with nothing left to fall back to.
void AdsManager::show_video_untested() {
  platform::AdNetworks* n = networks();
  if (n && n->video) n->video->show();
}

// ---- initialisation ------------------------------------------------------------------------

void AdsManager::initDisplayNetworkBanner(const std::string& unitId) {
  platform::AdNetworks* n = networks();
  if (!n || !n->display) return;
  if (bannerView) bannerView->hide();  // a replaced banner must not stay on screen
  // Read only here, so a later change of BannerAtLeft does not move a banner that already exists.
  const auto anchor = BannerAtLeft ? platform::AdAnchor::top_left : platform::AdAnchor::top_right;
  bannerView = n->display->create_banner(unitId, platform::kStandardBannerSize, anchor);
  if (!bannerView) return;
  bannerView->load(createAdRequest());
  // Loaded but hidden: the banner waits for showBanner.
  bannerView->hide();
}

void AdsManager::initDisplayNetworkInterstitial(const std::string& unitId) {
  platform::AdNetworks* n = networks();
  if (!n || !n->display) return;
  // Calling this again replaces the interstitial. The closed handler belongs to the object, so it
  // is connected anew each time and the reload on closing follows the new one.
  interstitial = n->display->create_interstitial(unitId);
  if (!interstitial) return;
  interstitial->load(createAdRequest());
  // A handle, not this: the network may outlive the orchestrator.
  interstitial->closed.connect([self = eng::Handle<AdsManager>(this)] {
    if (AdsManager* manager = self.get()) manager->displayNetworkClosed();
  });
}

void AdsManager::InitVideoNetwork(const std::string& gameId) {
  platform::AdNetworks* n = networks();
  // Only the first game id takes effect; once the network is initialised, later calls change
  // nothing.
  if (n && n->video && !n->video->is_initialized()) n->video->initialize(gameId);
}

void AdsManager::InitMediationNetwork(const std::string& publisherId) {
  platform::AdNetworks* n = networks();
  if (!n || !n->mediation) return;
  // The network is started before the first fetch, which prepares an interstitial for
  // mediation_available() to find later.
  n->mediation->start(publisherId, 0);
  n->mediation->fetch_interstitial();
}

void AdsManager::InitExchangeNetwork(const std::string& sdkKey) {
  platform::AdNetworks* n = networks();
  if (!n || !n->exchange) return;
  // The key is set before initialize(), so the network has it when it starts.
  n->exchange->set_sdk_key(sdkKey);
  n->exchange->initialize();
  // The receiver is given by name, so the manager's object must keep the name it has at this point
  // for events to reach it.
  n->exchange->set_event_receiver(object().name());
}

void AdsManager::LoadExchangeNetwork() {
  platform::AdNetworks* n = networks();
  if (n && n->exchange) n->exchange->preload_interstitial();
}

void AdsManager::initSmallNativeAd(const std::string& unitId, int width, int height, platform::AdAnchor anchor) {
  // An empty id leaves the earlier settings untouched, so a scene without this panel cannot wipe
  // them. The values are used when loadNativeAd creates the panel; after that, changing them has
  // no effect on it.
  if (unitId.empty()) return;
  nativeAdID = unitId;
  Nativewidth = width;
  Nativeheight = height;
  smallADPos = anchor;
}

// Works as the small one does, with its own fields, so the three sizes are configured
// independently.
void AdsManager::initMediumNativeAd(const std::string& unitId, int width, int height, platform::AdAnchor anchor) {
  if (unitId.empty()) return;
  MediumNativeAdID = unitId;
  mediumNativewidth = width;
  mediumNativeheight = height;
  mediumAdPos = anchor;
}

// Only stores the settings; no request goes to the network until loadNativeAd runs for "large".
void AdsManager::initLargeNativeAd(const std::string& unitId, int width, int height, platform::AdAnchor anchor) {
  if (unitId.empty()) return;
  largeNativeAdID = unitId;
  largeNativewidth = width;
  largeNativeheight = height;
  largeAdPos = anchor;
}

void AdsManager::LoadExchangeNetworkRewardedVideo() {
  platform::AdNetworks* n = networks();
  if (n && n->exchange) n->exchange->load_incentivized_interstitial();
}

// ---- interstitials -------------------------------------------------------------------------

void AdsManager::ShowInterstitail() {
  // When nothing is loaded this does nothing and requests nothing. The next load normally comes
  // from displayNetworkClosed after an interstitial was shown.
  if (interstitial && interstitial->is_loaded()) interstitial->show();
}

void AdsManager::ShowVideoNetworkAd() {
  if (platform::VideoNetwork* video = ready_video()) video->show();
}

void AdsManager::mediationNetworkShow() {
  platform::AdNetworks* n = networks();
  if (!n || !n->mediation) return;
  // Show first, then fetch: the fetch runs whether or not an ad appeared, so even a call that had
  // nothing to show prepares the next one.
  n->mediation->show_interstitial();
  n->mediation->fetch_interstitial();
}

void AdsManager::ShowExchangeNetwork() {
  platform::AdNetworks* n = networks();
  if (!n || !n->exchange) return;
  // The preload below stands outside this test, so an empty network is asked for an ad that a
  // later call can show.
  if (n->exchange->has_preloaded_interstitial()) n->exchange->show_interstitial();
  n->exchange->preload_interstitial();
}

void AdsManager::requestInterstitial() {
  // Reloads the existing object, which keeps the unit id it was created with. Before
  // initDisplayNetworkInterstitial has succeeded there is nothing to reload.
  if (interstitial) interstitial->load(createAdRequest());
}

void AdsManager::showTestSuite() {
  platform::AdNetworks* n = networks();
  if (n && n->mediation) n->mediation->show_test_suite();
}

// ---- waterfalls ----------------------------------------------------------------------------

void AdsManager::showVideoNetworkDisplayNetworkAds() {
  // The pattern of the waterfalls: the first network with an ad ready shows it and ends the call.
  // The last one needs no test here, because ShowInterstitail makes its own.
  if (platform::VideoNetwork* video = ready_video()) {
    video->show();
    return;
  }
  ShowInterstitail();
}

void AdsManager::showVideoNetworkExchangeNetwork() {
  if (platform::VideoNetwork* video = ready_video()) {
    video->show();
    return;
  }
  // Even with nothing preloaded this call is useful, as it asks the exchange network for its next
  // interstitial.
  ShowExchangeNetwork();
}

void AdsManager::showVideoNetworkMediationNetwork() {
  if (platform::VideoNetwork* video = ready_video()) {
    video->show();
    return;
  }
  // Reached only when no video is ready; it also fetches the next mediation interstitial.
  mediationNetworkShow();
}

void AdsManager::showMediationNetworkVideoNetwork() {
  // Mediation is tested first because mediationNetworkShow returns nothing, so its outcome could
  // not steer the fallback.
  if (mediation_available()) {
    mediationNetworkShow();
    return;
  }
  show_video_untested();
}

void AdsManager::showMediationNetworkExchangeNetwork() {
  if (mediation_available()) {
    mediationNetworkShow();
    return;
  }
  ShowExchangeNetwork();
}

// With no video ready and a mediation interstitial available, mediation shows. With neither, the
// exchange network shows what it has preloaded, or only starts a preload.
void AdsManager::showVideoNetworkMediationNetworkExchangeNetwork() {
  if (platform::VideoNetwork* video = ready_video()) {
    video->show();
  } else if (mediation_available()) {
    mediationNetworkShow();
  } else {
    ShowExchangeNetwork();
  }
}

void AdsManager::showVideoNetworkExchangeNetworkMediationNetwork() {
  if (platform::VideoNetwork* video = ready_video()) {
    video->show();
  } else if (exchange_preloaded()) {
    ShowExchangeNetwork();
  } else {
    mediationNetworkShow();
  }
}

// The same three networks with mediation preferred. At most one branch runs, so one call never
// puts up two ads.
void AdsManager::showMediationNetworkVideoNetworkExchangeNetwork() {
  if (mediation_available()) {
    mediationNetworkShow();
  } else if (platform::VideoNetwork* video = ready_video()) {
    video->show();
  } else {
    ShowExchangeNetwork();
  }
}

// ---- banner and native panels --------------------------------------------------------------

void AdsManager::showBanner() {
  // The banner was loaded when it was created, so this only makes it visible; before that there is
  // nothing to show.
  if (bannerView) bannerView->show();
}

void AdsManager::hideBanner() {
  if (bannerView) bannerView->hide();
}

void AdsManager::loadNativeAd(const std::string& panelName) {
  platform::AdNetworks* n = networks();
  if (!n || !n->display) return;
  // These pointers select the members of one panel size, so the creation and loading below are
  // written once for all three.
  std::shared_ptr<platform::DisplayNativePanel>* view = nullptr;
  bool* once = nullptr;
  std::string unitId;
  platform::AdSize size;
  platform::AdAnchor anchor = platform::AdAnchor::top;
  // The first match wins: a name with both "small" and "large" in it means the small panel.
  if (contains(panelName, "small")) {
    view = &nativeExpressAdView;
    once = &smallAdOnce;
    unitId = nativeAdID;
    size = {Nativewidth, Nativeheight};
    anchor = smallADPos;
  } else if (contains(panelName, "medium")) {
    view = &nativeExpressAdViewMedium;
    once = &mediumAdOnce;
    unitId = MediumNativeAdID;
    size = {mediumNativewidth, mediumNativeheight};
    anchor = mediumAdPos;
  } else if (contains(panelName, "large")) {
    view = &nativeExpressAdViewLarge;
    once = &largeAdOnce;
    unitId = largeNativeAdID;
    size = {largeNativewidth, largeNativeheight};
    anchor = largeAdPos;
  } else {
    return;
  }
  // A panel is created at most once per manager. Later calls skip this and reload the same panel
  // with its original id, size and anchor.
  if (*once) {
    *view = n->display->create_native_panel(unitId, size, anchor);
    *once = false;
  }
  if (!*view) return;
  (*view)->load(createAdRequest());
  (*view)->hide();
}

void AdsManager::showNativeAds(const std::string& panelName) {
  // Must come before show(), because loadNativeAd ends by hiding the panel. It also means that
  // each showing requests a fresh ad.
  loadNativeAd(panelName);
  // Stays null for a name that matches no size, and then nothing is shown.
  std::shared_ptr<platform::DisplayNativePanel> view;
  if (contains(panelName, "small")) {
    view = nativeExpressAdView;
  } else if (contains(panelName, "medium")) {
    view = nativeExpressAdViewMedium;
  } else if (contains(panelName, "large")) {
    view = nativeExpressAdViewLarge;
  }
  if (view) view->show();
}

// The panel is kept, not destroyed, so showing it again reuses the object.
void AdsManager::hideSmallNativeAd() {
  if (nativeExpressAdView) nativeExpressAdView->hide();
}

void AdsManager::hideMediumNativeAd() {
  if (nativeExpressAdViewMedium) nativeExpressAdViewMedium->hide();
}

void AdsManager::hideLargeNativeAd() {
  if (nativeExpressAdViewLarge) nativeExpressAdViewLarge->hide();
}

// ---- rewarded ads --------------------------------------------------------------------------

void AdsManager::RequestRewardBasedVideo(const std::string& unitId) {
  platform::AdNetworks* n = networks();
  if (!n || !n->display) return;
  rewardBasedVideo = n->display->rewarded_video();
  if (!rewardBasedVideo) return;
  // Remembered for the requests made without an id: after closing, and when a show finds nothing
  // loaded.
  rewardedVideoID = unitId;
  // The object is the network's single one: handlers attached twice would log every event twice.
  if (!rewardedHandlersAttached_) {
    rewardedHandlersAttached_ = true;
    // The handlers capture a handle because the network's object can outlive this manager; when
    // the manager is gone, they do nothing.
    const eng::Handle<AdsManager> self(this);
    rewardBasedVideo->loaded.connect([self] {
      if (AdsManager* m = self.get()) m->HandleRewardBasedVideoLoaded();
    });
    rewardBasedVideo->failed_to_load.connect([self](const std::string& message) {
      if (AdsManager* m = self.get()) m->HandleRewardBasedVideoFailedToLoad(message);
    });
    rewardBasedVideo->opening.connect([self] {
      if (AdsManager* m = self.get()) m->HandleRewardBasedVideoOpened();
    });
    rewardBasedVideo->started.connect([self] {
      if (AdsManager* m = self.get()) m->HandleRewardBasedVideoStarted();
    });
    rewardBasedVideo->rewarded.connect([self](double amount, const std::string& type) {
      if (AdsManager* m = self.get()) m->HandleRewardBasedVideoRewarded(amount, type);
    });
    rewardBasedVideo->closed.connect([self] {
      if (AdsManager* m = self.get()) m->HandleRewardBasedVideoClosed();
    });
    rewardBasedVideo->left_application.connect([self] {
      if (AdsManager* m = self.get()) m->HandleRewardBasedVideoLeftApplication();
    });
  }
  // Loading comes after the handlers are attached, so even a result reported during the call is
  // not missed.
  rewardBasedVideo->load(createAdRequest(), unitId);
}

void AdsManager::ShowRewardBasedVideo() {
  if (rewardBasedVideo && rewardBasedVideo->is_loaded()) {
    rewardBasedVideo->show();
    return;
  }
  // This press shows nothing; the request is for a later one. It uses the id from the last
  // RequestRewardBasedVideo.
  RequestRewardBasedVideo(rewardedVideoID);
  log().info("Reward based video ad is not ready yet.");
}

void AdsManager::ShowRewardedVideoNetworkAd() {
  platform::VideoNetwork* video = ready_video();
  if (!video) {
    log().info(kVideoFetchFailed);
    return;
  }
  // The result is only logged on this path. A caller that must pay for a watched video uses
  // show_rewarded_video.
  video->show([self = eng::Handle<AdsManager>(this)](platform::VideoResult result) {
    if (AdsManager* m = self.get()) m->HandleVideoNetworkResult(result);
  });
}

// Returns true when an ad was put up, not when it was watched; on_watched runs later, if the
// reward is earned. The video network is tried first and pays from its result callback. The
// display network's video is second and pays from the rewarded event. On false the callback is
// dropped and will not run.
bool AdsManager::show_rewarded_video(std::function<void()> on_watched) {
  if (platform::VideoNetwork* video = ready_video()) {
    video->show([self = eng::Handle<AdsManager>(this), paid = std::move(on_watched)](platform::VideoResult result) {
      if (AdsManager* m = self.get()) m->HandleVideoNetworkResult(result);
      // Outside the manager test, so a finished video pays even if the manager is gone by then.
      // Results other than finished pay nothing.
      if (result == platform::VideoResult::finished && paid) paid();
    });
    return true;
  }
  if (rewardBasedVideo && rewardBasedVideo->is_loaded()) {
    // Stored before show(), so an event raised during the call already finds it. It replaces a
    // reward still pending from an earlier show.
    pending_reward_ = std::move(on_watched);
    rewardBasedVideo->show();
    return true;
  }
  // Nothing to show now: ask for the next one so a later press finds it.
  RequestRewardBasedVideo(rewardedVideoID);
  return false;
}

void AdsManager::ShowExchangeNetworkRewardedVideo() {
  platform::AdNetworks* n = networks();
  if (!n || !n->exchange) return;
  if (n->exchange->is_incentivized_interstitial_ready()) n->exchange->show_incentivized_interstitial();
  // Requests the next rewarded ad whether or not one was shown.
  LoadExchangeNetworkRewardedVideo();
}

void AdsManager::showRewardedVideoNetworkExchangeNetwork() {
  // Tested here because ShowRewardedVideoNetworkAd returns nothing, so a video that was not ready
  // could not lead on to the exchange network.
  if (ready_video()) {
    ShowRewardedVideoNetworkAd();
    return;
  }
  ShowExchangeNetworkRewardedVideo();
}

// ---- network events ------------------------------------------------------------------------

void AdsManager::displayNetworkClosed() { requestInterstitial(); }

void AdsManager::HandleRewardBasedVideoLoaded() { log().info("HandleRewardBasedVideoLoaded event received."); }

void AdsManager::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
  log().info("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}

void AdsManager::HandleRewardBasedVideoOpened() { log().info("HandleRewardBasedVideoOpened event received"); }

void AdsManager::HandleRewardBasedVideoStarted() { log().info("HandleRewardBasedVideoStarted event received"); }

// The pending callback is taken out before it is called. A second rewarded event for the same ad
// therefore pays nothing, and a callback that starts another rewarded video does not have its new
// pending reward erased.
void AdsManager::HandleRewardBasedVideoRewarded(double amount, const std::string& type) {
  log().info("HandleRewardBasedVideoRewarded event received for " + eng::format_double(amount) + " " + type);
  // The network's own amount is its business; the game pays what its caller offered.
  if (auto paid = std::exchange(pending_reward_, nullptr)) paid();
}

// A reward is paid only if its event comes before this one, since closing drops whatever is still
// pending. The request then prepares the next video under the remembered id.
void AdsManager::HandleRewardBasedVideoClosed() {
  log().info("HandleRewardBasedVideoClosed event received");
  pending_reward_ = nullptr;  // closed early: no reward came
  RequestRewardBasedVideo(rewardedVideoID);
}

void AdsManager::HandleRewardBasedVideoLeftApplication() {
  log().info("HandleRewardBasedVideoLeftApplication event received");
}

// Writes the outcome to the log and pays nothing; the callback in show_rewarded_video handles
// payment separately.
void AdsManager::HandleVideoNetworkResult(platform::VideoResult result) {
  const std::string name(platform::video_result_name(result));
  log().info(name);
  if (result == platform::VideoResult::finished) {
    log().info("Watched full Video . Result was :: " + name);
  } else {
    log().info("No award given. Result was :: " + name);
  }
}

void AdsManager::onExchangeNetworkEventReceived(const std::string& text) {
  // The text comes from outside the game: its log lines show a bounded part of it.
  const std::string shown = eng::clipped_text(text, kShownEventBytes);
  log().info(std::string(kExchangeEventPrefix) + shown);
  // The whole text is parsed, not the clipped copy, so the length limit of the log cannot change
  // what an event means.
  const ExchangeEvent event = parse_exchange_event(text);
  switch (event.kind) {
    case ExchangeEventKind::reward_approved:
      if (!event.reward_valid) {
        log().error("Exchange network reward approval ignored, " + event.problem + ": " + shown);
        return;
      }
      // Read and deliberately not credited: no panel of the game takes exchange network rewards.
      log().info("REWARD APPROVED INFO");
      break;
    case ExchangeEventKind::loaded_rewarded: log().info("LOADED REWARDED"); break;
    case ExchangeEventKind::load_rewarded_failed: log().info("LOAD REWARDED FAILED"); break;
    case ExchangeEventKind::hidden_rewarded:
      // The rewarded ad has been used once it is hidden, so the next one is requested here.
      LoadExchangeNetworkRewardedVideo();
      log().info("HIDDEN REWARDED");
      break;
    // Unrecognised events leave no trace beyond the general log line above.
    case ExchangeEventKind::other: break;
  }
}

}  // namespace game

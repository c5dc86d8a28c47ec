/*
 * Stands in for four ad networks in memory. The fakes append dotted call names to one shared
 * journal, so order can be checked across networks, and keep counters and flags in public fields
 * that a test reads or sets. Asking for an ad only counts the request: the test itself raises the
 * ready flag, and a successful show lowers it again. The functions at the end build the set around
 * one journal and can place it in a world's services.
 */
#include "platform/ads/fake_ad_networks.h"

#include "engine/core/world.h"
#include "platform/platform.h"

namespace platform {

// Matches by substring, so "video.show" and "video.show_with_result" both count.
// "mediation.test_suite" contains no "show" and needs its own test. Attempts with no ad ready are
// included too, because the show methods journal before they check.
std::vector<std::string> FakeAdJournal::shows() const {
  std::vector<std::string> out;
  for (const std::string& call : calls_) {
    if (call.find("show") != std::string::npos || call.find("test_suite") != std::string::npos) out.push_back(call);
  }
  return out;
}

void FakeDisplayBanner::load(const AdRequest&) {
  ++loads;
  journal_->add("display.banner.load");
}

void FakeDisplayBanner::show() {
  visible = true;
  journal_->add("display.banner.show");
}

void FakeDisplayBanner::hide() {
  visible = false;
  journal_->add("display.banner.hide");
}

void FakeDisplayInterstitial::load(const AdRequest&) {
  ++loads;
  journal_->add("display.interstitial.load");
}

// Journalled before the check, so a failed attempt still leaves a trace. With loaded set once, two
// calls give two journal entries but shown is 1.
void FakeDisplayInterstitial::show() {
  journal_->add("display.interstitial.show");
  if (!loaded) return;
  loaded = false;
  ++shown;
}

void FakeDisplayNativePanel::load(const AdRequest&) {
  ++loads;
  journal_->add("display.native.load");
}

// No readiness is checked here, and showing an already visible panel counts again.
void FakeDisplayNativePanel::show() {
  visible = true;
  ++shows;
  journal_->add("display.native.show");
}

void FakeDisplayNativePanel::hide() {
  visible = false;
  journal_->add("display.native.hide");
}

// The number of loads is the size of load_unit_ids; repeated unit ids are kept.
void FakeDisplayRewardedVideo::load(const AdRequest&, const std::string& unit_id) {
  load_unit_ids.push_back(unit_id);
  journal_->add("display.rewarded.load");
}

void FakeDisplayRewardedVideo::show() {
  journal_->add("display.rewarded.show");
  if (!ready) return;
  ready = false;
  ++shown;
}

// Members are initialised in declaration order, and rewarded is declared before journal_. The
// journal is therefore copied into rewarded first and moved afterwards; declaring journal_ first
// would hand rewarded an empty pointer.
FakeDisplayNetwork::FakeDisplayNetwork(std::shared_ptr<FakeAdJournal> journal)
    : rewarded(std::make_shared<FakeDisplayRewardedVideo>(journal)), journal_(std::move(journal)) {}

std::shared_ptr<DisplayBanner> FakeDisplayNetwork::create_banner(const std::string& unit_id, AdSize size,
                                                                 AdAnchor anchor) {
  journal_->add("display.banner.create");
  // The list and the caller share one object, so a test can change the banner the game holds.
  // Asking twice for the same unit id makes two banners.
  banners.push_back(std::make_shared<FakeDisplayBanner>(journal_, unit_id, size, anchor));
  return banners.back();
}

std::shared_ptr<DisplayInterstitial> FakeDisplayNetwork::create_interstitial(const std::string& unit_id) {
  journal_->add("display.interstitial.create");
  interstitials.push_back(std::make_shared<FakeDisplayInterstitial>(journal_, unit_id));
  return interstitials.back();
}

std::shared_ptr<DisplayNativePanel> FakeDisplayNetwork::create_native_panel(const std::string& unit_id, AdSize size,
                                                                            AdAnchor anchor) {
  journal_->add("display.native.create");
  native_panels.push_back(std::make_shared<FakeDisplayNativePanel>(journal_, unit_id, size, anchor));
  return native_panels.back();
}

void FakeVideoNetwork::initialize(const std::string& game_id) {
  initialized = true;
  game_ids.push_back(game_id);
  journal_->add("video.initialize");
}

void FakeVideoNetwork::show() {
  journal_->add("video.show");
  if (!ready) return;
  ready = false;
  ++shown;
}

// With no ad ready the callback hears failed before this call returns. Otherwise it is stored, and
// the result arrives only when the test calls finish(). An empty callback is accepted in both
// cases.
void FakeVideoNetwork::show(std::function<void(VideoResult)> on_result) {
  journal_->add("video.show_with_result");
  if (!ready) {
    if (on_result) on_result(VideoResult::failed);
    return;
  }
  ready = false;
  ++shown;
  pending_ = std::move(on_result);
}

bool FakeVideoNetwork::finish(VideoResult result) {
  if (!pending_) return false;
  // The stored callback is cleared before it runs, so a callback that shows another ad can store a
  // new one without it being wiped afterwards.
  auto callback = std::exchange(pending_, {});
  callback(result);
  return true;
}

void FakeMediationNetwork::start(const std::string& publisher_id, int option_flags) {
  publisher_ids.push_back(publisher_id);
  // The field begins at -1, which tells a network not yet started from one started with flags 0.
  flags = option_flags;
  journal_->add("mediation.start");
}

void FakeMediationNetwork::fetch_interstitial() {
  ++fetches;
  journal_->add("mediation.fetch");
}

void FakeMediationNetwork::show_interstitial() {
  journal_->add("mediation.show");
  if (!available) return;
  available = false;
  ++shown;
}

void FakeMediationNetwork::show_test_suite() {
  ++test_suites;
  journal_->add("mediation.test_suite");
}

void FakeExchangeNetwork::set_sdk_key(const std::string& key) {
  sdk_key = key;
  journal_->add("exchange.sdk_key");
}

void FakeExchangeNetwork::initialize() {
  ++initializations;
  journal_->add("exchange.initialize");
}

void FakeExchangeNetwork::set_event_receiver(const std::string& object_name) {
  receiver = object_name;
  journal_->add("exchange.receiver");
}

// Leaves interstitial_preloaded as it is; the test sets it to play a finished preload.
void FakeExchangeNetwork::preload_interstitial() {
  ++preloads;
  journal_->add("exchange.interstitial.preload");
}

void FakeExchangeNetwork::show_interstitial() {
  journal_->add("exchange.interstitial.show");
  if (!interstitial_preloaded) return;
  interstitial_preloaded = false;
  ++interstitials_shown;
}

void FakeExchangeNetwork::load_incentivized_interstitial() {
  ++incentivized_loads;
  journal_->add("exchange.rewarded.load");
}

void FakeExchangeNetwork::show_incentivized_interstitial() {
  journal_->add("exchange.rewarded.show");
  if (!incentivized_ready) return;
  incentivized_ready = false;
  ++incentivized_shown;
}

// Uses the receiver name set last, and adds nothing to the journal.
bool FakeExchangeNetwork::emit(const std::string& text) { return deliver_exchange_event(world_, receiver, text); }

AdNetworks FakeAdNetworks::networks() const {
  // The lambda holds its own share of the flag, so later changes by the test are seen and the flag
  // outlives this struct.
  return AdNetworks{.display = display,
                    .video = video,
                    .mediation = mediation,
                    .exchange = exchange,
                    .controls = nullptr,
                    .full_screen_showing = [flag = full_screen] { return *flag; }};
}

// The exchange fake keeps a reference to the world, so the world must outlive its use.
FakeAdNetworks make_fake_ad_networks(eng::World& world) {
  FakeAdNetworks fakes;
  fakes.journal = std::make_shared<FakeAdJournal>();
  fakes.display = std::make_shared<FakeDisplayNetwork>(fakes.journal);
  fakes.video = std::make_shared<FakeVideoNetwork>(fakes.journal);
  fakes.mediation = std::make_shared<FakeMediationNetwork>(fakes.journal);
  fakes.exchange = std::make_shared<FakeExchangeNetwork>(world, fakes.journal);
  return fakes;
}

FakeAdNetworks install_fake_ad_networks(eng::World& world) {
  FakeAdNetworks fakes = make_fake_ad_networks(world);
  Services* list = services(world);
  // An existing list is kept and only its ads are replaced, leaving the other services alone.
  if (!list) list = &install(world, std::make_unique<Services>());
  list->ads = fakes.networks();
  return fakes;
}

}  // namespace platform

#include "platform/ads/desktop_ad_networks.h"

#include <map>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/text/format.h"
#include "platform/ads/desktop_ad_stage.h"

namespace platform {

namespace {

constexpr const char* kNoFill = "No fill";
// The display and exchange networks both hand out this reward, while the video network reports
// only a result and leaves the reward to its caller.
constexpr double kDesktopRewardAmount = 10.0;
constexpr const char* kDesktopRewardType = "Coins";

// Counts shown ads per kind, in the order the kinds were first named.
class ShownCounter {
 public:
  explicit ShownCounter(std::vector<std::string> kinds) {
    for (auto& kind : kinds) counts_.push_back({std::move(kind), 0});
  }
  // A kind that was not named in the constructor matches nothing and is silently dropped, so a new
  // kind must first be added to its network's list.
  void add(std::string_view kind) {
    for (auto& count : counts_) {
      if (count.kind == kind) ++count.shown;
    }
  }
  const std::vector<AdKindCount>& counts() const { return counts_; }

 private:
  std::vector<AdKindCount> counts_;
};

std::string rewarded_detail(const DesktopAdSettings& settings) {
  return "A stand-in ad made on this machine. Stay " + eng::format_float(settings.rewarded_watch_seconds) +
         " s for the reward.";
}

constexpr const char* kPlainDetail = "A stand-in ad made on this machine.";

bool watched_in_full(const DesktopAdSettings& settings, double shown_seconds) {
  // The slack forgives rounding in the measured time: with 5 s required, 4.9999995 s still counts
  // as watched, while 4.9 s does not.
  return shown_seconds + 1e-6 >= static_cast<double>(settings.rewarded_watch_seconds);
}

// A banner or native panel: a small kept panel, on screen while it is shown and has an ad.
class DesktopPanelAd {
 public:
  DesktopPanelAd(const std::shared_ptr<DesktopAdStage>& stage, std::shared_ptr<ShownCounter> counter, std::string kind,
                 const std::string& object_name, const std::string& label, AdSize size, AdAnchor anchor)
      : slot_(stage),
        counter_(std::move(counter)),
        kind_(std::move(kind)),
        panel_(&stage->make_panel(object_name, label, size, anchor)) {
    // The handler holds this object's address, so the panel ad must stay where it was built. It
    // does, as a member of a unit that make_shared creates in place.
    slot_.on_result = [this](bool) { refresh(); };
  }
  // The panel object stays with the world, which removes it at teardown.

  void load() {
    slot_.request();
    // Brings the panel in line with the slot straight away; on_result refreshes it again when an
    // answer arrives.
    refresh();
  }
  void show() {
    // The wish to be seen is kept apart from having an ad, so show may come before the load has
    // finished: the panel then appears at the refresh that finds the slot loaded.
    visible_ = true;
    refresh();
  }
  void hide() {
    visible_ = false;
    refresh();
  }
  DesktopLoadSlot& slot() { return slot_; }
  bool on_screen() const {
    eng::Object* panel = panel_.get();
    return panel && panel->active_self();
  }

 private:
  void refresh() {
    // The handle gives null once the world has removed the panel, and then there is nothing left
    // to switch.
    eng::Object* panel = panel_.get();
    if (!panel) return;
    const bool up = visible_ && slot_.loaded();
    // Counts only the change from hidden to shown. A reload while the panel is up adds nothing,
    // but hiding and showing it again counts a second time.
    if (up && !panel->active_self()) counter_->add(kind_);
    panel->set_active(up);
  }

  DesktopLoadSlot slot_;
  std::shared_ptr<ShownCounter> counter_;
  std::string kind_;
  eng::Handle<eng::Object> panel_;
  bool visible_ = false;
};

// A banner or native panel unit: Display is the unit's interface, the card its panel ad.
template <class Display>
class DesktopPanelUnit : public Display {
 public:
  // The tag becomes the name of the panel object in the world, and the title is the label given to
  // it.
  DesktopPanelUnit(const std::shared_ptr<DesktopAdStage>& stage, std::shared_ptr<ShownCounter> counter,
                   const std::string& kind, const std::string& tag, const std::string& title, AdSize size,
                   AdAnchor anchor)
      : ad_(stage, counter, kind, tag, title, size, anchor) {}
  void load(const AdRequest&) override { ad_.load(); }
  void show() override { ad_.show(); }
  void hide() override { ad_.hide(); }
  DesktopPanelAd& ad() { return ad_; }

 private:
  DesktopPanelAd ad_;
};

using DesktopBanner = DesktopPanelUnit<DisplayBanner>;
using DesktopNativePanel = DesktopPanelUnit<DisplayNativePanel>;

// A full-screen ad without a reward. It needs a loaded slot to be shown, and its only event here
// is closed.
class DesktopInterstitial : public DisplayInterstitial {
 public:
  DesktopInterstitial(std::shared_ptr<DesktopAdStage> stage, std::shared_ptr<ShownCounter> counter)
      : stage_(std::move(stage)), slot_(stage_), counter_(std::move(counter)) {}
  // The close action holds a raw pointer to this object, so the stage has to let go of the card
  // before the object is gone.
  ~DesktopInterstitial() override { stage_->forget_card(this); }
  // The stage knows the card by this object's address, which a copy would not share.
  DesktopInterstitial(const DesktopInterstitial&) = delete;
  DesktopInterstitial& operator=(const DesktopInterstitial&) = delete;

  void load(const AdRequest&) override { slot_.request(); }
  bool is_loaded() const override { return slot_.loaded(); }
  void show() override {
    if (!slot_.loaded()) return;
    // The last thing the close action touches is the signal's emit, which copes with a handler
    // that lets go of this interstitial.
    if (!stage_->show_card(this, "Display network: interstitial", kPlainDetail, [this](double) { closed.emit(); })) {
      return;
    }
    // Reached only when the stage took the card. If it refused, the ad stays loaded and uncounted,
    // and show can be tried again.
    slot_.use();
    counter_->add("interstitial");
  }
  DesktopLoadSlot& slot() { return slot_; }

 private:
  std::shared_ptr<DesktopAdStage> stage_;
  DesktopLoadSlot slot_;
  std::shared_ptr<ShownCounter> counter_;
};

// The display network keeps its one rewarded video for as long as it lives, so a handler of
// its events never destroys it.
class DesktopRewardedVideo : public DisplayRewardedVideo {
 public:
  DesktopRewardedVideo(std::shared_ptr<DesktopAdStage> stage, std::shared_ptr<ShownCounter> counter)
      : stage_(std::move(stage)), slot_(stage_), counter_(std::move(counter)) {
    // Turns each load result into exactly one event, loaded or failed_to_load, so listeners need
    // not poll is_loaded.
    slot_.on_result = [this](bool filled) {
      if (filled) {
        loaded.emit();
      } else {
        failed_to_load.emit(kNoFill);
      }
    };
  }
  ~DesktopRewardedVideo() override { stage_->forget_card(this); }
  DesktopRewardedVideo(const DesktopRewardedVideo&) = delete;
  DesktopRewardedVideo& operator=(const DesktopRewardedVideo&) = delete;

  void load(const AdRequest&, const std::string&) override { slot_.request(); }
  bool is_loaded() const override { return slot_.loaded(); }
  void show() override {
    if (!slot_.loaded()) return;
    // One copy of the settings serves both the text on the card and the check at closing, so the
    // promised and the required watch time agree even if the stage's settings change in between.
    const DesktopAdSettings settings = stage_->settings();
    if (!stage_->show_card(this, "Display network: rewarded video", rewarded_detail(settings),
                           [this, settings](double s) {
                             // The reward goes out before closed, so a closed handler can already
                             // tell whether it was earned. An ad closed too early sends closed
                             // alone.
                             if (watched_in_full(settings, s)) rewarded.emit(kDesktopRewardAmount, kDesktopRewardType);
                             closed.emit();
                           })) {
      return;
    }
    slot_.use();
    counter_->add("rewarded");
    // These events follow the bookkeeping, so their handlers find the slot already used and the ad
    // counted.
    opening.emit();
    started.emit();
  }
  DesktopLoadSlot& slot() { return slot_; }

 private:
  std::shared_ptr<DesktopAdStage> stage_;
  DesktopLoadSlot slot_;
  std::shared_ptr<ShownCounter> counter_;
};

// Creates the display ads and remembers them for the developer controls. Banners, interstitials
// and native panels belong to whoever asked for them; the single rewarded video belongs to the
// network, and every caller gets the same one.
class DesktopDisplayNetwork : public DisplayNetwork {
 public:
  explicit DesktopDisplayNetwork(std::shared_ptr<DesktopAdStage> stage)
      : stage_(std::move(stage)),
        counter_(
            std::make_shared<ShownCounter>(std::vector<std::string>{"banner", "interstitial", "native", "rewarded"})),
        rewarded_(std::make_shared<DesktopRewardedVideo>(stage_, counter_)) {}

  // The unit id appears only in the label, since no real ad is fetched for it. The new banner has
  // neither been loaded nor shown.
  std::shared_ptr<DisplayBanner> create_banner(const std::string& unit_id, AdSize size, AdAnchor anchor) override {
    auto banner =
        std::make_shared<DesktopBanner>(stage_, counter_, "banner", "AdBanner", "Banner ad  " + unit_id, size, anchor);
    // A weak reference, so remembering the banner does not keep it alive. Entries of destroyed
    // banners stay in the list and are passed over when lock() gives null.
    banners_.push_back(banner);
    return banner;
  }
  std::shared_ptr<DisplayInterstitial> create_interstitial(const std::string&) override {
    auto interstitial = std::make_shared<DesktopInterstitial>(stage_, counter_);
    interstitials_.push_back(interstitial);
    return interstitial;
  }
  std::shared_ptr<DisplayNativePanel> create_native_panel(const std::string& unit_id, AdSize size,
                                                          AdAnchor anchor) override {
    auto panel = std::make_shared<DesktopNativePanel>(stage_, counter_, "native", "AdNativePanel",
                                                      "Native ad  " + unit_id, size, anchor);
    panels_.push_back(panel);
    return panel;
  }
  std::shared_ptr<DisplayRewardedVideo> rewarded_video() override { return rewarded_; }

  // Every live unit's load state, for forcing readiness.
  std::vector<DesktopLoadSlot*> slots() {
    std::vector<DesktopLoadSlot*> out{&rewarded_->slot()};
    for (auto& weak : interstitials_) {
      if (auto unit = weak.lock()) out.push_back(&unit->slot());
    }
    return out;
  }
  // Panels are forced through their own load so they appear at once when shown.
  void set_panels_ready(bool ready) {
    auto apply = [ready](DesktopPanelAd& ad) {
      if (ready) {
        ad.slot().make_ready();
      } else {
        ad.slot().make_empty();
        // Reports the loss by hand so that the panel's handler refreshes it and takes it off the
        // screen.
        ad.slot().on_result(false);
      }
    };
    for (auto& weak : banners_) {
      if (auto unit = weak.lock()) apply(unit->ad());
    }
    for (auto& weak : panels_) {
      if (auto unit = weak.lock()) apply(unit->ad());
    }
  }
  std::string readiness() {
    std::string interstitial = "none";
    for (auto& weak : interstitials_) {
      // Each live interstitial overwrites the one before, so the text gives the state of the
      // newest, or "none" when none is alive.
      if (auto unit = weak.lock()) interstitial = std::string(unit->slot().state_name());
    }
    return "interstitial " + interstitial + ", rewarded " + std::string(rewarded_->slot().state_name());
  }
  const ShownCounter& counter() const { return *counter_; }

 private:
  std::shared_ptr<DesktopAdStage> stage_;
  std::shared_ptr<ShownCounter> counter_;
  // Declared after the stage and the counter because it is built from both, and members are
  // initialised in the order of their declaration.
  std::shared_ptr<DesktopRewardedVideo> rewarded_;
  std::vector<std::weak_ptr<DesktopBanner>> banners_;
  std::vector<std::weak_ptr<DesktopInterstitial>> interstitials_;
  std::vector<std::weak_ptr<DesktopNativePanel>> panels_;
};

// One load slot serves plain and rewarded videos alike; whether a show counts as rewarded depends
// on the caller passing a result handler.
class DesktopVideoNetwork : public VideoNetwork {
 public:
  explicit DesktopVideoNetwork(std::shared_ptr<DesktopAdStage> stage)
      : stage_(std::move(stage)),
        slot_(stage_),
        counter_(std::make_shared<ShownCounter>(std::vector<std::string>{"video", "rewarded"})) {}
  ~DesktopVideoNetwork() override { stage_->forget_card(this); }
  DesktopVideoNetwork(const DesktopVideoNetwork&) = delete;
  DesktopVideoNetwork& operator=(const DesktopVideoNetwork&) = delete;

  bool is_initialized() const override { return initialized_; }
  void initialize(const std::string&) override {
    initialized_ = true;
    // Starting the network also requests its first ad, so callers have no separate load step.
    slot_.request();
  }
  // Both are checked because the developer controls can fill the slot before the network has been
  // initialised.
  bool is_ready() const override { return initialized_ && slot_.loaded(); }
  void show() override { present(nullptr); }
  void show(std::function<void(VideoResult)> on_result) override {
    // A caller waiting for a result hears of the failure at once, within this call. The plain show
    // stays silent in the same case.
    if (!is_ready()) {
      if (on_result) on_result(VideoResult::failed);
      return;
    }
    present(std::move(on_result));
  }

  DesktopLoadSlot& slot() { return slot_; }
  std::string readiness() const {
    return initialized_ ? std::string(slot_.state_name()) : std::string("not initialised");
  }
  const ShownCounter& counter() const { return *counter_; }

 private:
  void present(std::function<void(VideoResult)> on_result) {
    if (!is_ready()) return;
    // Must be read before the handler is moved into the close action below, after which on_result
    // can no longer be relied on.
    const bool rewarded = static_cast<bool>(on_result);
    const DesktopAdSettings settings = stage_->settings();
    auto closed = [this, settings, on_result = std::move(on_result)](double shown) {
      slot_.request();  // the network fetches its next ad by itself
      // Called last, when the next request has already been made. The handler gets finished for a
      // full watch and skipped for an early close.
      if (on_result) on_result(watched_in_full(settings, shown) ? VideoResult::finished : VideoResult::skipped);
    };
    if (!stage_->show_card(this, rewarded ? "Video network: rewarded video" : "Video network: video",
                           rewarded ? rewarded_detail(settings) : kPlainDetail, std::move(closed))) {
      return;
    }
    slot_.use();
    counter_->add(rewarded ? "rewarded" : "video");
  }

  std::shared_ptr<DesktopAdStage> stage_;
  DesktopLoadSlot slot_;
  std::shared_ptr<ShownCounter> counter_;
  bool initialized_ = false;
};

// An interstitial network without events: callers poll is_interstitial_available and learn nothing
// when a card closes.
class DesktopMediationNetwork : public MediationNetwork {
 public:
  explicit DesktopMediationNetwork(std::shared_ptr<DesktopAdStage> stage)
      : stage_(std::move(stage)),
        slot_(stage_),
        counter_(std::make_shared<ShownCounter>(std::vector<std::string>{"interstitial", "test suite"})) {}

  // Neither argument is used; starting only opens the way for fetch_interstitial.
  void start(const std::string&, int) override { started_ = true; }
  void fetch_interstitial() override {
    // A fetch before the start, or with an ad already waiting, does nothing, so it can be called
    // repeatedly.
    if (started_ && !slot_.loaded()) slot_.request();
  }
  bool is_interstitial_available() const override { return slot_.loaded(); }
  // The mediation network's cards tell nothing when closed, so they leave no close action behind.
  void show_interstitial() override {
    if (!slot_.loaded()) return;
    if (!stage_->show_card(this, "Mediation network: interstitial", kPlainDetail, {})) return;
    slot_.use();
    counter_->add("interstitial");
  }
  void show_test_suite() override {
    // The test suite needs neither a started network nor a loaded ad, and showing it leaves the
    // slot untouched.
    if (stage_->show_card(this, "Mediation network: test suite", "Every adapter of this build is a local stand-in.",
                          {})) {
      counter_->add("test suite");
    }
  }

  DesktopLoadSlot& slot() { return slot_; }
  std::string readiness() const { return started_ ? std::string(slot_.state_name()) : std::string("not started"); }
  const ShownCounter& counter() const { return *counter_; }

 private:
  std::shared_ptr<DesktopAdStage> stage_;
  DesktopLoadSlot slot_;
  std::shared_ptr<ShownCounter> counter_;
  bool started_ = false;
};

// Reports through text events sent to a named receiver instead of signals. Its plain and rewarded
// interstitials have separate slots, so each loads and is used up on its own.
class DesktopExchangeNetwork : public ExchangeNetwork {
 public:
  explicit DesktopExchangeNetwork(std::shared_ptr<DesktopAdStage> stage)
      : stage_(std::move(stage)),
        interstitial_(stage_),
        incentivized_(stage_),
        counter_(std::make_shared<ShownCounter>(std::vector<std::string>{"interstitial", "rewarded"})) {
    // The two slots share one receiver, so the event text alone tells which kind of ad was loaded
    // or failed.
    interstitial_.on_result = [this](bool filled) { send(filled ? "LOADEDINTERSTITIAL" : "LOADINTERSTITIALFAILED"); };
    incentivized_.on_result = [this](bool filled) { send(filled ? "LOADEDREWARDED" : "LOADREWARDEDFAILED"); };
  }
  ~DesktopExchangeNetwork() override { stage_->forget_card(this); }
  DesktopExchangeNetwork(const DesktopExchangeNetwork&) = delete;
  DesktopExchangeNetwork& operator=(const DesktopExchangeNetwork&) = delete;

  void set_sdk_key(const std::string& key) override { sdk_key_ = key; }
  void initialize() override {
    // Without a key the network stays uninitialised, and both load methods then do nothing. The
    // key therefore has to be set before this call.
    if (sdk_key_.empty()) {
      stage_->world().log().error("Exchange network: cannot initialise without an SDK key");
      return;
    }
    initialized_ = true;
    stage_->world().log().info("Exchange network: initialised with SDK key " + mask_secret(sdk_key_));
  }
  // Only the name is kept and it is passed along with each event, so the receiver can be set or
  // changed at any time and applies from the next event on.
  void set_event_receiver(const std::string& object_name) override { receiver_ = object_name; }

  void preload_interstitial() override {
    if (initialized_ && !interstitial_.loaded()) interstitial_.request();
  }
  bool has_preloaded_interstitial() const override { return interstitial_.loaded(); }
  void show_interstitial() override {
    if (!interstitial_.loaded()) return;
    if (!stage_->show_card(this, "Exchange network: interstitial", kPlainDetail,
                           [this](double) { send("HIDDENINTERSTITIAL"); })) {
      return;
    }
    interstitial_.use();
    counter_->add("interstitial");
  }

  void load_incentivized_interstitial() override {
    if (initialized_ && !incentivized_.loaded()) incentivized_.request();
  }
  bool is_incentivized_interstitial_ready() const override { return incentivized_.loaded(); }
  void show_incentivized_interstitial() override {
    if (!incentivized_.loaded()) return;
    const DesktopAdSettings settings = stage_->settings();
    if (!stage_->show_card(
            this, "Exchange network: rewarded interstitial", rewarded_detail(settings), [this, settings](double shown) {
              if (watched_in_full(settings, shown)) {
                // The fields are parted by "|": the event, a fixed word, the amount and the reward
                // type. A receiver that splits the text depends on this order.
                send("REWARDAPPROVED|Rewarded|" + eng::format_double(kDesktopRewardAmount) + "|" + kDesktopRewardType);
              }
              // Sent after every closing, and after the reward if there is one, so the receiver
              // can treat it as the end of the ad.
              send("HIDDENREWARDED");
            })) {
      return;
    }
    incentivized_.use();
    counter_->add("rewarded");
  }

  // The result tells whether the event was delivered. The slots and close actions ignore it, while
  // the developer controls pass it on.
  bool send(const std::string& text) { return deliver_exchange_event(stage_->world(), receiver_, text); }
  bool has_receiver() const { return !receiver_.empty(); }

  DesktopLoadSlot& interstitial_slot() { return interstitial_; }
  DesktopLoadSlot& incentivized_slot() { return incentivized_; }
  std::string readiness() const {
    if (!initialized_) return "not initialised";
    return "interstitial " + std::string(interstitial_.state_name()) + ", rewarded " +
           std::string(incentivized_.state_name());
  }
  const ShownCounter& counter() const { return *counter_; }

 private:
  std::shared_ptr<DesktopAdStage> stage_;
  DesktopLoadSlot interstitial_;
  DesktopLoadSlot incentivized_;
  std::shared_ptr<ShownCounter> counter_;
  std::string sdk_key_;
  std::string receiver_;
  bool initialized_ = false;
};

// Keeps shared pointers to the concrete networks, since their slots and counters are not part of
// the public interfaces. This also keeps the networks alive for as long as the controls are.
class DesktopControls : public AdNetworkControls {
 public:
  DesktopControls(std::shared_ptr<DesktopAdStage> stage, std::shared_ptr<DesktopDisplayNetwork> display,
                  std::shared_ptr<DesktopVideoNetwork> video, std::shared_ptr<DesktopMediationNetwork> mediation,
                  std::shared_ptr<DesktopExchangeNetwork> exchange)
      : stage_(std::move(stage)),
        display_(std::move(display)),
        video_(std::move(video)),
        mediation_(std::move(mediation)),
        exchange_(std::move(exchange)) {}

  std::vector<AdNetworkStatus> status() const override {
    // The names here are the same ones set_ready accepts, so a name read from the status can be
    // passed back to it; keep the two in step.
    return {{"display", display_->readiness(), display_->counter().counts()},
            {"video", video_->readiness(), video_->counter().counts()},
            {"mediation", mediation_->readiness(), mediation_->counter().counts()},
            {"exchange", exchange_->readiness(), exchange_->counter().counts()}};
  }

  bool set_ready(std::string_view network, bool ready) override {
    auto apply = [ready](DesktopLoadSlot& slot) {
      if (ready) {
        slot.make_ready();
      } else {
        slot.make_empty();
      }
    };
    if (network == "display") {
      for (DesktopLoadSlot* slot : display_->slots()) apply(*slot);
      // Panels are handled apart from the other display slots because an emptied one must also be
      // refreshed to leave the screen.
      display_->set_panels_ready(ready);
    } else if (network == "video") {
      apply(video_->slot());
    } else if (network == "mediation") {
      apply(mediation_->slot());
    } else if (network == "exchange") {
      apply(exchange_->interstitial_slot());
      apply(exchange_->incentivized_slot());
    } else {
      // An unknown name is refused before any slot has been touched.
      return false;
    }
    return true;
  }

  bool deliver_exchange_event(const std::string& text) override {
    if (!exchange_->has_receiver()) return false;
    return exchange_->send(text);
  }

  bool close_ad() override { return stage_->press_close(); }

 private:
  std::shared_ptr<DesktopAdStage> stage_;
  std::shared_ptr<DesktopDisplayNetwork> display_;
  std::shared_ptr<DesktopVideoNetwork> video_;
  std::shared_ptr<DesktopMediationNetwork> mediation_;
  std::shared_ptr<DesktopExchangeNetwork> exchange_;
};

}  // namespace

AdNetworks make_desktop_ad_networks(eng::World& world, DesktopAdSettings settings) {
  // The stage comes first because each network takes it in its constructor. Sharing one stage is
  // what lets full_screen_showing answer for all four networks with a single question.
  auto stage = std::make_shared<DesktopAdStage>(world, settings);
  stage->ensure_driver();
  auto display = std::make_shared<DesktopDisplayNetwork>(stage);
  auto video = std::make_shared<DesktopVideoNetwork>(stage);
  auto mediation = std::make_shared<DesktopMediationNetwork>(stage);
  auto exchange = std::make_shared<DesktopExchangeNetwork>(stage);
  AdNetworks networks;
  networks.display = display;
  networks.video = video;
  networks.mediation = mediation;
  networks.exchange = exchange;
  networks.controls = std::make_shared<DesktopControls>(stage, display, video, mediation, exchange);
  // Holds the stage weakly, so a stored copy of this function does not keep it alive. Once the
  // last owner of the stage is gone, the answer is false.
  networks.full_screen_showing = [weak = std::weak_ptr<DesktopAdStage>(stage)] {
    const auto s = weak.lock();
    return s && s->card_showing();
  };
  return networks;
}

}  // namespace platform

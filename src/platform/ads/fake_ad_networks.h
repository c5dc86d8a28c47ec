#pragma once
// Scriptable ad networks for tests. The test sets what is ready, the fakes count every load and
// show, and a shared journal keeps every call in order ("video.show", "mediation.fetch", ...).
// A show of a ready ad uses it up, as on a real network; a show of nothing is still journalled.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ad_networks.h"

namespace eng {
class World;
}

namespace platform {

class FakeAdJournal {
 public:
  void add(std::string call) { calls_.push_back(std::move(call)); }
  const std::vector<std::string>& calls() const { return calls_; }
  std::size_t count(std::string_view call) const {
    return static_cast<std::size_t>(std::count(calls_.begin(), calls_.end(), call));
  }
  // The calls that asked a network to put an ad on screen, in order.
  std::vector<std::string> shows() const;
  void clear() { calls_.clear(); }

 private:
  std::vector<std::string> calls_;
};

class FakeDisplayBanner : public DisplayBanner {
 public:
  FakeDisplayBanner(std::shared_ptr<FakeAdJournal> journal, std::string unit_id, AdSize size, AdAnchor anchor)
      : unit_id(std::move(unit_id)), size(size), anchor(anchor), journal_(std::move(journal)) {}
  void load(const AdRequest&) override;
  void show() override;
  void hide() override;

  std::string unit_id;
  AdSize size;
  AdAnchor anchor;
  int loads = 0;
  bool visible = false;

 private:
  std::shared_ptr<FakeAdJournal> journal_;
};

class FakeDisplayInterstitial : public DisplayInterstitial {
 public:
  FakeDisplayInterstitial(std::shared_ptr<FakeAdJournal> journal, std::string unit_id)
      : unit_id(std::move(unit_id)), journal_(std::move(journal)) {}
  void load(const AdRequest&) override;
  bool is_loaded() const override { return loaded; }
  void show() override;
  // The player closes the ad.
  void close() { closed.emit(); }

  std::string unit_id;
  bool loaded = false;
  int loads = 0;
  int shown = 0;

 private:
  std::shared_ptr<FakeAdJournal> journal_;
};

class FakeDisplayNativePanel : public DisplayNativePanel {
 public:
  FakeDisplayNativePanel(std::shared_ptr<FakeAdJournal> journal, std::string unit_id, AdSize size, AdAnchor anchor)
      : unit_id(std::move(unit_id)), size(size), anchor(anchor), journal_(std::move(journal)) {}
  void load(const AdRequest&) override;
  void show() override;
  void hide() override;

  std::string unit_id;
  AdSize size;
  AdAnchor anchor;
  int loads = 0;
  int shows = 0;
  bool visible = false;

 private:
  std::shared_ptr<FakeAdJournal> journal_;
};

class FakeDisplayRewardedVideo : public DisplayRewardedVideo {
 public:
  explicit FakeDisplayRewardedVideo(std::shared_ptr<FakeAdJournal> journal) : journal_(std::move(journal)) {}
  void load(const AdRequest&, const std::string& unit_id) override;
  bool is_loaded() const override { return ready; }
  void show() override;

  bool ready = false;                      // a video is loaded
  std::vector<std::string> load_unit_ids;  // one per load, in order
  int shown = 0;

 private:
  std::shared_ptr<FakeAdJournal> journal_;
};

class FakeDisplayNetwork : public DisplayNetwork {
 public:
  explicit FakeDisplayNetwork(std::shared_ptr<FakeAdJournal> journal);
  std::shared_ptr<DisplayBanner> create_banner(const std::string& unit_id, AdSize size, AdAnchor anchor) override;
  std::shared_ptr<DisplayInterstitial> create_interstitial(const std::string& unit_id) override;
  std::shared_ptr<DisplayNativePanel> create_native_panel(const std::string& unit_id, AdSize size,
                                                          AdAnchor anchor) override;
  std::shared_ptr<DisplayRewardedVideo> rewarded_video() override { return rewarded; }

  std::vector<std::shared_ptr<FakeDisplayBanner>> banners;
  std::vector<std::shared_ptr<FakeDisplayInterstitial>> interstitials;
  std::vector<std::shared_ptr<FakeDisplayNativePanel>> native_panels;
  std::shared_ptr<FakeDisplayRewardedVideo> rewarded;

 private:
  std::shared_ptr<FakeAdJournal> journal_;
};

class FakeVideoNetwork : public VideoNetwork {
 public:
  explicit FakeVideoNetwork(std::shared_ptr<FakeAdJournal> journal) : journal_(std::move(journal)) {}
  bool is_initialized() const override { return initialized; }
  void initialize(const std::string& game_id) override;
  bool is_ready() const override { return ready; }
  void show() override;
  void show(std::function<void(VideoResult)> on_result) override;
  // Ends the shown ad that has a callback with this result; false when none is waiting.
  bool finish(VideoResult result);

  bool initialized = false;
  std::vector<std::string> game_ids;  // one per initialisation
  bool ready = false;
  int shown = 0;

 private:
  std::shared_ptr<FakeAdJournal> journal_;
  std::function<void(VideoResult)> pending_;
};

class FakeMediationNetwork : public MediationNetwork {
 public:
  explicit FakeMediationNetwork(std::shared_ptr<FakeAdJournal> journal) : journal_(std::move(journal)) {}
  void start(const std::string& publisher_id, int flags) override;
  void fetch_interstitial() override;
  bool is_interstitial_available() const override { return available; }
  void show_interstitial() override;
  void show_test_suite() override;

  std::vector<std::string> publisher_ids;  // one per start
  int flags = -1;
  int fetches = 0;
  bool available = false;
  int shown = 0;
  int test_suites = 0;

 private:
  std::shared_ptr<FakeAdJournal> journal_;
};

class FakeExchangeNetwork : public ExchangeNetwork {
 public:
  FakeExchangeNetwork(eng::World& world, std::shared_ptr<FakeAdJournal> journal)
      : world_(world), journal_(std::move(journal)) {}
  void set_sdk_key(const std::string& key) override;
  void initialize() override;
  void set_event_receiver(const std::string& object_name) override;
  void preload_interstitial() override;
  bool has_preloaded_interstitial() const override { return interstitial_preloaded; }
  void show_interstitial() override;
  void load_incentivized_interstitial() override;
  bool is_incentivized_interstitial_ready() const override { return incentivized_ready; }
  void show_incentivized_interstitial() override;
  // Sends an event text to the registered receiver, as the network would.
  bool emit(const std::string& text);

  std::string sdk_key;
  int initializations = 0;
  std::string receiver;
  int preloads = 0;
  bool interstitial_preloaded = false;
  int interstitials_shown = 0;
  int incentivized_loads = 0;
  bool incentivized_ready = false;
  int incentivized_shown = 0;

 private:
  eng::World& world_;
  std::shared_ptr<FakeAdJournal> journal_;
};

// The four fakes with their shared journal.
struct FakeAdNetworks {
  std::shared_ptr<FakeAdJournal> journal;
  std::shared_ptr<FakeDisplayNetwork> display;
  std::shared_ptr<FakeVideoNetwork> video;
  std::shared_ptr<FakeMediationNetwork> mediation;
  std::shared_ptr<FakeExchangeNetwork> exchange;
  // What the networks report as a full-screen ad on screen; tests set it.
  std::shared_ptr<bool> full_screen = std::make_shared<bool>(false);

  // The four as a world's ad networks (without controls).
  AdNetworks networks() const;
};

// Makes the four fakes with their shared journal.
FakeAdNetworks make_fake_ad_networks(eng::World& world);

// Makes the four fakes and makes them the ad networks of the world's platform services (without
// controls), starting an empty list of services when the world has none.
FakeAdNetworks install_fake_ad_networks(eng::World& world);

}  // namespace platform

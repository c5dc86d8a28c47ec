#pragma once
// The display network: a banner, interstitials, native-express panels and one rewarded video.
// Each ad unit has a unit id and is filled by loading an ad request into it; the network draws
// what is shown over the game by itself.
// Threads: called on the main thread only; every event and callback reaches the game on the
// main thread (a backend answering from another thread posts through world.main_thread_queue();
// see platform/platform.h).

#include <memory>
#include <string>

#include "platform/ads/ad_signal.h"
#include "platform/ads/ad_types.h"

namespace platform {

class DisplayBanner {
 public:
  virtual ~DisplayBanner() = default;
  virtual void load(const AdRequest& request) = 0;
  // Shows the banner (once it has an ad) until hidden.
  virtual void show() = 0;
  virtual void hide() = 0;
};

class DisplayInterstitial {
 public:
  virtual ~DisplayInterstitial() = default;
  // Loads a fresh ad into this interstitial, replacing the one it had.
  virtual void load(const AdRequest& request) = 0;
  virtual bool is_loaded() const = 0;
  // Shows the loaded ad full-screen; nothing when none is loaded.
  virtual void show() = 0;

  AdSignal<> closed;  // the player closed the shown ad
};

class DisplayNativePanel {
 public:
  virtual ~DisplayNativePanel() = default;
  virtual void load(const AdRequest& request) = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
};

class DisplayRewardedVideo {
 public:
  virtual ~DisplayRewardedVideo() = default;
  virtual void load(const AdRequest& request, const std::string& unit_id) = 0;
  virtual bool is_loaded() const = 0;
  // Shows the loaded video full-screen; nothing when none is loaded.
  virtual void show() = 0;

  AdSignal<> loaded;
  AdSignal<const std::string&> failed_to_load;  // with the network's message
  AdSignal<> opening;
  AdSignal<> started;
  AdSignal<double, const std::string&> rewarded;  // amount and reward type
  AdSignal<> closed;
  AdSignal<> left_application;
};

class DisplayNetwork {
 public:
  virtual ~DisplayNetwork() = default;
  virtual std::shared_ptr<DisplayBanner> create_banner(const std::string& unit_id, AdSize size, AdAnchor anchor) = 0;
  virtual std::shared_ptr<DisplayInterstitial> create_interstitial(const std::string& unit_id) = 0;
  virtual std::shared_ptr<DisplayNativePanel> create_native_panel(const std::string& unit_id, AdSize size,
                                                                  AdAnchor anchor) = 0;
  // The network's single rewarded-video object; the same one on every call.
  virtual std::shared_ptr<DisplayRewardedVideo> rewarded_video() = 0;
};

}  // namespace platform

#pragma once
// A small world for the advertising tests: fake ad networks, two scenes that each carry the ad
// objects (as the game's scenes do), the log captured, stepped at 1/60 s. The process-wide ad
// state is reset on both ends so every test starts as a fresh process would.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/ads/ad_objects.h"
#include "content/ads/ads_config.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "game/ads/ad_initialize.h"
#include "game/ads/ads_manager.h"
#include "platform/ads/fake_ad_networks.h"
#include "support/require.h"

namespace ads_test {

inline content::AdsConfig test_config() {
  content::AdsConfig config;
  config.banner_id = "banner-unit";
  config.interstitial_id = "interstitial-unit";
  config.rewarded_video_id = "rewarded-unit";
  config.small_native = {.id = "small-unit", .width = 280, .height = 80, .anchor = platform::AdAnchor::bottom};
  config.medium_native = {.id = "medium-unit", .width = 280, .height = 132, .anchor = platform::AdAnchor::center};
  config.large_native = {.id = "large-unit", .width = 280, .height = 250, .anchor = platform::AdAnchor::top_right};
  config.video_game_id = "video-game";
  config.mediation_publisher_id = "mediation-publisher";
  config.exchange_sdk_key = std::string(86, 'k');
  return config;
}

class AdWorld {
 public:
  explicit AdWorld(content::AdsConfig config = test_config()) : config_(std::move(config)) {
    game::reset_ads_for_tests();
    log_->add_sink(capture_);
    fakes_ = platform::install_fake_ad_networks(world_);
    world_.scenes().add("First", [this](eng::World& w) { content::add_ad_objects(w, config_); });
    world_.scenes().add("Second", [this](eng::World& w) { content::add_ad_objects(w, config_); });
  }
  ~AdWorld() { game::reset_ads_for_tests(); }

  // Loads the first scene and lets its start steps run.
  void start() {
    world_.load_scene_now(0);
    frames(2);
  }
  void frames(int count) { world_.run_frames(count, 1.0 / 60.0); }
  // Loads a scene the way the game does (at the end of a frame) and lets it start.
  void load(int index) {
    world_.load_scene(index);
    frames(2);
  }

  eng::World& world() { return world_; }
  platform::FakeAdNetworks& fakes() { return fakes_; }
  platform::FakeAdJournal& journal() { return *fakes_.journal; }
  eng::CaptureSink& log() { return *capture_; }
  game::AdsManager& ads() { return testing_support::require(game::AdsManager::Instance.get(), "AdsManager::Instance"); }
  std::vector<std::string> log_texts() const {
    std::vector<std::string> texts;
    for (const auto& line : capture_->lines()) texts.push_back(line.text);
    return texts;
  }

 private:
  content::AdsConfig config_;
  std::shared_ptr<eng::Log> log_ = std::make_shared<eng::Log>();
  std::shared_ptr<eng::CaptureSink> capture_ = std::make_shared<eng::CaptureSink>();
  eng::World world_{log_};
  platform::FakeAdNetworks fakes_;
};

}  // namespace ads_test

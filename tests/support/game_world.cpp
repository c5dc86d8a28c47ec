#include "support/game_world.h"

#include "content/game_content.h"
#include "game/ads/ad_initialize.h"
#include "game/core/constants.h"
#include "platform/browser/browser.h"

namespace testing_support {

GameWorld::GameWorld(int start_scene)
    : log_(std::make_shared<eng::Log>()), capture_(std::make_shared<eng::CaptureSink>()) {
  log_->add_sink(capture_);
  game::Constants::reset_to_initial();
  game::reset_ads_for_tests();
  world_ = std::make_unique<eng::World>(log_);
  auto clock = std::make_unique<eng::FakeClock>();
  clock_ = clock.get();
  world_->set_clock(std::move(clock));
  loader_ = std::make_shared<platform::FakeSceneLoader>(*world_);
  world_->provide<platform::SceneLoader>(loader_);
  // A test must never start the machine's web browser.
  world_->provide<platform::Browser>(std::make_shared<platform::FakeBrowser>(*world_));
  auto data = std::make_shared<const content::ContentData>(content::load_content_data(content::default_assets_dir()));
  content::install_game(*world_, data);
  if (start_scene >= 0) world_->load_scene_now(start_scene);
}

GameWorld::~GameWorld() = default;

}  // namespace testing_support

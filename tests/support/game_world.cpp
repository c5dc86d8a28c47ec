#include "support/game_world.h"

#include "content/game_content.h"
#include "game/ads/ad_initialize.h"
#include "game/core/constants.h"

namespace testing_support {

namespace {

// The build's data is immutable once read, and reading it is most of what making a game world
// costs: every world of a test program shares one copy.
std::shared_ptr<const content::ContentData> build_data() {
  static const std::shared_ptr<const content::ContentData> data =
      std::make_shared<const content::ContentData>(content::load_content_data(content::default_assets_dir()));
  return data;
}

}  // namespace

GameWorld::GameWorld(int start_scene, const PlatformChoice& choose)
    : log_(std::make_shared<eng::Log>()), capture_(std::make_shared<eng::CaptureSink>()) {
  log_->add_sink(capture_);
  game::Constants::reset_to_initial();
  game::reset_ads_for_tests();
  world_ = std::make_unique<eng::World>(log_);
  auto clock = std::make_unique<eng::FakeClock>();
  clock_ = clock.get();
  world_->set_clock(std::move(clock));
  data_ = build_data();
  std::unique_ptr<platform::Services> services = make_fake_platform(*world_, *data_, fakes_);
  if (choose) {
    choose(*world_, *services);
    // A fake the test replaced is no longer reachable through fakes().
    if (services->scene_loader.get() != fakes_.scene_loader) fakes_.scene_loader = nullptr;
    if (services->reward_calendar.get() != fakes_.reward_calendar) fakes_.reward_calendar = nullptr;
    if (services->android.get() != fakes_.android) fakes_.android = nullptr;
    if (services->browser.get() != fakes_.browser) fakes_.browser = nullptr;
    if (services->ads.video != fakes_.ads.video) fakes_.ads = {};
  }
  platform::install(*world_, std::move(services));
  content::install_game(*world_, data_);
  if (start_scene >= 0) world_->load_scene_now(start_scene);
}

GameWorld::~GameWorld() = default;

}  // namespace testing_support

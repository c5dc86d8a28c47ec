/*
 * Fills a service list with fakes and notes in the caller's FakePlatform where each one lives. The
 * list owns the scene loader, calendar, bridge and browser, so those pointers last only as long as
 * it keeps them.
 */
#include "support/fake_platform.h"

#include "engine/core/world.h"

namespace testing_support {

std::unique_ptr<platform::Services> make_fake_platform(eng::World& world, const content::ContentData& data,
                                                       FakePlatform& fakes) {
  auto services = std::make_unique<platform::Services>();

  auto loader = std::make_unique<platform::FakeSceneLoader>(world);
  // The pointer is taken before the move, which leaves loader null.
  fakes.scene_loader = loader.get();
  services->scene_loader = std::move(loader);

  auto calendar = std::make_unique<platform::FakeRewardCalendar>();
  fakes.reward_calendar = calendar.get();
  services->reward_calendar = std::move(calendar);

  fakes.ads = platform::make_fake_ad_networks(world);
  services->ads = fakes.ads.networks();

  auto bridge = std::make_unique<platform::FakeAndroidBridge>();
  fakes.android = bridge.get();
  services->android = std::move(bridge);

  auto browser = std::make_unique<platform::FakeBrowser>(world);
  fakes.browser = browser.get();
  services->browser = std::move(browser);

  // Being real rather than fake, this has no entry in fakes.
  services->quality =
      std::make_unique<platform::QualitySettings>(data.frontend.quality_presets, data.frontend.default_quality);
  return services;
}

}  // namespace testing_support

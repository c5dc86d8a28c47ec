/*
 * Creates the platform services for a desktop run: one Services object is allocated, the members
 * set here are created from the world, the game data or both, and the finished set is handed to
 * the caller, who owns it.
 */
#include "backends/desktop_platform.h"

#include "platform/ads/desktop_ad_networks.h"
#include "platform/android/desktop_android_bridge.h"
#include "platform/browser/desktop_browser.h"
#include "platform/rewards/stored_reward_calendar.h"
#include "platform/scene_loader/desktop_scene_loader.h"

namespace app {

std::unique_ptr<platform::Services> make_desktop_platform(eng::World& world, const content::ContentData& data) {
  auto services = std::make_unique<platform::Services>();
  services->scene_loader = platform::make_desktop_scene_loader(world, data.config.loading_screen);
  services->reward_calendar = platform::make_stored_reward_calendar(world, data.frontend.rewards);
  services->ads = platform::make_desktop_ad_networks(world, data.ads.desktop);
  services->android = std::make_unique<platform::DesktopAndroidBridge>(world);
  services->browser = std::make_unique<platform::DesktopBrowser>(world);
  // Quality settings need the preset list and the default choice, and no world.
  services->quality =
      std::make_unique<platform::QualitySettings>(data.frontend.quality_presets, data.frontend.default_quality);
  return services;
}

}  // namespace app

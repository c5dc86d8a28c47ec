#include "content/frontend/install_front_end.h"

#include <memory>

#include "content/frontend/frontend_config.h"
#include "engine/core/world.h"
#include "platform/android/android_bridge.h"
#include "platform/browser/browser.h"
#include "platform/quality/quality_settings.h"
#include "platform/rewards/stored_reward_calendar.h"

namespace content {

void install_front_end(eng::World& world, const FrontEndConfig& config) {
  world.provide(std::make_shared<FrontEndConfig>(config));
  if (!platform::reward_calendar(world)) {
    world.provide<platform::RewardCalendar>(platform::make_stored_reward_calendar(world, config.rewards));
  }
  if (!platform::android_bridge(world)) {
    world.provide<platform::AndroidBridge>(std::make_shared<platform::DesktopAndroidBridge>(world));
  }
  if (!platform::browser(world)) {
    world.provide<platform::Browser>(std::make_shared<platform::DesktopBrowser>(world));
  }
  if (!platform::quality_settings(world)) {
    world.provide(std::make_shared<platform::QualitySettings>(config.quality_presets, config.default_quality));
  }
}

const FrontEndConfig* front_end_config(const eng::World& world) { return world.service<FrontEndConfig>(); }

}  // namespace content

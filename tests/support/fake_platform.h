#pragma once
// Test worlds get their platform services the way the app hands in its backends: one list,
// filled here with the scriptable fakes. Nothing of the desktop stand-ins is in it, so a test
// world holds no object of theirs unless the test puts a stand-in in itself.

#include "content/data/game_config.h"
#include "platform/ads/fake_ad_networks.h"
#include "platform/android/desktop_android_bridge.h"
#include "platform/browser/fake_browser.h"
#include "platform/platform.h"
#include "platform/quality/quality_settings.h"
#include "platform/rewards/fake_reward_calendar.h"
#include "platform/scene_loader/fake_scene_loader.h"

namespace eng {
class World;
}

namespace testing_support {

// The fakes a test world was given; each points into the world's own services.
struct FakePlatform {
  platform::FakeSceneLoader* scene_loader = nullptr;
  platform::FakeRewardCalendar* reward_calendar = nullptr;
  platform::FakeAdNetworks ads;
  platform::FakeAndroidBridge* android = nullptr;
  platform::FakeBrowser* browser = nullptr;
};

// A full list of fakes; the quality settings are the real ones, from the game's data.
std::unique_ptr<platform::Services> make_fake_platform(eng::World& world, const content::ContentData& data,
                                                       FakePlatform& fakes);

}  // namespace testing_support

// Test worlds get fakes of every platform service and nothing of the desktop stand-ins: a test
// sees only the objects the game itself makes, unless it puts a stand-in in on purpose.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/object.h"
#include "engine/log/log.h"
#include "game/core/constants.h"
#include "platform/ads/desktop_ad_networks.h"
#include "platform/android/desktop_android_bridge.h"
#include "platform/scene_loader/desktop_scene_loader.h"
#include "support/game_world.h"

namespace {

using testing_support::GameWorld;

// Top-level objects only: below them the stand-ins use common names ("Label") the game uses too.
std::set<std::string> object_names(const eng::World& world) {
  std::set<std::string> names;
  for (const eng::Object* root : world.roots()) {
    if (!root->is_destroyed()) names.insert(root->name());
  }
  return names;
}

// The names of the top-level objects the desktop stand-ins put into a world, found by running them: the
// ad driver, a full-screen ad card, a banner, the loading screen.
std::set<std::string> desktop_stand_in_object_names() {
  eng::World world(std::make_shared<eng::Log>());
  world.scenes().add("Empty", [](eng::World&) {});
  world.load_scene_now(0);
  const std::set<std::string> before = object_names(world);

  platform::AdNetworks ads = platform::make_desktop_ad_networks(world, {.load_delay_seconds = 0.0f, .fill_rate = 1.0f});
  auto banner = ads.display->create_banner("banner", {320, 50}, platform::AdAnchor::bottom);
  banner->load({});
  banner->show();
  auto interstitial = ads.display->create_interstitial("interstitial");
  ads.controls->set_ready("display", true);
  interstitial->show();
  std::unique_ptr<platform::SceneLoader> loader = platform::make_desktop_scene_loader(world, {});
  loader->load("Empty");
  world.run_frames(2, testing_support::kFrame);

  std::set<std::string> made;
  for (const std::string& name : object_names(world)) {
    if (!before.contains(name)) made.insert(name);
  }
  made.insert(std::string(platform::kLinkCopiedObject));  // the desktop bridge's share message
  return made;
}

std::set<std::string> stand_in_objects_in(const eng::World& world, const std::set<std::string>& stand_in_names) {
  std::set<std::string> found;
  for (const std::string& name : object_names(world)) {
    if (stand_in_names.contains(name)) found.insert(name);
  }
  return found;
}

TEST(TestWorldPlatform, TheDesktopStandInsAreKnownByTheObjectsTheyMake) {
  const std::set<std::string> names = desktop_stand_in_object_names();
  for (const char* expected : {"AdNetworks", "AdCard", "AdBanner", "LoadingScreen"}) {
    EXPECT_TRUE(names.contains(expected)) << expected;
  }
}

TEST(TestWorldPlatform, EveryServiceOfATestWorldIsAFake) {
  GameWorld g;
  const platform::Services* services = platform::services(g.world());
  ASSERT_NE(services, nullptr);
  EXPECT_EQ(services->scene_loader.get(), g.fakes().scene_loader);
  EXPECT_EQ(services->reward_calendar.get(), g.fakes().reward_calendar);
  EXPECT_EQ(services->android.get(), g.fakes().android);
  EXPECT_EQ(services->browser.get(), g.fakes().browser);
  EXPECT_EQ(services->ads.display, g.fakes().ads.display);
  EXPECT_EQ(services->ads.video, g.fakes().ads.video);
  EXPECT_EQ(services->ads.mediation, g.fakes().ads.mediation);
  EXPECT_EQ(services->ads.exchange, g.fakes().ads.exchange);
  EXPECT_EQ(services->ads.controls, nullptr);
  ASSERT_NE(services->quality, nullptr);
}

TEST(TestWorldPlatform, NoDesktopStandInObjectInTheMenusALevelOrTheWaves) {
  const std::set<std::string> stand_ins = desktop_stand_in_object_names();
  GameWorld g;
  g.fakes().ads.video->ready = true;
  g.fakes().ads.display->rewarded->ready = true;
  g.frames(5);
  EXPECT_EQ(stand_in_objects_in(g.world(), stand_ins), std::set<std::string>{}) << "main menu";

  game::Constants::sceneToLoad = 1;
  game::Constants::selectedLevel = 1;
  g.world().load_scene("Gameplay");
  g.frames(30);
  EXPECT_EQ(g.world().scene_name(), "Gameplay");
  EXPECT_EQ(stand_in_objects_in(g.world(), stand_ins), std::set<std::string>{}) << "story level";

  game::Constants::sceneToLoad = 2;
  g.world().load_scene("Gameplay");
  g.frames(30);
  EXPECT_EQ(stand_in_objects_in(g.world(), stand_ins), std::set<std::string>{}) << "survival";
}

TEST(TestWorldPlatform, AStandInTheTestAsksForIsThere) {
  GameWorld g(0, [](eng::World& world, platform::Services& services) {
    services.ads = platform::make_desktop_ad_networks(world, {});
  });
  g.frames(2);
  EXPECT_NE(g.world().find("AdNetworks"), nullptr);
  EXPECT_EQ(g.fakes().ads.video, nullptr);  // the replaced fakes are gone from fakes()
}

}  // namespace

#pragma once
// Every platform service the game uses, in one written list: the contract between the game and
// the machine it runs on. The app chooses the backends (the desktop stand-ins today, Android
// later) and hands the list to the world, which owns it; tests hand in fakes the same way.
// Content and game code never choose a backend: they reach the world's services through the
// accessor beside each interface (platform::ad_networks(world), platform::browser(world), ...).
//
// Threads: the game calls every service on the main thread only, and hears every result a
// service reports (an ad loaded or closed, a reward earned, a share done) on the main thread
// only. A backend whose platform answers on another thread posts the answer to
// world.main_thread_queue() and raises the event from there; the world runs posted work at its
// fixed point in the frame (see world.h). A backend stops its threads in its destructor, so
// nothing posts to a world that is gone. The desktop stand-ins answer on the main thread.

#include <memory>

#include "engine/core/layer_services.h"
#include "platform/ads/ad_networks.h"
#include "platform/android/android_bridge.h"
#include "platform/browser/browser.h"
#include "platform/quality/quality_settings.h"
#include "platform/rewards/reward_calendar.h"
#include "platform/scene_loader/scene_loader.h"

namespace eng {
class World;
}

namespace platform {

struct Services final : eng::LayerServices {
  std::unique_ptr<SceneLoader> scene_loader;
  std::unique_ptr<RewardCalendar> reward_calendar;
  AdNetworks ads;
  std::unique_ptr<AndroidBridge> android;
  std::unique_ptr<Browser> browser;
  std::unique_ptr<QualitySettings> quality;
};

// Hands the list to the world, which owns it from now on (replacing any earlier list).
Services& install(eng::World& world, std::unique_ptr<Services> services);
// The world's list; null before install.
Services* services(const eng::World& world);

}  // namespace platform

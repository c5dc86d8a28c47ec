#pragma once
// A headless game for tests: the real content in a world with an in-memory store, a fake clock
// and fakes of every platform service (a scene loader that loads at once, a browser that opens
// nothing, ...), stepped at 1/60 s.

#include <functional>
#include <memory>
#include <string>

#include "content/data/game_config.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/memory_store.h"
#include "engine/time/clock.h"
#include "platform/scene_loader/fake_scene_loader.h"
#include "support/fake_platform.h"

namespace testing_support {

constexpr double kFrame = 1.0 / 60.0;

// Changes the list of fakes before the content is installed: a test that needs a real
// stand-in (the stored reward calendar, the desktop bridge) puts it in here.
using PlatformChoice = std::function<void(eng::World& world, platform::Services& services)>;

class GameWorld {
 public:
  // Installs the build's data (read once per test program and shared) and loads the start scene
  // (unless start_scene is -1).
  explicit GameWorld(int start_scene = 0, const PlatformChoice& choose = {});
  ~GameWorld();

  eng::World& world() { return *world_; }
  eng::CaptureSink& log() { return *capture_; }
  eng::FakeClock& clock() { return *clock_; }
  FakePlatform& fakes() { return fakes_; }
  platform::FakeSceneLoader& scene_loader() { return *fakes_.scene_loader; }
  const content::ContentData& data() const { return *data_; }

  void frames(int count) { world_->run_frames(count, kFrame); }
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }
  // Runs s seconds in frames of frame_seconds: for long waits on something that depends on the
  // time passed only (countdowns, timers), not on the frame rate.
  void seconds(double s, double frame_seconds) {
    world_->run_frames(static_cast<int>(s / frame_seconds + 0.5), frame_seconds);
  }

 private:
  std::shared_ptr<eng::Log> log_;
  std::shared_ptr<eng::CaptureSink> capture_;
  std::unique_ptr<eng::World> world_;
  eng::FakeClock* clock_ = nullptr;
  FakePlatform fakes_;
  std::shared_ptr<const content::ContentData> data_;
};

}  // namespace testing_support

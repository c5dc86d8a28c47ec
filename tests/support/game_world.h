#pragma once
// A headless game for tests: the real content in a world with an in-memory store, a fake clock
// and a scene loader that loads at once, stepped at 1/60 s.

#include <memory>
#include <string>

#include "content/data/game_config.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/memory_store.h"
#include "engine/time/clock.h"
#include "platform/scene_loader/scene_loader.h"

namespace testing_support {

constexpr double kFrame = 1.0 / 60.0;

class GameWorld {
 public:
  // Loads the build's data and the start scene (unless start_scene is -1).
  explicit GameWorld(int start_scene = 0);
  ~GameWorld();

  eng::World& world() { return *world_; }
  eng::CaptureSink& log() { return *capture_; }
  eng::FakeClock& clock() { return *clock_; }
  platform::FakeSceneLoader& scene_loader() { return *loader_; }

  void frames(int count) { world_->run_frames(count, kFrame); }
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }

 private:
  std::shared_ptr<eng::Log> log_;
  std::shared_ptr<eng::CaptureSink> capture_;
  std::unique_ptr<eng::World> world_;
  eng::FakeClock* clock_ = nullptr;
  std::shared_ptr<platform::FakeSceneLoader> loader_;
};

}  // namespace testing_support

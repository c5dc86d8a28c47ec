#pragma once
// A headless world for the kit's tests, stepped at 1/60 s, with its physics installed, a fixed
// seed and helpers for the usual arena pieces.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "kit/kit.h"

namespace kit::test {

constexpr double kFrame = 1.0 / 60.0;

class KitWorld {
 public:
  explicit KitWorld(std::uint32_t seed = 7)
      : log_(std::make_shared<eng::Log>()), capture_(std::make_shared<eng::CaptureSink>()) {
    log_->add_sink(capture_);
    world_ = std::make_unique<eng::World>(log_);
    world_->random().reseed(seed);
    PhysicsWorld::of(*world_);
  }

  eng::World& world() { return *world_; }
  PhysicsWorld& physics() { return PhysicsWorld::of(*world_); }
  CombatHooks& hooks() { return CombatHooks::of(*world_); }
  eng::CaptureSink& log() { return *capture_; }
  void frames(int n) { world_->run_frames(n, kFrame); }
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }

  // A 60 × 60 m floor with its top at y = 0.
  eng::Object& floor() { return make_box(*world_, {.position = {0, -0.5f, 0}, .size = {60, 1, 60}, .name = "Floor"}); }

 private:
  std::shared_ptr<eng::Log> log_;
  std::shared_ptr<eng::CaptureSink> capture_;
  std::unique_ptr<eng::World> world_;
};

// Eleven guns that hit hard and true, for tests that need reliable shots.
inline std::vector<GunStats> test_guns() {
  std::vector<GunStats> guns;
  for (int i = 0; i < 11; ++i) {
    guns.push_back(GunStats{.name = "Gun" + std::to_string(i + 1),
                            .damage = 25.0f,
                            .range = 100.0f,
                            .spread_degrees = 0.0f,
                            .fire_rate = 10.0f,
                            .magazine = 10,
                            .reserve = 30,
                            .reload_seconds = 1.0f,
                            .pellets = 1,
                            .automatic = true,
                            .spread_per_shot_degrees = 0.0f,
                            .max_extra_spread_degrees = 0.0f,
                            .recoil_degrees = 0.0f});
  }
  return guns;
}

}  // namespace kit::test

#pragma once
// A headless world for the widget tests: no scene, no window, its log captured, stepped one frame
// at a time with the input a test sets before each frame. Plus helpers to read turns of a model.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace widgets_test {

constexpr double kFrame = 1.0 / 60.0;

class WidgetWorld {
 public:
  explicit WidgetWorld(int screen_width = 1280, int screen_height = 720) {
    log_->add_sink(captured_);
    world_.screen() = {screen_width, screen_height};
  }

  eng::World& world() { return world_; }
  eng::Input& input() { return world_.input(); }
  eng::CaptureSink& log() { return *captured_; }
  void frame(double real_dt = kFrame) { world_.frame(real_dt); }
  void frames(int count, double real_dt = kFrame) {
    for (int i = 0; i < count; ++i) frame(real_dt);
  }

 private:
  std::shared_ptr<eng::CaptureSink> captured_ = std::make_shared<eng::CaptureSink>();
  std::shared_ptr<eng::Log> log_ = std::make_shared<eng::Log>();
  eng::World world_{log_};
};

// The turn that takes before to after, seen in the object's own axes.
inline glm::quat local_turn(const glm::quat& before, const glm::quat& after) {
  glm::quat turn = glm::inverse(before) * after;
  if (turn.w < 0.0f) turn = -turn;  // q and -q are the same rotation
  return turn;
}

// The signed angle, in degrees, of a turn about the object's own up axis; fails the test when the
// turn also has a component about another axis.
inline float local_yaw_degrees(const glm::quat& before, const glm::quat& after) {
  const glm::quat turn = local_turn(before, after);
  EXPECT_NEAR(turn.x, 0.0f, 1e-5f) << "turn is not about the own up axis";
  EXPECT_NEAR(turn.z, 0.0f, 1e-5f) << "turn is not about the own up axis";
  return glm::degrees(2.0f * std::atan2(turn.y, turn.w));
}

// Whether two rotations are the same, up to the sign of the quaternion.
inline bool same_rotation(const glm::quat& a, const glm::quat& b, float tolerance = 1e-5f) {
  const glm::quat c = glm::dot(a, b) < 0.0f ? -b : b;
  return std::fabs(a.w - c.w) < tolerance && std::fabs(a.x - c.x) < tolerance && std::fabs(a.y - c.y) < tolerance &&
         std::fabs(a.z - c.z) < tolerance;
}

}  // namespace widgets_test

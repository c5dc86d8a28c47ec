#pragma once
// How a gun handles while it fires: the spread opens a little with every shot and the view
// climbs, and both settle back once the trigger rests. The stance scales the spread: aiming and
// crouching steady it, walking and jumping spoil it. The weapon list owns one for the gun in
// hand; the crosshair and the view model read it.

#include <glm/vec2.hpp>

#include "kit/weapons/gun_stats.h"

namespace eng {
class Random;
}

namespace kit {

struct AimStance {
  bool aiming = false;
  bool crouching = false;
  bool moving = false;
  bool airborne = false;
};

class Recoil {
 public:
  // Share of the extra spread and of the climb left after one second of settling.
  static constexpr float kSettleLeftPerSecond = 0.01f;
  // Settling waits this long after a shot, so a gun held on automatic runs hot.
  static constexpr float kSettleDelaySeconds = 0.12f;

  // One shot of a gun with these stats: more spread, a climb up and a little to either side.
  void on_shot(const GunStats& stats, eng::Random& random);
  // Lets the spread and the climb fall back for seconds of game time.
  void settle(float seconds);
  // Back to rest at once (a new weapon is drawn).
  void reset();

  // The cone a shot may stray within now, in degrees.
  float spread_degrees(const GunStats& stats, const AimStance& stance) const;
  // The spread added by the shots of the last moments.
  float extra_spread_degrees() const { return extra_spread_; }
  // How far the view is kicked now: x to the right, y up, in degrees.
  glm::vec2 kick_degrees() const { return kick_; }
  // 0 at rest to 1 with the spread fully opened: how hot the gun runs (for the view model).
  float heat(const GunStats& stats) const;

 private:
  float extra_spread_ = 0.0f;
  glm::vec2 kick_{0.0f};
  float since_shot_ = 0.0f;
};

}  // namespace kit

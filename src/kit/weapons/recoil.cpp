/*
 * Keeps two running values, the extra spread and the view kick, which on_shot pushes up to their
 * caps and settle shrinks as time passes. The time since the last shot ties the two together: a
 * shot sets it to zero, and settle changes nothing until it exceeds the delay. Stance only scales
 * the spread as it is read, so it leaves the stored values alone.
 */
#include "kit/weapons/recoil.h"

#include <algorithm>
#include <cmath>

#include "engine/random/random.h"

namespace kit {

namespace {
constexpr float kAimSteadies = 0.4f;
constexpr float kCrouchSteadies = 0.75f;
constexpr float kWalkSpoils = 1.6f;
constexpr float kJumpSpoils = 2.5f;
// The kick never takes the view further than this, however long the trigger is held.
constexpr float kMaxKickDegrees = 6.0f;
}  // namespace

void Recoil::on_shot(const GunStats& stats, eng::Random& random) {
  extra_spread_ = std::min(extra_spread_ + std::max(stats.spread_per_shot_degrees, 0.0f),
                           std::max(stats.max_extra_spread_degrees, 0.0f));
  const float climb = std::max(stats.recoil_degrees, 0.0f);
  kick_.y = std::min(kick_.y + climb, kMaxKickDegrees);
  kick_.x = std::clamp(kick_.x + (random.value() - 0.5f) * climb * 0.5f, -kMaxKickDegrees, kMaxKickDegrees);
  since_shot_ = 0.0f;
}

void Recoil::settle(float seconds) {
  if (seconds <= 0.0f) return;
  const float before = since_shot_;
  since_shot_ += seconds;
  // Only the part of the step beyond the delay counts, whatever the frame length: from 0.10 s a
  // step of 0.05 s settles for 0.15 - 0.12 = 0.03 s.
  const float settling = since_shot_ - std::max(before, kSettleDelaySeconds);
  if (settling <= 0.0f) return;
  const float left = std::pow(kSettleLeftPerSecond, settling);
  extra_spread_ *= left;
  kick_ *= left;
  if (extra_spread_ < 1e-4f) extra_spread_ = 0.0f;
  if (std::abs(kick_.x) < 1e-4f && std::abs(kick_.y) < 1e-4f) kick_ = glm::vec2(0.0f);
}

void Recoil::reset() {
  extra_spread_ = 0.0f;
  kick_ = glm::vec2(0.0f);
  since_shot_ = kSettleDelaySeconds;
}

float Recoil::spread_degrees(const GunStats& stats, const AimStance& stance) const {
  float scale = 1.0f;
  if (stance.aiming) scale *= kAimSteadies;
  if (stance.crouching) scale *= kCrouchSteadies;
  if (stance.moving) scale *= kWalkSpoils;
  if (stance.airborne) scale *= kJumpSpoils;
  return (std::max(stats.spread_degrees, 0.0f) + extra_spread_) * scale;
}

float Recoil::heat(const GunStats& stats) const {
  // Also keeps the division below away from zero.
  if (stats.max_extra_spread_degrees <= 0.0f) return 0.0f;
  return std::clamp(extra_spread_ / stats.max_extra_spread_degrees, 0.0f, 1.0f);
}

}  // namespace kit

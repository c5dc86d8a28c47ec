#include "window/frame_pacing.h"

#include <cstdio>

namespace app {

void FramePacing::add(Clock::time_point start, Clock::duration asleep) {
  if (frames_ == 0) first_ = start;
  last_ = start;
  // The sleep after the last frame counts towards the next period, which has not ended yet.
  if (frames_ > 0) asleep_ += asleep_pending_;
  asleep_pending_ = asleep;
  ++frames_;
}

double FramePacing::mean_period_ms() const {
  if (frames_ < 2) return 0.0;
  return std::chrono::duration<double, std::milli>(last_ - first_).count() / (frames_ - 1);
}

double FramePacing::mean_sleep_ms() const {
  if (frames_ < 2) return 0.0;
  return std::chrono::duration<double, std::milli>(asleep_).count() / (frames_ - 1);
}

std::string FramePacing::summary() const {
  char text[96];
  std::snprintf(text, sizeof text, "frames %.1f ms apart, %.1f ms of it asleep (%d frames)", mean_period_ms(),
                mean_sleep_ms(), frames_);
  return text;
}

}  // namespace app

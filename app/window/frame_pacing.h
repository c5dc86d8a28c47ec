#pragma once
// What the frame-rate cap did to the frames drawn since it last changed: how far apart they
// started and how much of that the loop slept. The window's console command reports it, so the
// cap can be checked in a running window.

#include <chrono>
#include <string>

namespace app {

class FramePacing {
 public:
  using Clock = std::chrono::steady_clock;

  // A drawn frame that started at start, after which the loop slept for asleep.
  void add(Clock::time_point start, Clock::duration asleep);
  void reset() { *this = FramePacing(); }

  int frames() const { return frames_; }
  // The average time from one drawn frame's start to the next's, in milliseconds (0 before two).
  double mean_period_ms() const;
  // The average sleep within those periods, in milliseconds.
  double mean_sleep_ms() const;
  // "frames 33.4 ms apart, 21.0 ms of it asleep (57 frames)".
  std::string summary() const;

 private:
  Clock::time_point first_{};
  Clock::time_point last_{};
  Clock::duration asleep_{};          // after every frame but the last: within the periods measured
  Clock::duration asleep_pending_{};  // after the last frame
  int frames_ = 0;
};

}  // namespace app

#pragma once
// How long the world's frames take on the machine's clock: input, scripts, physics and routines,
// without the GUI pass or drawing, summed over the frames between two looks; and the main
// thread's CPU time for the whole frame, which other programs taking the core away do not
// stretch. The headless host adds every frame's measures; the console's "stats" takes the summary.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ctime>

namespace app {

class FrameTiming {
 public:
  // How many of the latest frames the recent mean covers: half a second at 60 frames a second.
  static constexpr std::size_t kRecentFrames = 30;

  struct Summary {
    std::int64_t frames = 0;
    double mean_ms = 0.0;
    double max_ms = 0.0;
    double recent_ms = 0.0;      // mean of the latest kRecentFrames frames (fewer at the start)
    double recent_cpu_ms = 0.0;  // the main thread's CPU time over the same frames, a frame
  };

  // The calling thread's CPU time so far.
  static std::chrono::nanoseconds thread_cpu() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
  }

  void add(std::chrono::nanoseconds took, std::chrono::nanoseconds cpu) {
    ++frames_;
    total_ += took;
    longest_ = std::max(longest_, took);
    recent_[next_recent_] = took;
    recent_cpu_[next_recent_] = cpu;
    next_recent_ = (next_recent_ + 1) % kRecentFrames;
    recent_count_ = std::min(recent_count_ + 1, kRecentFrames);
  }
  // The frames added since the last call; the next summary counts afresh (the recent frames
  // stay, so a summary soon after another still has them).
  Summary take() {
    Summary s;
    s.frames = frames_;
    if (frames_ > 0) s.mean_ms = milliseconds(total_) / static_cast<double>(frames_);
    s.max_ms = milliseconds(longest_);
    std::chrono::nanoseconds recent{0};
    std::chrono::nanoseconds recent_cpu{0};
    for (std::size_t i = 0; i < recent_count_; ++i) {
      recent += recent_[i];
      recent_cpu += recent_cpu_[i];
    }
    if (recent_count_ > 0) {
      s.recent_ms = milliseconds(recent) / static_cast<double>(recent_count_);
      s.recent_cpu_ms = milliseconds(recent_cpu) / static_cast<double>(recent_count_);
    }
    frames_ = 0;
    total_ = longest_ = std::chrono::nanoseconds{0};
    return s;
  }

 private:
  static double milliseconds(std::chrono::nanoseconds t) {
    return std::chrono::duration<double, std::milli>(t).count();
  }

  std::int64_t frames_ = 0;
  std::chrono::nanoseconds total_{0};
  std::chrono::nanoseconds longest_{0};
  std::array<std::chrono::nanoseconds, kRecentFrames> recent_{};
  std::array<std::chrono::nanoseconds, kRecentFrames> recent_cpu_{};
  std::size_t next_recent_ = 0;
  std::size_t recent_count_ = 0;
};

}  // namespace app

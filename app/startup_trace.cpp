/*
 * Keeps the main thread's marks as a chain of steady-clock points, so a step's length is the gap
 * from the mark before it. Durations from other threads go into a separate list behind a mutex.
 * The marks have no lock, so mark() and summary() belong on one thread.
 */
#include "startup_trace.h"

#include <algorithm>
#include <cstdio>

namespace app {

StartupTrace::StartupTrace()
    : began_(Clock::now()),
      began_unix_(std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count()) {}

void StartupTrace::mark(std::string step) {
  if (std::any_of(marks_.begin(), marks_.end(), [&](const Mark& m) { return m.step == step; })) return;
  marks_.push_back({std::move(step), Clock::now()});
}

void StartupTrace::note_beside(std::string step, Clock::duration took) {
  const std::lock_guard lock(beside_mutex_);
  beside_.push_back({std::move(step), took});
}

std::string StartupTrace::summary() const {
  char number[64];
  std::snprintf(number, sizeof number, "%.6f", began_unix_);
  std::string line = std::string("startup: main at ") + number;
  Clock::time_point previous = began_;
  const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  // Marks 10 ms and 25 ms after the start print as 10.0 and 15.0, with a total of 25.0: the total
  // ends at the last mark, not at this call.
  for (const Mark& m : marks_) {
    std::snprintf(number, sizeof number, " %.1f ms", ms(m.at - previous));
    line += "; " + m.step + number;
    previous = m.at;
  }
  std::snprintf(number, sizeof number, "; total %.1f ms", ms(previous - began_));
  line += number;
  const std::lock_guard lock(beside_mutex_);
  for (std::size_t i = 0; i < beside_.size(); ++i) {
    std::snprintf(number, sizeof number, " %.1f ms", ms(beside_[i].took));
    line += (i == 0 ? "; beside: " : ", ") + beside_[i].step + number;
  }
  return line;
}

}  // namespace app

#pragma once
// CPU time the calling thread has used: unlike the wall clock, not stretched when other programs
// take the core away. Set against the wall clock over a stretch of work it tells
// the time the thread ran from the time it slept or waited for another thread.

#include <time.h>

namespace eng {

inline double thread_cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace eng

#pragma once
// Where the start-up's time goes: marks taken from main() to the first drawn frame (saved
// progress opened, data read, window and GL context, shaders, first frame), printed by the
// console's "startup". Work that runs on threads of its own beside the main thread (the data
// files, the off-screen GL) is listed apart with its own durations: only the main thread's steps
// add up to the time to the first frame. The wall clock of main() lets a caller that knows when
// it started the process count what came before main (the dynamic linker loading the libraries).

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

namespace app {

class StartupTrace {
 public:
  using Clock = std::chrono::steady_clock;

  StartupTrace();
  // Records that the main thread's step named has just ended; a step marked twice keeps its
  // first mark.
  void mark(std::string step);
  // Records how long a step that ran beside the main thread took; callable from any thread.
  void note_beside(std::string step, Clock::duration took);
  // Seconds since the Unix epoch when the trace began (in main).
  double began_at() const { return began_unix_; }
  // One line: "startup: main at <unix seconds>; <step> <ms since the previous mark> ms; ...;
  // total <ms since main> ms", then "; beside: <step> <ms> ms, ..." when anything ran beside.
  std::string summary() const;

 private:
  struct Mark {
    std::string step;
    Clock::time_point at;
  };
  struct Beside {
    std::string step;
    Clock::duration took;
  };
  Clock::time_point began_;
  double began_unix_ = 0.0;
  std::vector<Mark> marks_;
  mutable std::mutex beside_mutex_;
  std::vector<Beside> beside_;
};

}  // namespace app

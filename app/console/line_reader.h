#pragma once
// Reads lines from a file descriptor (standard input, for --console in the window) on a thread of
// its own, for the main loop to take between frames. The reader owns its thread: destroying it
// wakes the thread and joins it, so a line that arrives during shutdown never reaches memory
// that is gone.

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace app {

class LineReader {
 public:
  // Starts reading fd at once. The fd stays open; the caller owns it.
  explicit LineReader(int fd);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The complete lines read since the last call, oldest first, without their line ends.
  std::deque<std::string> take();
  // True once the input has ended (and its last line, even without a line end, was read).
  bool ended() const { return ended_; }

 private:
  void run();
  void add_line(std::string line);

  int fd_;
  int wake_[2] = {-1, -1};  // a pipe: a byte written to wake_[1] ends the thread's wait
  std::mutex mutex_;
  std::deque<std::string> lines_;
  std::atomic<bool> ended_{false};
  std::thread thread_;  // last, so it starts after everything it uses exists
};

}  // namespace app

#pragma once
// Work handed to the main thread. On a phone, platform services answer on threads of their own
// (an ad closed, a reward earned, a share done); their backends post the answer here, from any
// thread, and the world runs what was posted at one fixed point of its frame, on the main
// thread, in the order it was posted. Game code therefore never runs on another thread.

#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

class MainThreadQueue {
 public:
  // The thread that constructs the queue is the main thread.
  MainThreadQueue();

  // Adds work to run on the main thread; safe from any thread.
  void post(std::function<void()> work);
  // Runs everything posted before this call, in order (main thread only). Work posted while it
  // runs waits for the next call, so a handler that posts again cannot hold the frame.
  // Returns how many ran.
  std::size_t run_posted();

  std::size_t pending() const;
  bool on_main_thread() const { return std::this_thread::get_id() == main_thread_; }

 private:
  std::thread::id main_thread_;
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> posted_;
};

}  // namespace eng

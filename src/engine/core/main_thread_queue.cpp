/*
 * Collects callbacks under a mutex and runs them in batches on the thread that built the queue.
 */
#include "engine/core/main_thread_queue.h"

#include <cassert>
#include <utility>

namespace eng {

MainThreadQueue::MainThreadQueue() : main_thread_(std::this_thread::get_id()) {}

void MainThreadQueue::post(std::function<void()> work) {
  if (!work) return;
  std::lock_guard lock(mutex_);
  posted_.push_back(std::move(work));
}

std::size_t MainThreadQueue::run_posted() {
  assert(on_main_thread() && "posted work runs on the main thread only");
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    // Swapping empties posted_ in one short lock, so work posted from now on lands in the next
    // batch.
    batch.swap(posted_);
  }
  // Outside the lock: the work may post more.
  for (auto& work : batch) work();
  return batch.size();
}

std::size_t MainThreadQueue::pending() const {
  std::lock_guard lock(mutex_);
  return posted_.size();
}

}  // namespace eng

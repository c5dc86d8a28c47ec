#include "engine/store/save_writer.h"

namespace eng {

SaveWriter::SaveWriter(Commit commit) : commit_(std::move(commit)) {
  thread_ = std::thread([this] { run(); });
}

SaveWriter::~SaveWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void SaveWriter::submit(const StoreChanges& changes) {
  {
    std::lock_guard lock(mutex_);
    for (const auto& [key, value] : changes) {
      // A key already waiting takes the new value in place: no new node, no new key text.
      if (auto it = waiting_.find(key); it != waiting_.end()) {
        it->second = *value;
      } else {
        waiting_.emplace(std::string(key), *value);
      }
    }
    fresh_ = true;
  }
  wake_.notify_one();
}

void SaveWriter::wait_idle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !busy_ && !(fresh_ && !held_); });
}

SaveWriter::Failure SaveWriter::last_failure() const {
  std::lock_guard lock(mutex_);
  return last_failure_;
}

void SaveWriter::run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || (fresh_ && !held_); });
    if (stopping_) break;
    commit_waiting(lock);
  }
  // The store is closing: whatever waits, including the values of a failed commit, gets one
  // last try.
  if (!waiting_.empty()) commit_waiting(lock);
  idle_.notify_all();
}

void SaveWriter::commit_waiting(std::unique_lock<std::mutex>& lock) {
  fresh_ = false;
  busy_ = true;
  committing_.swap(waiting_);
  lock.unlock();
  const Outcome outcome = commit_(committing_);
  if (outcome.saved) committing_.clear();  // freed here, off the lock
  lock.lock();
  busy_ = false;
  if (outcome.saved) {
    failing_.store(false, std::memory_order_release);
  } else {
    // Values handed over during the commit are newer and stay; the rest wait for the next one.
    waiting_.merge(committing_);
    committing_.clear();
    last_failure_ = {last_failure_.count + 1, outcome.problem, outcome.what};
    failing_.store(true, std::memory_order_release);
    failure_count_.store(last_failure_.count, std::memory_order_release);
  }
  idle_.notify_all();
}

SaveWriter::Hold::Hold(SaveWriter& writer) : writer_(writer) {
  std::unique_lock lock(writer_.mutex_);
  writer_.idle_.wait(lock, [this] { return !writer_.busy_; });
  writer_.held_ = true;
  writer_.fresh_ = false;
  waiting_.swap(writer_.waiting_);
  writer_.failing_.store(false, std::memory_order_release);
}

SaveWriter::Hold::~Hold() {
  {
    std::lock_guard lock(writer_.mutex_);
    writer_.held_ = false;
  }
  writer_.wake_.notify_one();
}

}  // namespace eng

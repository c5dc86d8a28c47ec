#include "engine/store/save_writer.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace eng {
namespace {

// The writer thread's niceness (0: as the main thread, 19: least).
constexpr int kNice = 10;

// The writer holds the lock for a few hundred nanoseconds at a time: a short spin gets it
// unless the writer was preempted inside, which only the OS can end.
bool try_lock_briefly(std::unique_lock<std::mutex>& lock) {
  constexpr int kTries = 64;
  for (int i = 0; i < kTries; ++i) {
    if (lock.try_lock()) return true;
  }
  return false;
}

}  // namespace

SaveWriter::SaveWriter(Commit commit) : commit_(std::move(commit)) {
  reuse_.reserve(kSpareNodes);
  returned_.reserve(kSpareNodes);
  spare_.reserve(kSpareNodes);
  thread_ = std::thread([this] { run(); });
}

SaveWriter::~SaveWriter() {
  {
    std::lock_guard lock(mutex_);
    take_backlog();
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void SaveWriter::submit(const StoreChanges& changes) {
  {
    std::unique_lock lock(mutex_, std::defer_lock);
    if (!try_lock_briefly(lock)) {
      // The writer holds the lock, preempted: waiting for it could cost a frame.
      for (const auto& [key, value] : changes) backlog_.insert_or_assign(std::string(key), *value);
      return;
    }
    take_backlog();
    if (reuse_.empty()) reuse_.swap(spare_);  // both keep their reserved room
    for (const auto& [key, value] : changes) {
      // A key already waiting takes the new value in place.
      if (auto it = waiting_.find(key); it != waiting_.end()) {
        it->second = *value;
      } else if (!reuse_.empty()) {
        Node node = std::move(reuse_.back());
        reuse_.pop_back();
        node.key().assign(key);
        node.mapped() = *value;
        waiting_.insert(std::move(node));
      } else {
        waiting_.emplace(std::string(key), *value);
      }
    }
    fresh_ = true;
  }
  wake_.notify_one();
}

void SaveWriter::hand_over() {
  if (backlog_.empty()) return;
  {
    std::unique_lock lock(mutex_, std::defer_lock);
    if (!try_lock_briefly(lock)) return;
    take_backlog();
    fresh_ = true;
  }
  wake_.notify_one();
}

void SaveWriter::take_backlog() {
  if (backlog_.empty()) return;
  // Handed over after everything waiting: its values are the newer ones.
  for (auto& [key, value] : backlog_) {
    if (auto it = waiting_.find(key); it != waiting_.end()) it->second = std::move(value);
  }
  waiting_.merge(backlog_);  // moves the nodes of keys not waiting yet
  backlog_.clear();
}

void SaveWriter::wait_idle() {
  std::unique_lock lock(mutex_);
  if (!backlog_.empty()) {
    take_backlog();
    fresh_ = true;
    wake_.notify_one();
  }
  idle_.wait(lock, [this] { return !busy_ && !(fresh_ && !held_); });
}

SaveWriter::Failure SaveWriter::last_failure() const {
  std::lock_guard lock(mutex_);
  return last_failure_;
}

void SaveWriter::run() {
#if defined(__linux__)
  // Below the main thread: on a busy core the frame goes first, and waking the writer does not
  // take the core from the thread that woke it. A commit is a few tens of microseconds of work,
  // which even a loaded core gives it soon.
  setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kNice);
#endif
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
  if (outcome.saved) {
    while (!committing_.empty() && returned_.size() < kSpareNodes) {
      returned_.push_back(committing_.extract(committing_.begin()));
    }
    committing_.clear();  // only past the spare room, which a burst of new keys may reach
  }
  lock.lock();
  busy_ = false;
  if (outcome.saved) {
    if (spare_.empty()) {
      spare_.swap(returned_);
    } else {
      while (!returned_.empty() && spare_.size() < kSpareNodes) {
        spare_.push_back(std::move(returned_.back()));
        returned_.pop_back();
      }
    }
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
  writer_.take_backlog();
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

#pragma once
// Commits a store's writes on a thread of its own, so that a write on the main thread costs only
// handing the new values over: the transaction, its append to the WAL and any wait for the file
// lock happen here. Values handed over while a commit runs wait for the next one, and a key
// written again before its commit keeps only the newest value, so the writer never falls behind.
//
// Each commit holds everything handed over until it starts: the state after some group the game
// ended, never part of a group. A commit that fails keeps its values and joins the next one, so
// a later commit never lands without the writes before it.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/store/cached_store.h"

namespace eng {

class SaveWriter {
 public:
  // What is waiting to be committed, by key.
  using Batch = std::map<std::string, StoreValue, std::less<>>;
  struct Outcome {
    bool saved = true;
    std::string problem;  // why not, as SQLite says it
    std::string what;     // which values, for the log
  };
  // Commits a batch in one transaction. Runs on the writer's thread, or on the thread that holds
  // the writer (see Hold), never on both at once.
  using Commit = std::function<Outcome(const Batch&)>;
  // A failure the main thread has not heard of yet.
  struct Failure {
    std::uint64_t count = 0;  // failures so far: a new one shows as a larger count
    std::string problem;
    std::string what;
  };

  explicit SaveWriter(Commit commit);
  // Commits what is still waiting (one last try), then stops the thread.
  ~SaveWriter();
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;

  // Hands changes over and returns at once; the thread commits them soon. Never waits for the
  // writer: when the writer holds the lock for a moment, the changes wait on this side until
  // the next submit or hand_over.
  void submit(const StoreChanges& changes);
  // Hands over changes that submit had to keep on this side, if the writer is free now.
  // Cheap: made once a frame.
  void hand_over();
  // Whether submit kept changes on this side; for the submitting thread.
  bool holds_back() const { return !backlog_.empty(); }
  // Waits until everything handed over has been tried once.
  void wait_idle();
  // True from a failed commit until one succeeds (or a Hold takes the failed values back).
  bool failing() const { return failing_.load(std::memory_order_acquire); }
  // Failures so far; cheap, for a check every frame.
  std::uint64_t failure_count() const { return failure_count_.load(std::memory_order_acquire); }
  Failure last_failure() const;

  // Keeps the thread idle while it lives and hands the caller what was waiting (the values of
  // failed commits), for a commit the caller makes itself and must know the result of.
  class Hold {
   public:
    explicit Hold(SaveWriter& writer);
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    // What was waiting; the writer no longer holds it.
    Batch& waiting() { return waiting_; }

   private:
    SaveWriter& writer_;
    Batch waiting_;
  };

 private:
  friend class SaveWriterLockPeer;  // tests: holds the lock as a preempted writer would
  void run();
  // Moves the backlog into waiting_, its values winning; with the lock held.
  void take_backlog();
  // One commit of what is waiting; called with the lock held, returns with it held.
  void commit_waiting(std::unique_lock<std::mutex>& lock);

  using Node = Batch::node_type;
  // Map nodes passed round between the two threads instead of being freed and made anew: a free
  // on the writer thread of memory the main thread allocated takes the main thread's malloc
  // arena lock, and the main thread would wait for it whenever the writer is preempted holding it.
  static constexpr std::size_t kSpareNodes = 256;

  Commit commit_;
  std::vector<Node> reuse_;     // the submitting thread's own, taken from spare_
  Batch backlog_;               // the submitting thread's own: changes not handed over yet
  std::vector<Node> returned_;  // the writer thread's own, given to spare_
  mutable std::mutex mutex_;
  std::vector<Node> spare_;  // committed nodes on their way back to the submitting thread
  std::condition_variable wake_;
  std::condition_variable idle_;
  Batch waiting_;
  Batch committing_;
  bool fresh_ = false;  // something was handed over since the last commit started
  bool busy_ = false;   // a commit runs on the thread
  bool held_ = false;   // a Hold keeps the thread idle
  bool stopping_ = false;
  std::atomic<bool> failing_{false};
  std::atomic<std::uint64_t> failure_count_{0};
  Failure last_failure_;
  std::thread thread_;
};

}  // namespace eng

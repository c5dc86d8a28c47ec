#pragma once
// Copies a save's WAL back into the database on a thread of its own, through its own connection,
// so that no write on the main thread ever waits for a checkpoint (with its fsyncs, several
// milliseconds on phone flash). The main connection asks for one after each commit once the WAL
// has grown; asking again while one runs costs nothing.

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace eng {

class WalCheckpointer {
 public:
  // WAL size, in pages, from which a commit asks for a checkpoint.
  static constexpr int kPagesBeforeCheckpoint = 64;

  // Opens the thread's connection to path through the named SQLite VFS (empty: the default);
  // does nothing if it cannot be opened.
  WalCheckpointer(const std::filesystem::path& path, const std::string& vfs);
  ~WalCheckpointer();
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // Makes db (used on the calling thread) ask for a checkpoint when its WAL has grown, instead of
  // checkpointing itself. Call once, before db writes.
  void watch(sqlite3* db);
  // Wakes the thread for a checkpoint; never blocks on one.
  void request();
  // Waits until no checkpoint is asked for or running: for tests and benchmarks.
  void wait_idle();
  bool running() const { return thread_.joinable(); }

 private:
  void run();

  sqlite3* db_ = nullptr;  // used by the thread alone
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  bool requested_ = false;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace eng

#include "engine/store/wal_checkpointer.h"

#include <sqlite3.h>

namespace eng {
namespace {

// Long enough to get past the main thread's commit, which holds the WAL briefly.
constexpr int kBusyTimeoutMs = 50;

int on_commit(void* context, sqlite3*, const char*, int wal_pages) {
  if (wal_pages >= WalCheckpointer::kPagesBeforeCheckpoint) static_cast<WalCheckpointer*>(context)->request();
  return SQLITE_OK;
}

}  // namespace

WalCheckpointer::WalCheckpointer(const std::filesystem::path& path, const std::string& vfs) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, vfs.empty() ? nullptr : vfs.c_str()) != SQLITE_OK) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
    return;
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // A connection learns that the file is in WAL mode only once it has read it; before that a
  // checkpoint does nothing.
  if (sqlite3_exec(db_, "PRAGMA schema_version", nullptr, nullptr, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
    return;
  }
  // The main connection, closed last, does the final checkpoint at quit.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  thread_ = std::thread([this] { run(); });
}

WalCheckpointer::~WalCheckpointer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
  sqlite3_close_v2(db_);
}

void WalCheckpointer::watch(sqlite3* db) {
  // Replaces SQLite's automatic checkpoint, which would run inside the main thread's commit.
  if (running()) sqlite3_wal_hook(db, &on_commit, this);
}

void WalCheckpointer::request() {
  {
    std::lock_guard lock(mutex_);
    if (requested_) return;
    requested_ = true;
  }
  wake_.notify_one();
}

void WalCheckpointer::wait_idle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return (!requested_ && !busy_) || !running(); });
}

void WalCheckpointer::run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return requested_ || stopping_; });
    if (stopping_) break;
    requested_ = false;
    busy_ = true;
    lock.unlock();
    // PASSIVE copies what it can without blocking the writer; frames it misses wait for the next.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    lock.lock();
    busy_ = false;
    idle_.notify_all();
  }
  busy_ = false;
  idle_.notify_all();
}

}  // namespace eng

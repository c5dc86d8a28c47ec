#pragma once
// The saved progress store on disk: one SQLite file, "progress.db", in the save directory.
//
// Every write, or group of writes, is one transaction in a WAL journal, committed on a writer
// thread of its own: a write on the main thread only records the new value in memory and hands
// it over, so a frame never waits for the file. The writer commits at once (writes that come
// while it commits join its next transaction), so a process killed loses at most the writes of
// the last moment, the ones not committed yet; the file always holds the state after some group
// the game ended, never a group in part. A group ended with commit_or_undo (spending), and
// flush() at calm moments, wait until what came before is committed. Reads come from memory,
// loaded at open. WAL checkpoints run on a thread of their own, never inside a write.
//
// At open, only proof of damage moves a save aside (under a timestamped name, never
// overwritten): SQLite reporting corruption, a failed integrity check, a key met twice, a table
// that is not ours. A file that cannot be read or written now (a full disk, I/O errors, a
// read-only folder), a save of a newer version and a save in use by another copy of the game are
// left where they are; the run then does not save and says why. A file with nothing in it is
// made anew. Used from one thread, like the log; the writer thread is its own.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/log/log.h"
#include "engine/store/cached_store.h"
#include "engine/store/save_writer.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SaveLock;
class WalCheckpointer;

// Deleters for the SQLite handles the store owns.
struct SqliteDbCloser {
  void operator()(sqlite3* db) const;
};
struct SqliteStatementFinalizer {
  void operator()(sqlite3_stmt* statement) const;
};

struct SqliteStoreOptions {
  // Largest size of the save file in database pages; 0 keeps SQLite's own limit. A write that
  // would grow the file past it fails the way a full disk does.
  std::uint32_t max_pages = 0;
  // The SQLite VFS to open files through; empty for the default. Tests use one that fails.
  std::string vfs;
  // Checkpoints on a thread of their own; false leaves them to SQLite, inside the writes that
  // cross its threshold (to measure what the thread saves).
  bool background_checkpoints = true;
  // Commits on the writer thread; false commits inside each write, on the calling thread (to
  // measure what the thread saves).
  bool background_writes = true;
};

// Why a run does not save from its start.
enum class NotSavingReason {
  none,
  in_use,         // another copy of the game has the save open
  newer_version,  // the save was written by a newer version of the game
  unreadable,     // the save cannot be read now (I/O or resource error); it is left untouched
  unwritable,     // the save was read, but cannot be written (read-only folder, full disk...)
};

class SqliteStore final : public CachedStore {
 public:
  static constexpr std::string_view kFileName = "progress.db";
  // Written to the file header (PRAGMA application_id) so our saves can be told from other files:
  // "KRVL" in ASCII.
  static constexpr std::int32_t kApplicationId = 0x4B52564C;
  // PRAGMA user_version of the layout this code reads and writes.
  static constexpr std::int32_t kSchemaVersion = 1;

  // Opens or creates save_dir/progress.db, creating save_dir if missing. Never throws: when no
  // file can be used the store keeps values in memory for this run and logs an error.
  SqliteStore(const std::filesystem::path& save_dir, Log& log, SqliteStoreOptions options = {});
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  // Where a damaged save file found at open was moved to, so the game can tell the player.
  std::optional<std::string> moved_aside_path() const { return moved_aside_path_; }
  // False when values live in memory only because no save file could be opened or made.
  bool is_persistent() const { return db_ != nullptr; }
  // Why this run does not save from its start, and the cause in words a player understands.
  NotSavingReason not_saving_reason() const { return not_saving_; }
  const std::string& not_saving_cause() const { return not_saving_cause_; }
  // Called once each time saving stops during the run (a write failed), with the cause.
  void on_saving_stopped(std::function<void(const std::string& cause)> listener) {
    saving_stopped_ = std::move(listener);
  }
  // The save file's path (save_dir/progress.db).
  const std::filesystem::path& file_path() const { return file_path_; }
  // Waits for a background checkpoint to finish, if one runs: for tests and benchmarks.
  void wait_for_checkpoint();

  bool is_saving() const override;
  bool flush() override;
  // Logs a failure of the writer thread and tells the saving-stopped listener, once.
  void poll() override;

 protected:
  bool save(const Changes& changes, Urgency urgency) override;

 private:
  struct Verdict;
  // Finds, checks or creates the save file and fills the cache; logs whatever went wrong.
  void open();
  // Reads a save that may already be open elsewhere, without writing it.
  void open_shared();
  // Checks an existing save through db and loads its rows.
  Verdict check_and_load(sqlite3* db);
  // Reads the save's checkpointed content with no companion files, after a full read failed.
  Verdict load_without_companions();
  // Makes a fresh save file; returns why it failed, or empty.
  std::string create();
  // Gets an open connection ready for writes; returns why it failed, or empty.
  std::string prepare_writes(sqlite3* db);
  // One attempt at saving changes in one transaction; the SQLite result code.
  int try_save(const Changes& changes);
  // A few attempts when the failure may pass; SQLITE_DONE, or the last result and its message.
  int try_save_with_retries(const Changes& changes, std::string& message);
  // Commits changes on the calling thread; logs and reports a failure.
  bool save_here(const Changes& changes);
  // The writer thread's commit of what waits.
  SaveWriter::Outcome commit_waiting(const SaveWriter::Batch& batch);
  void report_failure(const std::string& what, const std::string& message);
  void stop_saving(NotSavingReason reason, std::string cause, const std::string& log_line);
  void move_aside_and_create(const std::string& problem);

  Log& log_;
  SqliteStoreOptions options_;
  std::filesystem::path save_dir_;
  std::filesystem::path file_path_;
  std::optional<std::string> moved_aside_path_;
  NotSavingReason not_saving_ = NotSavingReason::none;
  std::string not_saving_cause_;
  std::function<void(const std::string&)> saving_stopped_;
  // Held for the store's whole life; released last.
  std::unique_ptr<SaveLock> lock_;
  // Declared before the statements so they are finalized first.
  std::unique_ptr<sqlite3, SqliteDbCloser> db_;
  std::unique_ptr<sqlite3_stmt, SqliteStatementFinalizer> upsert_;
  std::unique_ptr<sqlite3_stmt, SqliteStatementFinalizer> begin_;
  std::unique_ptr<sqlite3_stmt, SqliteStatementFinalizer> commit_;
  // Stopped before the main connection closes.
  std::unique_ptr<WalCheckpointer> checkpointer_;
  // Owns the connection's writes once the save is open; stopped first, after a last commit.
  std::unique_ptr<SaveWriter> writer_;
  // Writer failures logged and reported so far.
  std::uint64_t failures_heard_ = 0;
};

}  // namespace eng

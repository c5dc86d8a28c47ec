#pragma once
// The saved progress store on disk: one SQLite file, "progress.db", in the save directory.
//
// Every write is its own transaction in a WAL journal, so a value set before the process is killed
// is there on the next start. Reads come from an in-memory copy loaded at open. A save file that is
// damaged or belongs to something else is moved aside under a timestamped name, never overwritten.
// Used from one thread, like the log.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/log/log.h"
#include "engine/store/memory_store.h"
#include "engine/store/store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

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
};

class SqliteStore final : public Store {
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

  std::int32_t get_int(std::string_view key, std::int32_t fallback = 0) const override;
  float get_float(std::string_view key, float fallback = 0.0f) const override;
  std::string get_string(std::string_view key, std::string_view fallback = {}) const override;
  bool has_key(std::string_view key) const override;
  std::optional<StoreValue> lookup(std::string_view key) const override;

  void set_int(std::string_view key, std::int32_t value) override;
  void set_float(std::string_view key, float value) override;
  void set_string(std::string_view key, std::string_view value) override;

  // Where an unusable save file found at open was moved to, so the game can tell the player.
  std::optional<std::string> moved_aside_path() const { return moved_aside_path_; }
  // False when values live in memory only because no save file could be opened or made.
  bool is_persistent() const { return db_ != nullptr; }
  // The save file's path (save_dir/progress.db).
  const std::filesystem::path& file_path() const { return file_path_; }

 private:
  // Finds, checks or creates the save file and fills the cache; logs whatever went wrong.
  void open(const std::filesystem::path& save_dir);
  // Opens (or, with create, makes) the save file for writes; returns why it failed, or empty.
  std::string open_for_writing(bool create);
  void write(std::string_view key, StoreValue value);

  Log& log_;
  SqliteStoreOptions options_;
  std::filesystem::path file_path_;
  std::optional<std::string> moved_aside_path_;
  // Mirrors the rows of the file, plus any value whose write failed, so reads stay correct.
  MemoryStore cache_;
  // Declared before the statement so the statement is finalized first.
  std::unique_ptr<sqlite3, SqliteDbCloser> db_;
  std::unique_ptr<sqlite3_stmt, SqliteStatementFinalizer> upsert_;
};

}  // namespace eng

#include "engine/store/sqlite_store.h"

#include <sqlite3.h>

#include <array>
#include <bit>
#include <ctime>
#include <system_error>
#include <utility>
#include <variant>

namespace eng {
namespace fs = std::filesystem;

void SqliteDbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void SqliteStatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

namespace {

// Long enough to ride out a short write by another process (a tool editing the save), short
// enough not to freeze the game when another process holds the write lock for good.
constexpr int kBusyTimeoutMs = 200;

// Files SQLite keeps beside a database. They belong to that database: a save moved aside without
// its WAL loses its latest writes, and SQLite deletes a WAL it finds beside a new database.
constexpr std::array<std::string_view, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};

constexpr std::string_view kIntType = "int";
constexpr std::string_view kFloatType = "float";
constexpr std::string_view kTextType = "text";

// Floats are stored as their 32-bit pattern (0..2^32-1) rather than as REAL: SQLite turns a NaN
// into NULL, and keeping the bits also keeps -0.0 and NaN payloads exact. The CHECK mirrors what
// this code writes, so anything else in a row means the file was damaged or edited.
constexpr const char* kCreateTableSql =
    "CREATE TABLE progress ("
    " key TEXT PRIMARY KEY NOT NULL CHECK (typeof(key) = 'text'),"
    " type TEXT NOT NULL,"
    " value NOT NULL,"
    " CHECK ((type = 'int' AND typeof(value) = 'integer'"
    "         AND value BETWEEN -2147483648 AND 2147483647)"
    "     OR (type = 'float' AND typeof(value) = 'integer' AND value BETWEEN 0 AND 4294967295)"
    "     OR (type = 'text' AND typeof(value) = 'text'))"
    ") WITHOUT ROWID";

constexpr const char* kSelectAllSql = "SELECT key, type, value FROM progress";

constexpr const char* kUpsertSql =
    "INSERT INTO progress (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";

using Db = std::unique_ptr<sqlite3, SqliteDbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, SqliteStatementFinalizer>;

std::string message_of(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

Statement prepare(sqlite3* db, const char* sql, unsigned flags = 0) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v3(db, sql, -1, flags, &raw, nullptr) != SQLITE_OK) {
    sqlite3_finalize(raw);
    return nullptr;
  }
  return Statement(raw);
}

// Runs a fixed statement that takes no parameters; true when it completed.
bool run(sqlite3* db, const char* sql) {
  Statement statement = prepare(db, sql);
  if (!statement) return false;
  int rc = SQLITE_ROW;
  while (rc == SQLITE_ROW) rc = sqlite3_step(statement.get());
  return rc == SQLITE_DONE;
}

// The first column of the first row of a fixed query, or nullopt when the query failed.
std::optional<std::int64_t> query_int(sqlite3* db, const char* sql) {
  Statement statement = prepare(db, sql);
  if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) return std::nullopt;
  return sqlite3_column_int64(statement.get(), 0);
}

std::optional<std::string> query_text(sqlite3* db, const char* sql) {
  Statement statement = prepare(db, sql);
  if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) return std::nullopt;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
  return std::string(text ? text : "");
}

std::string column_string(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

// Reads one row into a typed value; nullopt when the row is not one this code could have written.
std::optional<StoreValue> read_value(sqlite3_stmt* statement) {
  if (sqlite3_column_type(statement, 1) != SQLITE_TEXT) return std::nullopt;
  const std::string type = column_string(statement, 1);
  const int value_type = sqlite3_column_type(statement, 2);
  if (type == kTextType && value_type == SQLITE_TEXT) return column_string(statement, 2);
  if (value_type != SQLITE_INTEGER) return std::nullopt;
  const std::int64_t number = sqlite3_column_int64(statement, 2);
  if (type == kIntType && number >= INT32_MIN && number <= INT32_MAX) {
    return static_cast<std::int32_t>(number);
  }
  if (type == kFloatType && number >= 0 && number <= UINT32_MAX) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(number));
  }
  return std::nullopt;
}

// What read_save found: the rows when the file is a healthy save of ours, else the problem.
struct SaveContents {
  MemoryStore values;
  std::string problem;  // empty exactly when the file is ours and every row was read
};

SaveContents unusable(std::string problem) { return SaveContents{{}, std::move(problem)}; }

// Reads an existing save through a read-only connection, so a file that turns out not to be ours
// is left byte for byte as it was (no journal rollback, no checkpoint on close).
SaveContents read_save(const fs::path& path) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) return unusable("cannot be opened (" + message_of(db.get()) + ")");

  const auto application_id = query_int(db.get(), "PRAGMA application_id");
  if (!application_id) return unusable("is not a readable database (" + message_of(db.get()) + ")");
  if (*application_id != SqliteStore::kApplicationId) {
    if (query_int(db.get(), "PRAGMA page_count").value_or(0) == 0) return unusable("is empty");
    return unusable("belongs to another application (application_id " + std::to_string(*application_id) + ")");
  }
  const auto schema_version = query_int(db.get(), "PRAGMA user_version");
  if (!schema_version || *schema_version < 1) return unusable("was never completely created");
  if (*schema_version > SqliteStore::kSchemaVersion) {
    return unusable("was written by a newer version of the game (schema " + std::to_string(*schema_version) + ")");
  }
  const auto check = query_text(db.get(), "PRAGMA quick_check");
  if (!check) return unusable("is damaged (" + message_of(db.get()) + ")");
  if (*check != "ok") return unusable("is damaged (" + *check + ")");

  Statement rows = prepare(db.get(), kSelectAllSql);
  if (!rows) return unusable("has no readable progress table (" + message_of(db.get()) + ")");
  SaveContents contents;
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(rows.get())) == SQLITE_ROW) {
    auto value = read_value(rows.get());
    if (sqlite3_column_type(rows.get(), 0) != SQLITE_TEXT || !value) {
      return unusable("is damaged (a row holds a value this game never writes)");
    }
    contents.values.set(column_string(rows.get(), 0), std::move(*value));
  }
  if (step != SQLITE_DONE) return unusable("is damaged (" + message_of(db.get()) + ")");
  return contents;
}

std::string timestamp_now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

bool entry_exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

fs::path with_suffix(const fs::path& path, std::string_view suffix) {
  fs::path result = path;
  result += std::string(suffix);
  return result;
}

bool any_companion_exists(const fs::path& path) {
  for (auto suffix : kCompanionSuffixes) {
    if (entry_exists(with_suffix(path, suffix))) return true;
  }
  return false;
}

// "<path>.bad-YYYYMMDD-HHMMSS", with "-2", "-3"... when that name or one of its companions is
// taken, so an earlier moved-aside save is never replaced.
fs::path aside_name(const fs::path& path) {
  std::string stamp = ".bad-";
  stamp += timestamp_now();
  const fs::path base = with_suffix(path, stamp);
  fs::path candidate = base;
  for (int n = 2; entry_exists(candidate) || any_companion_exists(candidate); ++n) {
    std::string count = "-";
    count += std::to_string(n);
    candidate = with_suffix(base, count);
  }
  return candidate;
}

struct MoveResult {
  fs::path to;        // the new name of path (its companions get the same suffixes)
  std::string error;  // empty when everything present was moved
};

// Renames path (if present) and its companions to a fresh timestamped name beside it.
MoveResult move_aside(const fs::path& path) {
  MoveResult result{aside_name(path), {}};
  std::error_code ec;
  if (entry_exists(path)) {
    fs::rename(path, result.to, ec);
    if (ec) return {result.to, "could not move " + path.string() + ": " + ec.message()};
  }
  for (auto suffix : kCompanionSuffixes) {
    const fs::path from = with_suffix(path, suffix);
    if (!entry_exists(from)) continue;
    fs::rename(from, with_suffix(result.to, suffix), ec);
    if (ec) return {result.to, "could not move " + from.string() + ": " + ec.message()};
  }
  return result;
}

void remove_with_companions(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
  for (auto suffix : kCompanionSuffixes) fs::remove(with_suffix(path, suffix), ec);
}

std::string_view type_name(const StoreValue& value) {
  if (std::holds_alternative<std::int32_t>(value)) return kIntType;
  if (std::holds_alternative<float>(value)) return kFloatType;
  return kTextType;
}

}  // namespace

SqliteStore::SqliteStore(const fs::path& save_dir, Log& log, SqliteStoreOptions options)
    : log_(log), options_(options), file_path_(save_dir / kFileName) {
  open(save_dir);
}

SqliteStore::~SqliteStore() = default;

void SqliteStore::open(const fs::path& save_dir) {
  const std::string not_saved = "; progress will not be saved this run";
  std::error_code ec;
  fs::create_directories(save_dir, ec);
  if (ec) {
    log_.error("store: cannot create save directory " + save_dir.string() + " (" + ec.message() + ")" + not_saved);
    return;
  }

  if (entry_exists(file_path_)) {
    SaveContents contents = read_save(file_path_);
    if (contents.problem.empty()) {
      // Keep what was read even if the file refuses writes, so the player still sees progress.
      cache_ = std::move(contents.values);
      const std::string failure = open_for_writing(false);
      if (!failure.empty()) {
        log_.error("store: cannot write save file " + file_path_.string() + " (" + failure + ")" + not_saved);
      }
      return;
    }
    const MoveResult moved = move_aside(file_path_);
    if (entry_exists(moved.to)) moved_aside_path_ = moved.to.string();
    if (!moved.error.empty()) {
      log_.error("store: save file " + file_path_.string() + " " + contents.problem + " and cannot be moved aside (" +
                 moved.error + ")" + not_saved);
      return;
    }
    log_.error("store: save file " + file_path_.string() + " " + contents.problem + "; moved it to " +
               moved.to.string() + " and starting from defaults");
  } else if (any_companion_exists(file_path_)) {
    const MoveResult moved = move_aside(file_path_);
    if (!moved.error.empty()) {
      log_.error("store: stale journal files beside missing save " + file_path_.string() + " cannot be moved aside (" +
                 moved.error + ")" + not_saved);
      return;
    }
    log_.error("store: journal files of a missing save " + file_path_.string() + " moved aside to " +
               moved.to.string() + "-*");
  }

  const std::string failure = open_for_writing(true);
  if (!failure.empty()) {
    log_.error("store: cannot create save file " + file_path_.string() + " (" + failure + ")" + not_saved);
  }
}

std::string SqliteStore::open_for_writing(bool create) {
  sqlite3* raw = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
  const int rc = sqlite3_open_v2(file_path_.c_str(), &raw, flags, nullptr);
  Db db(raw);
  auto fail = [&](std::string_view what) {
    std::string reason = std::string(what) + ": " + message_of(db.get());
    db.reset();
    // Only a file made by this call is removed: it holds nothing yet.
    if (create) remove_with_companions(file_path_);
    return reason;
  };
  if (rc != SQLITE_OK) return fail("open");
  // SQLite quietly opens a file it may not write as read-only; writes would then all fail.
  if (sqlite3_db_readonly(db.get(), "main") == 1) {
    db.reset();
    return "the file is read-only";
  }

  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  if (options_.max_pages > 0) {
    // PRAGMA takes no bound parameters; the number comes from our own options, not from input.
    const std::string cap = "PRAGMA max_page_count = " + std::to_string(options_.max_pages);
    if (!query_int(db.get(), cap.c_str())) return fail("limiting the file size");
  }

  if (create) {
    // One transaction: a crash part-way leaves an empty file, never one that looks half ours.
    const std::string mark = "PRAGMA application_id = " + std::to_string(kApplicationId);
    const std::string version = "PRAGMA user_version = " + std::to_string(kSchemaVersion);
    if (!run(db.get(), "BEGIN") || !run(db.get(), mark.c_str()) || !run(db.get(), version.c_str()) ||
        !run(db.get(), kCreateTableSql) || !run(db.get(), "COMMIT")) {
      return fail("creating the progress table");
    }
  }

  // WAL: a commit is a single append, so a kill at any moment keeps every finished write.
  // synchronous=NORMAL: with WAL, a committed write is in the OS once the call returns and so
  // survives the process being killed; only a power cut can lose the last few writes, and it
  // cannot corrupt the file. FULL would add an fsync, several milliseconds on phone flash, to
  // every write on the main thread.
  const auto mode = query_text(db.get(), "PRAGMA journal_mode = WAL");
  if (!mode) return fail("switching to WAL");
  if (*mode != "wal") {
    log_.info("store: WAL not available for " + file_path_.string() + ", using " + *mode);
  }
  if (!run(db.get(), "PRAGMA synchronous = NORMAL")) return fail("setting synchronous");

  Statement upsert = prepare(db.get(), kUpsertSql, SQLITE_PREPARE_PERSISTENT);
  if (!upsert) return fail("preparing the write");
  db_.reset(db.release());
  upsert_.reset(upsert.release());
  return {};
}

std::int32_t SqliteStore::get_int(std::string_view key, std::int32_t fallback) const {
  return cache_.get_int(key, fallback);
}

float SqliteStore::get_float(std::string_view key, float fallback) const { return cache_.get_float(key, fallback); }

std::string SqliteStore::get_string(std::string_view key, std::string_view fallback) const {
  return cache_.get_string(key, fallback);
}

bool SqliteStore::has_key(std::string_view key) const { return cache_.has_key(key); }

std::optional<StoreValue> SqliteStore::lookup(std::string_view key) const { return cache_.lookup(key); }

void SqliteStore::set_int(std::string_view key, std::int32_t value) { write(key, value); }

void SqliteStore::set_float(std::string_view key, float value) { write(key, value); }

void SqliteStore::set_string(std::string_view key, std::string_view value) { write(key, std::string(value)); }

void SqliteStore::write(std::string_view key, StoreValue value) {
  if (db_) {
    sqlite3_stmt* statement = upsert_.get();
    const std::string_view type = type_name(value);
    // An empty string_view may have a null data pointer, which SQLite would bind as NULL.
    sqlite3_bind_text64(statement, 1, key.empty() ? "" : key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_text64(statement, 2, type.data(), type.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
      sqlite3_bind_int64(statement, 3, *number);
    } else if (const auto* real = std::get_if<float>(&value)) {
      sqlite3_bind_int64(statement, 3, std::bit_cast<std::uint32_t>(*real));
    } else {
      const auto& text = std::get<std::string>(value);
      sqlite3_bind_text64(statement, 3, text.c_str(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    // Autocommit: the write is its own transaction, durable once step returns SQLITE_DONE.
    if (sqlite3_step(statement) != SQLITE_DONE) {
      log_.error("store: could not save \"" + std::string(key) + "\" (" + std::string(type) + ") to " +
                 file_path_.string() + ": " + message_of(db_.get()));
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
  // Updated even when the file refused the write: the value stays readable for this run.
  cache_.set(key, std::move(value));
}

}  // namespace eng

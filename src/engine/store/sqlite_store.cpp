#include "engine/store/sqlite_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <bit>
#include <ctime>
#include <map>
#include <system_error>
#include <utility>
#include <variant>

#include "engine/store/save_file_probe.h"
#include "engine/store/save_lock.h"
#include "engine/store/wal_checkpointer.h"

namespace eng {
namespace fs = std::filesystem;

void SqliteDbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void SqliteStatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

namespace {

// Long enough to ride out a short write by another process (a tool editing the save), short
// enough not to freeze the game when another process holds the write lock for good.
constexpr int kBusyTimeoutMs = 200;
// Tries of a save that failed for a reason that may pass (an I/O hiccup, memory).
constexpr int kSaveAttempts = 3;

// Files SQLite keeps beside a database. They belong to that database: a save moved aside without
// its WAL loses its latest writes, and SQLite deletes a WAL it finds beside a new database.
constexpr std::array<std::string_view, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};

constexpr std::string_view kIntType = "int";
constexpr std::string_view kFloatType = "float";
constexpr std::string_view kTextType = "text";

// Floats are stored as their 32-bit pattern (0..2^32-1) rather than as REAL: SQLite turns a NaN
// into NULL, and keeping the bits also keeps -0.0 and NaN payloads exact. The CHECK mirrors what
// this code writes, so anything else in a row means the file was damaged or edited. SQLite keeps
// this text as written; a save whose table reads differently was altered.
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
constexpr const char* kSelectSchemaSql = "SELECT type, name, sql FROM sqlite_schema";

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

// Only these results prove the file itself is bad. I/O, memory, locking, permission and
// full-disk errors say nothing about what the file holds.
bool proves_damage(int result_code) {
  const int primary = result_code & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

// Failures that may pass if the same save is tried again at once.
bool may_pass(int result_code) {
  const int primary = result_code & 0xFF;
  return primary == SQLITE_IOERR || primary == SQLITE_NOMEM || primary == SQLITE_LOCKED;
}

// A path as a "file:" URI, every byte that could end or change the path percent-encoded.
std::string file_uri(const fs::path& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const unsigned char c : path.string()) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xF];
    }
  }
  return uri;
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

// Removes path and its companions; false when something present could not be removed.
bool remove_with_companions(const fs::path& path) {
  bool removed = true;
  std::error_code ec;
  fs::remove(path, ec);
  removed = removed && !ec;
  for (auto suffix : kCompanionSuffixes) {
    fs::remove(with_suffix(path, suffix), ec);
    removed = removed && !ec;
  }
  return removed;
}

std::string_view type_name(const StoreValue& value) {
  if (std::holds_alternative<std::int32_t>(value)) return kIntType;
  if (std::holds_alternative<float>(value)) return kFloatType;
  return kTextType;
}

Db open_db(const std::string& name, int flags, const SqliteStoreOptions& options, int& rc) {
  sqlite3* raw = nullptr;
  rc = sqlite3_open_v2(name.c_str(), &raw, flags, options.vfs.empty() ? nullptr : options.vfs.c_str());
  Db db(raw);
  if (db) {
    sqlite3_extended_result_codes(db.get(), 1);
    // A file found damaged is moved aside as it was; closing must not checkpoint into it.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  }
  return db;
}

constexpr const char* kNotSaved = "; progress will not be saved this run";

}  // namespace

// What checking a save found.
struct SqliteStore::Verdict {
  enum class Kind { healthy, damaged, newer, unreadable };
  Kind kind = Kind::healthy;
  std::string problem;  // for the log
  int result_code = SQLITE_OK;

  static Verdict failure(sqlite3* db, std::string_view what) {
    const int code = db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
    return {proves_damage(code) ? Kind::damaged : Kind::unreadable, std::string(what) + " (" + message_of(db) + ")",
            code};
  }
  static Verdict damage(std::string problem) { return {Kind::damaged, std::move(problem), SQLITE_CORRUPT}; }
};

SqliteStore::SqliteStore(const fs::path& save_dir, Log& log, SqliteStoreOptions options)
    : log_(log), options_(std::move(options)), save_dir_(save_dir), file_path_(save_dir / kFileName) {
  open();
  if (db_ && options_.background_checkpoints) {
    checkpointer_ = std::make_unique<WalCheckpointer>(file_path_, options_.vfs);
    // Without its thread (none could start), SQLite's own checkpoints stay in place.
    checkpointer_->watch(db_.get());
  }
  if (db_ && options_.background_writes) {
    writer_ = std::make_unique<SaveWriter>([this](const SaveWriter::Batch& batch) { return commit_waiting(batch); });
  }
  set_saving(db_ != nullptr);
}

SqliteStore::~SqliteStore() {
  // The writer's last commit needs the connection and the checkpointer its hook calls.
  writer_.reset();
}

bool SqliteStore::is_saving() const { return CachedStore::is_saving() && !(writer_ && writer_->failing()); }

bool SqliteStore::flush() {
  if (writer_) {
    writer_->wait_idle();
    poll();
  }
  return is_saving();
}

void SqliteStore::poll() {
  if (!writer_) return;
  writer_->hand_over();
  if (writer_->failure_count() == failures_heard_) return;
  const SaveWriter::Failure failure = writer_->last_failure();
  failures_heard_ = failure.count;
  report_failure(failure.what, failure.problem);
  set_saving(false);
}

void SqliteStore::wait_for_checkpoint() {
  if (checkpointer_) checkpointer_->wait_idle();
}

void SqliteStore::stop_saving(NotSavingReason reason, std::string cause, const std::string& log_line) {
  not_saving_ = reason;
  not_saving_cause_ = std::move(cause);
  log_.error(log_line + kNotSaved);
}

void SqliteStore::open() {
  std::error_code ec;
  fs::create_directories(save_dir_, ec);
  if (ec) {
    stop_saving(NotSavingReason::unwritable, storage_cause(save_dir_.parent_path(), save_dir_, ec.message()),
                "store: cannot create save directory " + save_dir_.string() + " (" + ec.message() + ")");
    return;
  }

  lock_ = std::make_unique<SaveLock>(with_suffix(file_path_, ".lock"));
  if (lock_->state() == SaveLock::State::in_use) {
    open_shared();
    return;
  }

  const SaveFileProbe probe = probe_save_file(file_path_);
  switch (probe.kind) {
    case SaveFileKind::absent:
      if (any_companion_exists(file_path_)) {
        const MoveResult moved = move_aside(file_path_);
        if (!moved.error.empty()) {
          stop_saving(NotSavingReason::unwritable, storage_cause(save_dir_, file_path_, moved.error),
                      "store: stale journal files beside missing save " + file_path_.string() +
                          " cannot be moved aside (" + moved.error + ")");
          return;
        }
        log_.error("store: journal files of a missing save " + file_path_.string() + " moved aside to " +
                   moved.to.string() + "-*");
      }
      break;
    case SaveFileKind::empty:
      // Nothing to lose and nothing to tell the player: the first launch never finished.
      log_.info("store: save file " + file_path_.string() + " " + probe.detail + "; making it anew");
      if (!remove_with_companions(file_path_)) {
        stop_saving(NotSavingReason::unwritable, storage_cause(save_dir_, file_path_, "it cannot be removed"),
                    "store: empty save file " + file_path_.string() + " cannot be replaced");
        return;
      }
      break;
    case SaveFileKind::unreadable:
      stop_saving(NotSavingReason::unreadable, probe.detail,
                  "store: save file " + file_path_.string() + " " + probe.detail + "; left as it is");
      return;
    case SaveFileKind::not_regular:
    case SaveFileKind::not_sqlite: move_aside_and_create(probe.detail); return;
    case SaveFileKind::sqlite: {
      int rc = SQLITE_OK;
      Db db = open_db(file_path_.string(), SQLITE_OPEN_READWRITE, options_, rc);
      Verdict verdict = rc == SQLITE_OK ? check_and_load(db.get()) : Verdict::failure(db.get(), "cannot be opened");
      if (verdict.kind == Verdict::Kind::unreadable) {
        // Often only a companion file cannot be made (a read-only folder, a full disk): what was
        // checkpointed into the file itself may still be read.
        db.reset();
        const Verdict fallback = load_without_companions();
        const std::string shown = storage_cause(save_dir_, file_path_, verdict.problem);
        if (fallback.kind == Verdict::Kind::healthy) {
          stop_saving(NotSavingReason::unwritable, shown,
                      "store: save file " + file_path_.string() + " " + verdict.problem +
                          "; showing the progress saved in the file itself");
        } else {
          clear_values();
          stop_saving(NotSavingReason::unreadable, shown,
                      "store: save file " + file_path_.string() + " " + verdict.problem + "; left as it is");
        }
        return;
      }
      if (verdict.kind == Verdict::Kind::newer) {
        clear_values();
        stop_saving(NotSavingReason::newer_version, verdict.problem,
                    "store: save file " + file_path_.string() + " " + verdict.problem + "; left as it is");
        return;
      }
      if (verdict.kind == Verdict::Kind::damaged) {
        db.reset();
        clear_values();
        move_aside_and_create(verdict.problem);
        return;
      }
      if (lock_->state() != SaveLock::State::held || sqlite3_db_readonly(db.get(), "main") == 1) {
        const std::string cause =
            storage_cause(save_dir_, file_path_,
                          lock_->state() == SaveLock::State::held ? "the file is read-only" : lock_->problem());
        stop_saving(NotSavingReason::unwritable, cause,
                    "store: cannot write save file " + file_path_.string() + " (" + cause + ")");
        return;
      }
      const std::string failure = prepare_writes(db.get());
      if (!failure.empty()) {
        const std::string cause = storage_cause(save_dir_, file_path_, failure);
        stop_saving(NotSavingReason::unwritable, cause,
                    "store: cannot write save file " + file_path_.string() + " (" + failure + ")");
        return;
      }
      db_ = std::move(db);
      return;
    }
  }

  const std::string failure = create();
  if (!failure.empty()) {
    stop_saving(NotSavingReason::unwritable, storage_cause(save_dir_, file_path_, failure),
                "store: cannot create save file " + file_path_.string() + " (" + failure + ")");
  }
}

void SqliteStore::open_shared() {
  const std::string cause = "another copy of the game is using this save";
  const SaveFileProbe probe = probe_save_file(file_path_, false);
  if (probe.kind == SaveFileKind::sqlite) {
    int rc = SQLITE_OK;
    Db db = open_db(file_path_.string(), SQLITE_OPEN_READONLY, options_, rc);
    if (rc != SQLITE_OK || check_and_load(db.get()).kind != Verdict::Kind::healthy) clear_values();
  }
  stop_saving(NotSavingReason::in_use, cause,
              "store: save file " + file_path_.string() + " is in use by another process");
}

void SqliteStore::move_aside_and_create(const std::string& problem) {
  const MoveResult moved = move_aside(file_path_);
  if (entry_exists(moved.to)) moved_aside_path_ = moved.to.string();
  if (!moved.error.empty()) {
    stop_saving(
        NotSavingReason::unwritable, storage_cause(save_dir_, file_path_, moved.error),
        "store: save file " + file_path_.string() + " " + problem + " and cannot be moved aside (" + moved.error + ")");
    return;
  }
  log_.error("store: save file " + file_path_.string() + " " + problem + "; moved it to " + moved.to.string() +
             " and starting from defaults");
  const std::string failure = create();
  if (!failure.empty()) {
    stop_saving(NotSavingReason::unwritable, storage_cause(save_dir_, file_path_, failure),
                "store: cannot create save file " + file_path_.string() + " (" + failure + ")");
  }
}

SqliteStore::Verdict SqliteStore::check_and_load(sqlite3* db) {
  const auto application_id = query_int(db, "PRAGMA application_id");
  if (!application_id) return Verdict::failure(db, "is not readable");
  if (*application_id != kApplicationId) {
    return Verdict::damage("belongs to another application (application_id " + std::to_string(*application_id) + ")");
  }
  const auto schema_version = query_int(db, "PRAGMA user_version");
  if (!schema_version) return Verdict::failure(db, "is not readable");
  if (*schema_version < 1) return Verdict::damage("was never completely created");
  if (*schema_version > kSchemaVersion) {
    return {Verdict::Kind::newer,
            "was written by a newer version of the game (schema " + std::to_string(*schema_version) + ")", SQLITE_OK};
  }

  // Exactly our one table, as we create it: an altered definition or an added trigger or index
  // would make writes fail or change what they do.
  Statement schema = prepare(db, kSelectSchemaSql);
  if (!schema) return Verdict::failure(db, "has no readable table list");
  int step = SQLITE_ROW;
  int objects = 0;
  bool ours = false;
  while ((step = sqlite3_step(schema.get())) == SQLITE_ROW) {
    ++objects;
    ours = column_string(schema.get(), 0) == "table" && column_string(schema.get(), 1) == "progress" &&
           column_string(schema.get(), 2) == kCreateTableSql;
  }
  if (step != SQLITE_DONE) return Verdict::failure(db, "is damaged");
  if (objects != 1 || !ours) return Verdict::damage("has tables that are not the ones this game makes");

  // The full check, not the quick one: it also finds rows out of key order. A save is a few pages.
  Statement check = prepare(db, "PRAGMA integrity_check(1)");
  if (!check) return Verdict::failure(db, "is damaged");
  step = sqlite3_step(check.get());
  if (step != SQLITE_ROW) return Verdict::failure(db, "is damaged");
  const std::string result = column_string(check.get(), 0);
  if (result != "ok") return Verdict::damage("is damaged (" + result + ")");
  check.reset();

  Statement rows = prepare(db, kSelectAllSql);
  if (!rows) return Verdict::failure(db, "has no readable progress table");
  std::map<std::string, StoreValue, std::less<>> found;
  while ((step = sqlite3_step(rows.get())) == SQLITE_ROW) {
    auto value = read_value(rows.get());
    if (sqlite3_column_type(rows.get(), 0) != SQLITE_TEXT || !value) {
      return Verdict::damage("is damaged (a row holds a value this game never writes)");
    }
    std::string key = column_string(rows.get(), 0);
    // A key met twice means the b-tree is out of order: writes would go to one copy, reads to another.
    if (found.find(key) != found.end()) return Verdict::damage("is damaged (the key \"" + key + "\" is there twice)");
    found.emplace(std::move(key), std::move(*value));
  }
  if (step != SQLITE_DONE) return Verdict::failure(db, "is damaged");
  clear_values();
  for (auto& [key, value] : found) load(key, std::move(value));
  return {};
}

SqliteStore::Verdict SqliteStore::load_without_companions() {
  // immutable: no locks, no -shm, no WAL. Safe here because our lock keeps other copies of the
  // game away, and nothing else writes the save.
  int rc = SQLITE_OK;
  Db db = open_db(file_uri(file_path_) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, options_, rc);
  if (rc != SQLITE_OK) return Verdict::failure(db.get(), "cannot be opened");
  Verdict verdict = check_and_load(db.get());
  if (verdict.kind != Verdict::Kind::healthy) clear_values();
  return verdict;
}

std::string SqliteStore::create() {
  int rc = SQLITE_OK;
  Db db = open_db(file_path_.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, options_, rc);
  auto fail = [&](std::string_view what) {
    std::string reason = std::string(what) + ": " + message_of(db.get());
    db.reset();
    // Only a file made by this call is removed: it holds nothing yet.
    remove_with_companions(file_path_);
    return reason;
  };
  if (rc != SQLITE_OK) return fail("open");
  if (sqlite3_db_readonly(db.get(), "main") == 1) return fail("the file is read-only");
  if (options_.max_pages > 0) {
    // PRAGMA takes no bound parameters; the number comes from our own options, not from input.
    const std::string cap = "PRAGMA max_page_count = " + std::to_string(options_.max_pages);
    if (!query_int(db.get(), cap.c_str())) return fail("limiting the file size");
  }
  // One transaction: a crash part-way leaves a file the next start finds empty, never one that
  // looks half ours.
  const std::string mark = "PRAGMA application_id = " + std::to_string(kApplicationId);
  const std::string version = "PRAGMA user_version = " + std::to_string(kSchemaVersion);
  if (!run(db.get(), "BEGIN") || !run(db.get(), mark.c_str()) || !run(db.get(), version.c_str()) ||
      !run(db.get(), kCreateTableSql) || !run(db.get(), "COMMIT")) {
    return fail("creating the progress table");
  }
  const std::string failure = prepare_writes(db.get());
  if (!failure.empty()) return fail(failure);
  db_ = std::move(db);
  return {};
}

std::string SqliteStore::prepare_writes(sqlite3* db) {
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  if (options_.max_pages > 0) {
    const std::string cap = "PRAGMA max_page_count = " + std::to_string(options_.max_pages);
    if (!query_int(db, cap.c_str())) return "limiting the file size: " + message_of(db);
  }
  // WAL: a commit is a single append, so a kill at any moment keeps every finished write.
  // synchronous=NORMAL: with WAL, a committed write is in the OS once the call returns and so
  // survives the process being killed; only a power cut can lose the last few writes, and it
  // cannot corrupt the file. FULL would add an fsync, several milliseconds on phone flash, to
  // every write on the main thread.
  const auto mode = query_text(db, "PRAGMA journal_mode = WAL");
  if (!mode) return "switching to WAL: " + message_of(db);
  if (*mode != "wal") log_.info("store: WAL not available for " + file_path_.string() + ", using " + *mode);
  if (!run(db, "PRAGMA synchronous = NORMAL")) return "setting synchronous: " + message_of(db);
  // A normal close checkpoints again, now that the file is known to be ours.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  Statement upsert = prepare(db, kUpsertSql, SQLITE_PREPARE_PERSISTENT);
  Statement begin = prepare(db, "BEGIN IMMEDIATE", SQLITE_PREPARE_PERSISTENT);
  Statement commit = prepare(db, "COMMIT", SQLITE_PREPARE_PERSISTENT);
  if (!upsert || !begin || !commit) return "preparing the writes: " + message_of(db);
  upsert_ = std::move(upsert);
  begin_ = std::move(begin);
  commit_ = std::move(commit);
  return {};
}

int SqliteStore::try_save(const Changes& changes) {
  sqlite3* db = db_.get();
  auto step_once = [](sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc;
  };
  int rc = step_once(begin_.get());
  if (rc != SQLITE_DONE) return sqlite3_extended_errcode(db);
  for (const auto& [key, value] : changes) {
    sqlite3_stmt* statement = upsert_.get();
    const std::string_view type = type_name(*value);
    // An empty string_view may have a null data pointer, which SQLite would bind as NULL.
    sqlite3_bind_text64(statement, 1, key.empty() ? "" : key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_text64(statement, 2, type.data(), type.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const auto* number = std::get_if<std::int32_t>(value)) {
      sqlite3_bind_int64(statement, 3, *number);
    } else if (const auto* real = std::get_if<float>(value)) {
      sqlite3_bind_int64(statement, 3, std::bit_cast<std::uint32_t>(*real));
    } else {
      const auto& text = std::get<std::string>(*value);
      sqlite3_bind_text64(statement, 3, text.c_str(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) rc = sqlite3_extended_errcode(db);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc != SQLITE_DONE) break;
  }
  // Durable once COMMIT returns SQLITE_DONE; until then a kill leaves none of the changes.
  if (rc == SQLITE_DONE) {
    rc = sqlite3_step(commit_.get());
    if (rc != SQLITE_DONE) rc = sqlite3_extended_errcode(db);
    sqlite3_reset(commit_.get());
  }
  if (rc != SQLITE_DONE && !sqlite3_get_autocommit(db)) run(db, "ROLLBACK");
  return rc;
}

namespace {

std::string describe_keys(const StoreChanges& changes) {
  std::string keys;
  for (const auto& [key, value] : changes) {
    if (!keys.empty()) keys += ", ";
    keys += "\"" + std::string(key) + "\" (" + std::string(type_name(*value)) + ")";
  }
  return keys;
}

bool has_change(const StoreChanges& changes, std::string_view key) {
  return std::any_of(changes.begin(), changes.end(), [&](const auto& change) { return change.first == key; });
}

}  // namespace

int SqliteStore::try_save_with_retries(const Changes& changes, std::string& message) {
  int rc = SQLITE_OK;
  for (int attempt = 0; attempt < kSaveAttempts; ++attempt) {
    rc = try_save(changes);
    if (rc == SQLITE_DONE) return rc;
    message = message_of(db_.get());
    if (!may_pass(rc)) break;
  }
  return rc;
}

SaveWriter::Outcome SqliteStore::commit_waiting(const SaveWriter::Batch& batch) {
  Changes changes;
  changes.reserve(batch.size());
  for (const auto& [key, value] : batch) changes.emplace_back(key, &value);
  std::string message;
  if (try_save_with_retries(changes, message) == SQLITE_DONE) return {};
  return {false, message, describe_keys(changes)};
}

void SqliteStore::report_failure(const std::string& what, const std::string& message) {
  log_.error("store: could not save " + what + " to " + file_path_.string() + ": " + message);
  if (CachedStore::is_saving() && saving_stopped_) saving_stopped_(storage_cause(save_dir_, file_path_, message));
}

bool SqliteStore::save_here(const Changes& changes) {
  std::string message;
  if (try_save_with_retries(changes, message) == SQLITE_DONE) {
    if (!CachedStore::is_saving()) log_.info("store: saving to " + file_path_.string() + " again");
    return true;
  }
  report_failure(describe_keys(changes), message);
  return false;
}

bool SqliteStore::save(const Changes& changes, Urgency urgency) {
  if (!db_) return false;
  if (!writer_) return save_here(changes);
  poll();
  if (urgency == Urgency::soon && CachedStore::is_saving()) {
    writer_->submit(changes);
    return true;
  }
  // Spending, or saving has stopped: the answer is needed now. Committed here, once the writer
  // is idle, together with what it still holds (writes it could not save), so that nothing
  // lands without the writes before it.
  SaveWriter::Hold hold(*writer_);
  poll();  // a commit that failed while this waited
  Changes all = changes;
  for (const auto& [key, value] : hold.waiting()) {
    if (!has_change(changes, key)) all.emplace_back(key, &value);
  }
  const bool saved = save_here(all);
  if (!saved) {
    // They stay in memory, now this store's to save with the next write.
    for (const auto& entry : hold.waiting()) mark_unsaved(entry.first);
  }
  return saved;
}

}  // namespace eng

// The file behind SqliteStore: where it lives, that writes survive a kill, what happens to save
// files that are damaged or not ours, and that failed writes are reported rather than lost.

#include "engine/store/sqlite_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "store_test_support.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// A plain SQLite connection, for building files the way another program would and for looking
// at the game's file from outside.
class RawDb {
 public:
  explicit RawDb(const fs::path& path, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(db_);
    }
  }
  ~RawDb() { sqlite3_close_v2(db_); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  // Runs fixed test SQL; returns SQLite's result code.
  int exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }
  void must_exec(const std::string& sql) { ASSERT_EQ(exec(sql), SQLITE_OK) << sql << ": " << sqlite3_errmsg(db_); }

  std::string query_text(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    std::string result = "<no row>";
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      const auto* text = sqlite3_column_text(statement, 0);
      result = text ? reinterpret_cast<const char*>(text) : "<null>";
    }
    sqlite3_finalize(statement);
    return result;
  }

  // Leaves the WAL on disk at close, as if the program had been killed before checkpointing.
  void keep_wal_at_close() { sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }

 private:
  sqlite3* db_ = nullptr;
};

// "prefix" followed by i, as a key.
std::string numbered(std::string_view prefix, int i) {
  std::string key(prefix);
  key += std::to_string(i);
  return key;
}

class SqliteStoreTest : public ::testing::Test {
 protected:
  fs::path save_dir() const { return dir_.path() / "saves"; }
  fs::path save_file() const { return save_dir() / "progress.db"; }

  std::unique_ptr<SqliteStore> open(SqliteStoreOptions options = {}) {
    return std::make_unique<SqliteStore>(save_dir(), logged_.log, options);
  }
  std::vector<std::string> errors() const { return logged_.errors(); }
  void forget_log() { logged_.capture->clear(); }

  test::TempDir dir_;
  test::CapturedLog logged_;
};

TEST_F(SqliteStoreTest, CreatesTheSaveDirectoryAndOneFileOtherToolsCanRecogniseAsOurs) {
  const fs::path nested = dir_.path() / "a" / "b" / "saves";
  {
    SqliteStore store(nested, logged_.log);
    store.set_int("coins", 7);
    EXPECT_TRUE(store.is_persistent());
    EXPECT_EQ(store.moved_aside_path(), std::nullopt);
    EXPECT_EQ(store.file_path(), nested / "progress.db");
  }
  EXPECT_EQ(errors(), std::vector<std::string>{});
  ASSERT_TRUE(fs::is_regular_file(nested / "progress.db"));

  RawDb raw(nested / "progress.db", SQLITE_OPEN_READONLY);
  EXPECT_EQ(raw.query_text("PRAGMA application_id"), std::to_string(SqliteStore::kApplicationId));
  EXPECT_EQ(raw.query_text("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(raw.query_text("SELECT type FROM progress WHERE key = 'coins'"), "int");
  EXPECT_EQ(raw.query_text("SELECT value FROM progress WHERE key = 'coins'"), "7");
}

TEST_F(SqliteStoreTest, ValuesSurviveClosingAndReopening) {
  {
    auto store = open();
    store->set_int("coins", 120);
    store->set_int("coins", 130);
    store->set_float("sensitivity", 0.75f);
    store->set_string("name", "Ada");
    store->set_int("name_was_int", 1);
    store->set_string("name_was_int", "now text");
  }
  auto store = open();
  EXPECT_EQ(store->get_int("coins"), 130);
  EXPECT_EQ(store->get_float("sensitivity"), 0.75f);
  EXPECT_EQ(store->get_string("name"), "Ada");
  EXPECT_EQ(store->get_string("name_was_int"), "now text");
  EXPECT_EQ(store->get_int("name_was_int", -1), -1);
  EXPECT_EQ(store->moved_aside_path(), std::nullopt);
  EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(SqliteStoreTest, EveryWriteBeforeAKillSurvives) {
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    Log quiet;
    SqliteStore store(save_dir(), quiet);
    if (!store.is_persistent()) _exit(2);
    for (int i = 0; i < 50; ++i) store.set_int(numbered("level_", i), i * 10);
    store.set_float("volume", 0.3f);
    store.set_string("name", "before the kill");
    store.set_int("level_0", -1);  // the last write, immediately followed by the kill
    raise(SIGKILL);
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
  // Killed before any checkpoint: the writes are only in the WAL, which the reopen must recover.
  ASSERT_TRUE(fs::exists(save_dir() / "progress.db-wal"));

  auto store = open();
  EXPECT_EQ(store->moved_aside_path(), std::nullopt);
  EXPECT_EQ(store->get_int("level_0", 999), -1);
  for (int i = 1; i < 50; ++i) EXPECT_EQ(store->get_int(numbered("level_", i), 999), i * 10) << i;
  EXPECT_EQ(store->get_float("volume"), 0.3f);
  EXPECT_EQ(store->get_string("name"), "before the kill");
  EXPECT_EQ(errors(), std::vector<std::string>{});
}

// Builds an unusable progress.db (and perhaps companions) in the save directory.
struct UnusableSave {
  std::string name;
  void (*make)(const fs::path& save_file);
  std::vector<std::string> companions;  // suffixes such as "-wal" the case leaves beside the file
};

void PrintTo(const UnusableSave& save, std::ostream* out) { *out << save.name; }

void fill_game_save(const fs::path& save_file) {
  Log quiet;
  SqliteStore store(save_file.parent_path(), quiet);
  for (int i = 0; i < 400; ++i) store.set_string(numbered("key_", i), std::string(100, 'a' + i % 26));
  store.set_int("coins", 500);
}

void make_foreign_table(RawDb& raw, int application_id) {
  raw.must_exec("PRAGMA application_id = " + std::to_string(application_id));
  raw.must_exec("CREATE TABLE progress (key TEXT PRIMARY KEY, type TEXT, value)");
  raw.must_exec("INSERT INTO progress VALUES ('coins', 'int', 500)");
}

const UnusableSave kUnusableSaves[] = {
    {"RandomBytes",
     [](const fs::path& file) {
       std::mt19937 random(1234);
       std::string bytes(8192, '\0');
       for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
       test::write_bytes(file, bytes);
     },
     {}},
    {"EmptyFile", [](const fs::path& file) { test::write_bytes(file, ""); }, {}},
    {"OtherProgramsDatabase",
     [](const fs::path& file) {
       RawDb raw(file);
       raw.must_exec("CREATE TABLE scores (name TEXT, points INTEGER)");
       raw.must_exec("INSERT INTO scores VALUES ('someone', 500)");
     },
     {}},
    {"LookalikeWithAnotherApplicationId",
     [](const fs::path& file) {
       RawDb raw(file);
       raw.must_exec("PRAGMA user_version = 1");
       make_foreign_table(raw, 0x12345678);
     },
     {}},
    {"OtherProgramsDatabaseWithItsWal",
     [](const fs::path& file) {
       RawDb raw(file);
       raw.must_exec("PRAGMA journal_mode = WAL");
       make_foreign_table(raw, 0x12345678);
       raw.keep_wal_at_close();
     },
     {"-wal"}},
    {"OurMarkWithoutOurTable",
     [](const fs::path& file) {
       RawDb raw(file);
       raw.must_exec("PRAGMA application_id = " + std::to_string(SqliteStore::kApplicationId));
       raw.must_exec("PRAGMA user_version = 1");
       raw.must_exec("CREATE TABLE other (x)");
     },
     {}},
    {"DamagedPages",
     [](const fs::path& file) {
       fill_game_save(file);
       std::string bytes = test::read_bytes(file);
       ASSERT_GT(bytes.size(), 4u * 4096u);
       for (std::size_t i = 4096; i < 4u * 4096u; ++i) bytes[i] = static_cast<char>(0xA5);
       test::write_bytes(file, bytes);
     },
     {}},
    {"DamagedFreeList",
     // Damage no row read shows: the header counts free pages that do not exist.
     [](const fs::path& file) {
       fill_game_save(file);
       std::string bytes = test::read_bytes(file);
       ASSERT_EQ(bytes.substr(32, 8), std::string(8, '\0')) << "expected an empty free list";
       bytes[39] = 3;
       test::write_bytes(file, bytes);
     },
     {}},
    {"TruncatedSave",
     [](const fs::path& file) {
       fill_game_save(file);
       const std::string bytes = test::read_bytes(file);
       test::write_bytes(file, bytes.substr(0, bytes.size() / 2));
     },
     {}},
    {"RowOutside32Bits",
     [](const fs::path& file) {
       fill_game_save(file);
       RawDb raw(file);
       raw.must_exec("PRAGMA ignore_check_constraints = 1");
       raw.must_exec("UPDATE progress SET value = 2147483648 WHERE key = 'coins'");
     },
     {}},
    {"NewerSchema",
     [](const fs::path& file) {
       fill_game_save(file);
       RawDb raw(file);
       raw.must_exec("PRAGMA user_version = 2");
     },
     {}},
};

class UnusableSaveTest : public SqliteStoreTest, public ::testing::WithParamInterface<UnusableSave> {};

TEST_P(UnusableSaveTest, IsMovedAsideIntactAndTheGameStartsAFreshSave) {
  fs::create_directories(save_dir());
  GetParam().make(save_file());
  if (HasFatalFailure()) return;
  const std::string original = test::read_bytes(save_file());
  std::vector<std::string> original_companions;
  for (const auto& suffix : GetParam().companions) {
    fs::path companion = save_file();
    companion += suffix;
    ASSERT_TRUE(fs::exists(companion)) << companion;
    original_companions.push_back(test::read_bytes(companion));
  }

  std::string moved;
  {
    auto store = open();
    ASSERT_TRUE(store->moved_aside_path().has_value());
    moved = *store->moved_aside_path();
    EXPECT_TRUE(store->is_persistent());
    EXPECT_FALSE(store->has_key("coins"));
    EXPECT_EQ(store->get_int("coins", -1), -1);
    store->set_int("coins", 3);
  }

  EXPECT_EQ(fs::path(moved).parent_path(), save_dir());
  EXPECT_TRUE(
      std::regex_match(fs::path(moved).filename().string(), std::regex(R"(progress\.db\.bad-\d{8}-\d{6}(-\d+)?)")))
      << moved;
  EXPECT_TRUE(test::read_bytes(moved) == original) << "moved file differs from the original";
  for (std::size_t i = 0; i < original_companions.size(); ++i) {
    EXPECT_TRUE(test::read_bytes(moved + GetParam().companions[i]) == original_companions[i])
        << "companion " << GetParam().companions[i] << " was not moved intact";
  }
  const auto logged = errors();
  ASSERT_EQ(logged.size(), 1u) << testing::PrintToString(logged);
  EXPECT_NE(logged[0].find(save_file().string()), std::string::npos) << logged[0];
  EXPECT_NE(logged[0].find(moved), std::string::npos) << logged[0];

  forget_log();
  auto reopened = open();
  EXPECT_EQ(reopened->moved_aside_path(), std::nullopt);
  EXPECT_EQ(reopened->get_int("coins"), 3);
  EXPECT_EQ(errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Saves, UnusableSaveTest, ::testing::ValuesIn(kUnusableSaves),
                         [](const auto& info) { return info.param.name; });

TEST_F(SqliteStoreTest, ASecondBadSaveNeverReplacesTheFirstMovedCopy) {
  fs::create_directories(save_dir());
  std::vector<std::string> moved;
  for (const std::string bytes : {"first bad save", "second bad save"}) {
    fs::remove(save_file());
    for (const char* suffix : {"-wal", "-shm"}) fs::remove(save_file().string() + suffix);
    test::write_bytes(save_file(), bytes);
    auto store = open();
    ASSERT_TRUE(store->moved_aside_path().has_value());
    moved.push_back(*store->moved_aside_path());
  }
  EXPECT_NE(moved[0], moved[1]);
  EXPECT_EQ(test::read_bytes(moved[0]), "first bad save");
  EXPECT_EQ(test::read_bytes(moved[1]), "second bad save");
}

// SQLite deletes a WAL it finds beside a new database; whatever it held is kept aside instead.
TEST_F(SqliteStoreTest, AStrayWalBesideAMissingSaveIsMovedAsideNotDeleted) {
  fs::create_directories(save_dir());
  const fs::path other = dir_.path() / "other.db";
  {
    RawDb raw(other);
    raw.must_exec("PRAGMA journal_mode = WAL");
    raw.must_exec("CREATE TABLE scores (name TEXT, points INTEGER)");
    raw.must_exec("INSERT INTO scores VALUES ('someone', 500)");
    raw.keep_wal_at_close();
  }
  const std::string stray = test::read_bytes(other.string() + "-wal");
  ASSERT_FALSE(stray.empty());
  fs::rename(other.string() + "-wal", save_file().string() + "-wal");

  {
    auto store = open();
    EXPECT_TRUE(store->is_persistent());
    store->set_int("coins", 3);
  }
  const auto logged = errors();
  ASSERT_EQ(logged.size(), 1u) << testing::PrintToString(logged);
  std::optional<fs::path> moved_wal;
  for (const auto& entry : fs::directory_iterator(save_dir())) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("progress.db.bad-") && name.ends_with("-wal")) moved_wal = entry.path();
  }
  ASSERT_TRUE(moved_wal.has_value());
  EXPECT_TRUE(test::read_bytes(*moved_wal) == stray);

  forget_log();
  auto store = open();
  EXPECT_EQ(store->get_int("coins"), 3);
  EXPECT_EQ(errors(), std::vector<std::string>{});
  RawDb raw(save_file(), SQLITE_OPEN_READONLY);
  EXPECT_EQ(raw.query_text("PRAGMA application_id"), std::to_string(SqliteStore::kApplicationId));
  EXPECT_EQ(raw.query_text("SELECT count(*) FROM sqlite_schema WHERE name = 'scores'"), "0");
}

bool mentions(const std::string& line, const std::string& text) { return line.find(text) != std::string::npos; }

TEST_F(SqliteStoreTest, AWriteThatDoesNotFitIsLoggedAndStaysReadableForTheRun) {
  const std::string big(64 * 1024, 'z');
  {
    // A few pages: room for small rows, not for a 64 KiB text.
    auto store = open(SqliteStoreOptions{.max_pages = 8});
    ASSERT_TRUE(store->is_persistent());
    store->set_string("note", "short");
    store->set_int("before", 1);
    EXPECT_EQ(errors(), std::vector<std::string>{});

    store->set_string("note", big);
    store->set_string("big", big);
    const auto logged = errors();
    ASSERT_EQ(logged.size(), 2u) << testing::PrintToString(logged);
    EXPECT_TRUE(mentions(logged[0], "\"note\"")) << logged[0];
    EXPECT_TRUE(mentions(logged[1], "\"big\"")) << logged[1];
    for (const auto& line : logged) EXPECT_TRUE(mentions(line, "database or disk is full")) << line;
    EXPECT_EQ(store->get_string("note"), big);
    EXPECT_EQ(store->get_string("big"), big);

    // The failed writes leave the connection usable.
    store->set_int("after", 2);
    EXPECT_EQ(errors().size(), 2u);
  }
  forget_log();
  auto store = open();
  EXPECT_EQ(store->get_string("note"), "short");
  EXPECT_FALSE(store->has_key("big"));
  EXPECT_EQ(store->get_int("before"), 1);
  EXPECT_EQ(store->get_int("after"), 2);
  EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(SqliteStoreTest, AWriteBlockedByAnotherProcessIsLoggedAndStaysReadableForTheRun) {
  auto store = open();
  store->set_int("coins", 1);
  {
    RawDb other(save_file());
    other.must_exec("BEGIN IMMEDIATE");  // holds the write lock, as another process could
    store->set_int("coins", 5);
    const auto logged = errors();
    ASSERT_EQ(logged.size(), 1u) << testing::PrintToString(logged);
    EXPECT_TRUE(mentions(logged[0], "\"coins\"")) << logged[0];
    EXPECT_TRUE(mentions(logged[0], "database is locked")) << logged[0];
    EXPECT_EQ(store->get_int("coins"), 5);
    other.must_exec("ROLLBACK");
  }
  store->set_int("coins", 6);
  EXPECT_EQ(errors().size(), 1u);
  store.reset();
  EXPECT_EQ(open()->get_int("coins"), 6);
}

TEST_F(SqliteStoreTest, RunsFromMemoryWhenTheSaveDirectoryCannotBeMade) {
  const fs::path blocker = dir_.path() / "not_a_directory";
  test::write_bytes(blocker, "a file where the save directory should go");
  SqliteStore store(blocker / "saves", logged_.log);

  EXPECT_FALSE(store.is_persistent());
  const auto logged = errors();
  ASSERT_EQ(logged.size(), 1u) << testing::PrintToString(logged);
  EXPECT_TRUE(mentions(logged[0], "progress will not be saved")) << logged[0];
  store.set_int("coins", 9);
  EXPECT_EQ(store.get_int("coins"), 9);
  EXPECT_EQ(test::read_bytes(blocker), "a file where the save directory should go");
}

TEST_F(SqliteStoreTest, RunsFromMemoryWhenNoFreshSaveCanBeMade) {
  // One page leaves no room for the progress table.
  auto store = open(SqliteStoreOptions{.max_pages = 1});

  EXPECT_FALSE(store->is_persistent());
  const auto logged = errors();
  ASSERT_EQ(logged.size(), 1u) << testing::PrintToString(logged);
  EXPECT_TRUE(mentions(logged[0], "progress will not be saved")) << logged[0];
  EXPECT_FALSE(fs::exists(save_file())) << "a half-made save was left behind";
  store->set_string("name", "kept in memory");
  EXPECT_EQ(store->get_string("name"), "kept in memory");
  EXPECT_EQ(errors().size(), 1u) << "memory-only writes should not log";
}

}  // namespace
}  // namespace eng

// The file behind SqliteStore: where it lives, that writes survive a kill, what happens to save
// files that are damaged or not ours, and that failed writes are reported rather than lost.

#include "engine/store/sqlite_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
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
using test::numbered;

// Waits for the child process, which must have ended by SIGKILL (the crash being simulated).
void expect_killed(pid_t child) {
  int status = 0;
  // A failed ASSERT in this void helper returns from the helper alone, so callers wrap the call in
  // ASSERT_NO_FATAL_FAILURE to stop the test as well.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child that gave up through _exit(n) lands here too, and the printed status then carries n,
  // which tells which step in the child failed.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
}

// Shared ground for the store tests: a private temporary directory and a captured log. The save
// directory is not created here, so tests that plant a file in it call create_directories first,
// and the others leave that to the store.
class SqliteStoreTest : public ::testing::Test {
 protected:
  fs::path save_dir() const { return dir_.path() / "saves"; }
  fs::path save_file() const { return save_dir() / "progress.db"; }

  // Each call builds a new store on the same directory, so opening again after the previous one is
  // destroyed stands for a restart of the game. The pointer lets a test end the store early with
  // reset().
  std::unique_ptr<SqliteStore> open(SqliteStoreOptions options = {}) {
    return std::make_unique<SqliteStore>(save_dir(), logged_.log, options);
  }
  std::vector<std::string> errors() const { return logged_.errors(); }
  // Called before a reopen, so that a following errors() check covers the reopen alone.
  void forget_log() { logged_.capture->clear(); }

  test::TempDir dir_;
  test::CapturedLog logged_;
};

TEST_F(SqliteStoreTest, CreatesTheSaveDirectoryAndOneFileOtherToolsCanRecogniseAsOurs) {
  const fs::path nested = dir_.path() / "a" / "b" / "saves";
  {
    // The inner scope closes the store before the file is examined with plain SQLite below.
    SqliteStore store(nested, logged_.log);
    store.set_int("coins", 7);
    EXPECT_TRUE(store.is_persistent());
    EXPECT_EQ(store.moved_aside_path(), std::nullopt);
    EXPECT_EQ(store.file_path(), nested / "progress.db");
  }
  EXPECT_EQ(errors(), std::vector<std::string>{});
  ASSERT_TRUE(fs::is_regular_file(nested / "progress.db"));

  // Read-only, so the inspection cannot alter the rows it is checking.
  test::RawDb raw(nested / "progress.db", SQLITE_OPEN_READONLY);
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
    // The same key is written first as an int and then as text; the later write must replace the
    // type along with the value.
    store->set_int("name_was_int", 1);
    store->set_string("name_was_int", "now text");
  }
  auto store = open();
  EXPECT_EQ(store->get_int("coins"), 130);
  EXPECT_EQ(store->get_float("sensitivity"), 0.75f);
  EXPECT_EQ(store->get_string("name"), "Ada");
  EXPECT_EQ(store->get_string("name_was_int"), "now text");
  // Asking for an int where text is stored yields the caller's default, here -1, and logs nothing,
  // as the errors() check at the end confirms.
  EXPECT_EQ(store->get_int("name_was_int", -1), -1);
  EXPECT_EQ(store->moved_aside_path(), std::nullopt);
  EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(SqliteStoreTest, EveryWriteBeforeAFlushSurvivesAKill) {
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  // The child must leave through a signal or _exit. Returning would run the fixture's teardown and
  // the remaining tests a second time, in a copy of the process.
  if (child == 0) {
    Log quiet;
    SqliteStore store(save_dir(), quiet);
    if (!store.is_persistent()) _exit(2);
    for (int i = 0; i < 50; ++i) store.set_int(numbered("level_", i), i * 10);
    store.set_float("volume", 0.3f);
    store.set_string("name", "before the kill");
    // The loop stored 0 under this key, so after the reopen -1 means the last write arrived, 0
    // would mean only the earlier one did, and the default 999 that the key was lost.
    store.set_int("level_0", -1);  // the last write
    // A true result is the promise under test: everything written so far must outlive the kill
    // that follows.
    if (!store.flush()) _exit(4);
    raise(SIGKILL);
    // Reached only if raise fails; the exit code then makes expect_killed report it.
    _exit(3);
  }
  ASSERT_NO_FATAL_FAILURE(expect_killed(child));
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

// Killed while the writer thread still commits: the writes of the last moment may be missing,
// but the file holds the state after one of the groups, never part of one, and every group
// that commit_or_undo reported kept.
TEST_F(SqliteStoreTest, AKillBeforeTheWriterCatchesUpLeavesTheStateAfterSomeWholeGroup) {
  // Groups 50, 100 and so on up to 400 are confirmed with commit_or_undo. The last 20, 401 to 420,
  // are never confirmed, so the kill may lose some or all of them.
  constexpr int kGroups = 420;
  constexpr int kKeptEvery = 50;
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    Log quiet;
    SqliteStore store(save_dir(), quiet);
    if (!store.is_persistent()) _exit(2);
    for (int i = 1; i <= kGroups; ++i) {
      StoreGroup group(store);
      store.set_int("TotalCash", i * 10);
      store.set_int("TotalMedikits", i);
      // All three values derive from i, so one surviving number predicts the other two. After
      // group 401 the note is 600 characters long, because 401 % 7 is 2. The changing length also
      // varies how much each group writes.
      store.set_string("note", std::string(static_cast<std::size_t>(i % 7) * 300, 'n'));
      if (i % kKeptEvery == 0 && !group.commit_or_undo()) _exit(4);
    }
    // No flush comes before the kill, so the writer thread may still have groups waiting or be in
    // the middle of a commit.
    raise(SIGKILL);
    _exit(3);
  }
  ASSERT_NO_FATAL_FAILURE(expect_killed(child));
  auto store = open();
  EXPECT_EQ(store->moved_aside_path(), std::nullopt);
  // The counter names the last group that reached the file; the default -1 fails the lower bound
  // below if nothing was saved.
  const int groups = store->get_int("TotalMedikits", -1);
  // Integer division rounds down to the last confirmed group: 420 / 50 * 50 is 400.
  EXPECT_GE(groups, kGroups / kKeptEvery * kKeptEvery) << "a group reported kept was lost";
  EXPECT_LE(groups, kGroups);
  // A file holding part of a group would pair one group's counter with another group's cash or
  // note, and one of these two comparisons would fail.
  EXPECT_EQ(store->get_int("TotalCash", -1), groups * 10);
  EXPECT_EQ(store->get_string("note"), std::string(static_cast<std::size_t>(groups % 7) * 300, 'n'));
  EXPECT_EQ(errors(), std::vector<std::string>{});
}

// Builds an unusable progress.db (and perhaps companions) in the save directory.
struct UnusableSave {
  // Used as the suffix of the generated test name, so it must be unique within the table and hold
  // only characters GoogleTest accepts in names.
  std::string name;
  // A plain function pointer, which lambdas without captures convert to. It runs with the save
  // directory already present and must have closed its database by the time it returns, since the
  // test then reads the file's bytes.
  void (*make)(const fs::path& save_file);
  std::vector<std::string> companions;  // suffixes such as "-wal" the case leaves beside the file
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the raw bytes of the struct.
void PrintTo(const UnusableSave& save, std::ostream* out) { *out << save.name; }

// Writes a genuine save through the store and closes it on return, so callers can edit the
// finished file. 400 texts of 100 characters come to over 40,000 bytes, enough to span the pages
// that the damage cases overwrite or cut off.
void fill_game_save(const fs::path& save_file) {
  Log quiet;
  SqliteStore store(save_file.parent_path(), quiet);
  for (int i = 0; i < 400; ++i) store.set_string(numbered("key_", i), std::string(100, 'a' + i % 26));
  // The moved-aside test later checks that this key is absent, which shows that nothing from the
  // bad file leaked into the fresh save.
  store.set_int("coins", 500);
}

// Copies the name and columns of the game's table and gives it a plausible coins row, so that a
// check for the table's presence alone would accept another program's database.
void make_foreign_table(test::RawDb& raw, int application_id) {
  raw.must_exec("PRAGMA application_id = " + std::to_string(application_id));
  raw.must_exec("CREATE TABLE progress (key TEXT PRIMARY KEY, type TEXT, value)");
  raw.must_exec("INSERT INTO progress VALUES ('coins', 'int', 500)");
}

const UnusableSave kUnusableSaves[] = {
    {"RandomBytes",
     [](const fs::path& file) {
       // The fixed seed gives the same bytes on every run, so a failure can be repeated.
       std::mt19937 random(1234);
       std::string bytes(8192, '\0');
       for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
       test::write_bytes(file, bytes);
     },
     {}},
    {"OtherProgramsDatabase",
     [](const fs::path& file) {
       test::RawDb raw(file);
       raw.must_exec("CREATE TABLE scores (name TEXT, points INTEGER)");
       raw.must_exec("INSERT INTO scores VALUES ('someone', 500)");
     },
     {}},
    {"LookalikeWithAnotherApplicationId",
     [](const fs::path& file) {
       test::RawDb raw(file);
       // The version matches the one used with our own mark in the cases below, which leaves the
       // application id as the telling difference.
       raw.must_exec("PRAGMA user_version = 1");
       make_foreign_table(raw, 0x12345678);
     },
     {}},
    {"OtherProgramsDatabaseWithItsWal",
     [](const fs::path& file) {
       test::RawDb raw(file);
       raw.must_exec("PRAGMA journal_mode = WAL");
       make_foreign_table(raw, 0x12345678);
       // SQLite normally folds the WAL into the database and deletes it when the last connection
       // closes. Keeping it leaves the foreign content split over two files, which have to be
       // moved together.
       raw.keep_wal_at_close();
     },
     {"-wal"}},
    {"OurMarkWithoutOurTable",
     [](const fs::path& file) {
       test::RawDb raw(file);
       raw.must_exec("PRAGMA application_id = " + std::to_string(SqliteStore::kApplicationId));
       raw.must_exec("PRAGMA user_version = 1");
       raw.must_exec("CREATE TABLE other (x)");
     },
     {}},
    {"DamagedPages",
     [](const fs::path& file) {
       fill_game_save(file);
       std::string bytes = test::read_bytes(file);
       // Guards the loop below, which writes up to byte 16383 and would run past the end of a
       // smaller file.
       ASSERT_GT(bytes.size(), 4u * 4096u);
       // Starting at 4096 spares the first page, so the file still opens as an SQLite database
       // with our mark and the damage shows only in the pages behind it.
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
       // The free page count is a big-endian 32-bit number at offset 36 of the SQLite header, so
       // byte 39 is its lowest byte and the count becomes 3.
       bytes[39] = 3;
       test::write_bytes(file, bytes);
     },
     {}},
    {"TruncatedSave",
     [](const fs::path& file) {
       fill_game_save(file);
       const std::string bytes = test::read_bytes(file);
       // The first half keeps a valid header, but that header describes more pages than the file
       // now has.
       test::write_bytes(file, bytes.substr(0, bytes.size() / 2));
     },
     {}},
    {"RowOutside32Bits",
     [](const fs::path& file) {
       fill_game_save(file);
       test::RawDb raw(file);
       // Without this the table's own constraint could refuse the UPDATE, and the bad row could
       // not be planted.
       raw.must_exec("PRAGMA ignore_check_constraints = 1");
       // 2147483648 is 2 to the power of 31, one more than a 32-bit int can hold.
       raw.must_exec("UPDATE progress SET value = 2147483648 WHERE key = 'coins'");
     },
     {}},
    {"AlteredTableDefinition",
     // Our mark and version, but a table on which every write fails.
     [](const fs::path& file) {
       test::RawDb raw(file);
       raw.must_exec("PRAGMA application_id = " + std::to_string(SqliteStore::kApplicationId));
       raw.must_exec("PRAGMA user_version = 1");
       // A length is never below zero, so the CHECK rejects each row inserted. The table reads as
       // merely empty, and only its definition shows that progress could not be saved.
       raw.must_exec(
           "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL,"
           " value NOT NULL, CHECK (length(key) < 0)) WITHOUT ROWID");
     },
     {}},
    {"AddedTrigger",
     [](const fs::path& file) {
       fill_game_save(file);
       test::RawDb raw(file);
       // Existing rows stay readable while each insert is aborted, so reading the data alone would
       // not reveal the problem.
       raw.must_exec("CREATE TRIGGER refuse BEFORE INSERT ON progress BEGIN SELECT RAISE(ABORT, 'no'); END");
     },
     {}},
    {"KeyTwice",
     // Rows out of key order: the same key appears twice, and a write would update only one.
     [](const fs::path& file) {
       {
         // The store closes at the end of this scope, so the rows are in the file itself before
         // its bytes are searched and edited.
         Log quiet;
         SqliteStore store(file.parent_path(), quiet);
         store.set_int("coins", 500);
         store.set_int("keyA", 1);
         store.set_int("keyB", 2);
         store.set_int("keyC", 3);
       }
       std::string bytes = test::read_bytes(file);
       const auto at = bytes.find("keyC");
       ASSERT_NE(at, std::string::npos);
       // Turns keyC into keyA, so the stored order becomes keyA, keyB, keyA. The length stays the
       // same, which keeps the rest of the page layout valid.
       bytes[at + 3] = 'A';
       test::write_bytes(file, bytes);
     },
     {}},
};

class UnusableSaveTest : public SqliteStoreTest, public ::testing::WithParamInterface<UnusableSave> {};

TEST_P(UnusableSaveTest, IsMovedAsideIntactAndTheGameStartsAFreshSave) {
  fs::create_directories(save_dir());
  GetParam().make(save_file());
  // The ASSERTs inside make return only from that function, so a failed setup has to be noticed
  // here or the test would go on with the wrong file.
  if (HasFatalFailure()) return;
  // Taken after make has closed the file and before the store sees it, as the reference for the
  // byte comparison below.
  const std::string original = test::read_bytes(save_file());
  std::vector<std::string> original_companions;
  for (const auto& suffix : GetParam().companions) {
    fs::path companion = save_file();
    companion += suffix;
    ASSERT_TRUE(fs::exists(companion)) << companion;
    original_companions.push_back(test::read_bytes(companion));
  }

  // Outlives the store, because the moved files are compared only after the store has closed.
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
  // The name ends in eight digits, six digits and an optional counter, which keeps two copies with
  // the same stamp apart.
  EXPECT_TRUE(
      std::regex_match(fs::path(moved).filename().string(), std::regex(R"(progress\.db\.bad-\d{8}-\d{6}(-\d+)?)")))
      << moved;
  // Compared inside EXPECT_TRUE so that a mismatch does not print kilobytes of binary data.
  EXPECT_TRUE(test::read_bytes(moved) == original) << "moved file differs from the original";
  for (std::size_t i = 0; i < original_companions.size(); ++i) {
    // A companion keeps its suffix after the new name, as SQLite looks for a WAL at the database's
    // path plus "-wal"; the moved pair can still be opened together.
    EXPECT_TRUE(test::read_bytes(moved + GetParam().companions[i]) == original_companions[i])
        << "companion " << GetParam().companions[i] << " was not moved intact";
  }
  const auto logged = errors();
  // One notice for the whole event, naming both the old and the new path so that a player can find
  // the copy.
  ASSERT_EQ(logged.size(), 1u) << testing::PrintToString(logged);
  EXPECT_NE(logged[0].find(save_file().string()), std::string::npos) << logged[0];
  EXPECT_NE(logged[0].find(moved), std::string::npos) << logged[0];

  forget_log();
  // The replacement must be an ordinary save: the next start accepts it, moves nothing and logs
  // nothing.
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
    // Clears the fresh save made in the previous round, with its companions, so the next bad file
    // stands alone. In the first round there is nothing to remove, which fs::remove accepts.
    fs::remove(save_file());
    for (const char* suffix : {"-wal", "-shm"}) fs::remove(save_file().string() + suffix);
    test::write_bytes(save_file(), bytes);
    auto store = open();
    ASSERT_TRUE(store->moved_aside_path().has_value());
    moved.push_back(*store->moved_aside_path());
  }
  // Both rounds can fall within the same second, so a name built from the time alone would collide
  // here.
  EXPECT_NE(moved[0], moved[1]);
  EXPECT_EQ(test::read_bytes(moved[0]), "first bad save");
  EXPECT_EQ(test::read_bytes(moved[1]), "second bad save");
}

// SQLite deletes a WAL it finds beside a new database; whatever it held is kept aside instead.
TEST_F(SqliteStoreTest, AStrayWalBesideAMissingSaveIsMovedAsideNotDeleted) {
  fs::create_directories(save_dir());
  const fs::path other = dir_.path() / "other.db";
  {
    test::RawDb raw(other);
    raw.must_exec("PRAGMA journal_mode = WAL");
    raw.must_exec("CREATE TABLE scores (name TEXT, points INTEGER)");
    raw.must_exec("INSERT INTO scores VALUES ('someone', 500)");
    raw.keep_wal_at_close();
  }
  const std::string stray = test::read_bytes(other.string() + "-wal");
  ASSERT_FALSE(stray.empty());
  // Leaves a WAL under the save's name with no progress.db beside it.
  fs::rename(other.string() + "-wal", save_file().string() + "-wal");

  {
    auto store = open();
    EXPECT_TRUE(store->is_persistent());
    store->set_int("coins", 3);
  }
  const auto logged = errors();
  ASSERT_EQ(logged.size(), 1u) << testing::PrintToString(logged);
  std::optional<fs::path> moved_wal;
  // The stamp in the name is not known in advance, so the copy is found by its prefix and suffix.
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
  test::RawDb raw(save_file(), SQLITE_OPEN_READONLY);
  EXPECT_EQ(raw.query_text("PRAGMA application_id"), std::to_string(SqliteStore::kApplicationId));
  // Shows that the stray WAL's content was not replayed into the new save.
  EXPECT_EQ(raw.query_text("SELECT count(*) FROM sqlite_schema WHERE name = 'scores'"), "0");
}

bool mentions(const std::string& line, const std::string& text) { return line.find(text) != std::string::npos; }

TEST_F(SqliteStoreTest, AWriteThatDoesNotFitIsLoggedStaysReadableAndHoldsBackLaterWrites) {
  // 64 KiB is twice what eight pages of 4096 bytes can hold, so this text cannot be committed
  // under the limit below.
  const std::string big(64 * 1024, 'z');
  {
    // A few pages: room for small rows, not for a 64 KiB text.
    auto store = open(SqliteStoreOptions{.max_pages = 8, .vfs = {}});
    ASSERT_TRUE(store->is_persistent());
    store->set_string("note", "short");
    store->set_int("before", 1);
    // Commits "short" and 1 before the failure, which makes them the state that the reopen must
    // find at the end.
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(errors(), std::vector<std::string>{});

    store->set_string("note", big);
    // The writer thread meets the failure; a calm moment hears of it. From then on writes are
    // committed where they are made, until one succeeds.
    EXPECT_EQ(errors(), std::vector<std::string>{});
    EXPECT_FALSE(store->flush());
    // The failure is known by now, so this write is tried at once and its error is in the log
    // without another flush.
    store->set_string("big", big);
    const auto logged = errors();
    ASSERT_EQ(logged.size(), 2u) << testing::PrintToString(logged);
    EXPECT_TRUE(mentions(logged[0], "\"note\"")) << logged[0];
    EXPECT_TRUE(mentions(logged[1], "\"big\"")) << logged[1];
    for (const auto& line : logged) EXPECT_TRUE(mentions(line, "database or disk is full")) << line;
    // A failed write is missing only from the file; reads during this run still return the new
    // value.
    EXPECT_EQ(store->get_string("note"), big);
    EXPECT_EQ(store->get_string("big"), big);

    EXPECT_FALSE(store->is_saving());

    // A later write is never saved without the unsaved ones before it, which it may depend on.
    store->set_int("after", 2);
    // The number would fit by itself. It fails because it is committed together with the two large
    // texts still waiting, which adds a third error.
    EXPECT_EQ(errors().size(), 3u);
    EXPECT_EQ(store->get_int("after"), 2);
  }
  forget_log();
  // Opened without the page limit, so what is missing below was never committed, not merely
  // unreadable.
  auto store = open();
  EXPECT_EQ(store->get_string("note"), "short");
  EXPECT_FALSE(store->has_key("big"));
  EXPECT_EQ(store->get_int("before"), 1);
  EXPECT_FALSE(store->has_key("after"));
  EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(SqliteStoreTest, AWriteBlockedByAnotherProcessIsLoggedAndStaysReadableForTheRun) {
  auto store = open();
  store->set_int("coins", 1);
  ASSERT_TRUE(store->flush());  // the writer thread is done with the file
  {
    test::RawDb other(save_file());
    other.must_exec("BEGIN IMMEDIATE");  // holds the write lock, as another process could
    store->set_int("coins", 5);          // returns at once: the writer thread waits for the lock
    // The writer thread gives up on the lock and the flush reports it, although set_int itself had
    // returned without an error.
    EXPECT_FALSE(store->flush());
    const auto logged = errors();
    ASSERT_EQ(logged.size(), 1u) << testing::PrintToString(logged);
    EXPECT_TRUE(mentions(logged[0], "\"coins\"")) << logged[0];
    EXPECT_TRUE(mentions(logged[0], "database is locked")) << logged[0];
    EXPECT_EQ(store->get_int("coins"), 5);
    other.must_exec("ROLLBACK");
  }
  // With the lock released this write succeeds, so the error count stays at one and saving has
  // recovered.
  store->set_int("coins", 6);
  EXPECT_EQ(errors().size(), 1u);
  // Closed first, so that the value below comes from the file through a store that has the save to
  // itself.
  store.reset();
  EXPECT_EQ(open()->get_int("coins"), 6);
}

TEST_F(SqliteStoreTest, RunsFromMemoryWhenTheSaveDirectoryCannotBeMade) {
  // A regular file in the path makes creating the directory fail even for a user whom permissions
  // would not stop.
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
  auto store = open(SqliteStoreOptions{.max_pages = 1, .vfs = {}});

  EXPECT_FALSE(store->is_persistent());
  const auto logged = errors();
  ASSERT_EQ(logged.size(), 1u) << testing::PrintToString(logged);
  EXPECT_TRUE(mentions(logged[0], "progress will not be saved")) << logged[0];
  // A leftover partial file would be met by the next start as a save to judge; after this failure
  // there is none.
  EXPECT_FALSE(fs::exists(save_file())) << "a half-made save was left behind";
  store->set_string("name", "kept in memory");
  EXPECT_EQ(store->get_string("name"), "kept in memory");
  EXPECT_EQ(errors().size(), 1u) << "memory-only writes should not log";
}

// Matches the database copy and moved companions alike, so an empty result means nothing at all
// was set aside. The directory must exist, or the iterator throws.
std::vector<std::string> moved_aside_files(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".bad-") != std::string::npos) names.push_back(name);
  }
  return names;
}

// Dies in the middle of making a database the way the store does (in rollback-journal mode),
// after pages reached the file but before the transaction committed.
void kill_during_creation(const fs::path& file) {
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) _exit(2);
    // With room for about one page, SQLite has to write changed pages to the file before the
    // commit. A normal cache could hold them all in memory, and the kill would leave nothing
    // half-made.
    sqlite3_exec(db, "PRAGMA cache_size = 1", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_exec(db, ("PRAGMA application_id = " + std::to_string(SqliteStore::kApplicationId)).c_str(), nullptr,
                 nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE filler (x)", nullptr, nullptr, nullptr);
    // 200 rows of 1000 bytes are about 200 KB, far more than the tiny cache can hold.
    for (int i = 0; i < 200; ++i) {
      sqlite3_exec(db, "INSERT INTO filler VALUES (zeroblob(1000))", nullptr, nullptr, nullptr);
    }
    raise(SIGKILL);
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child status " << status;
  // The journal is what lets the next open roll the file back to its empty state; without it the
  // case would test plain damage.
  ASSERT_TRUE(fs::exists(file.string() + "-journal"));
  // Confirms that the kill really struck after pages had reached the file.
  ASSERT_GT(fs::file_size(file), 0u) << "the cache never spilled into the file";
}

struct EmptySave {
  std::string name;
  void (*make)(const fs::path& save_file);
};

void PrintTo(const EmptySave& save, std::ostream* out) { *out << save.name; }

class EmptySaveTest : public SqliteStoreTest, public ::testing::WithParamInterface<EmptySave> {};

// Neither case ever held a committed row, so there is no progress to preserve and nothing to tell
// the player. A zero-byte file and a creation that rolls back to nothing both count as no save.
TEST_P(EmptySaveTest, IsMadeAnewWithoutANoticeOrACopy) {
  fs::create_directories(save_dir());
  GetParam().make(save_file());
  if (HasFatalFailure()) return;
  {
    auto store = open();
    EXPECT_EQ(store->moved_aside_path(), std::nullopt);
    EXPECT_EQ(store->not_saving_reason(), NotSavingReason::none);
    EXPECT_TRUE(store->is_persistent());
    store->set_int("coins", 3);
  }
  EXPECT_EQ(errors(), std::vector<std::string>{});
  EXPECT_EQ(moved_aside_files(save_dir()), std::vector<std::string>{});
  EXPECT_EQ(open()->get_int("coins"), 3);
}

INSTANTIATE_TEST_SUITE_P(Saves, EmptySaveTest,
                         ::testing::Values(EmptySave{"ZeroBytes", [](const fs::path& f) { test::write_bytes(f, ""); }},
                                           EmptySave{"InterruptedCreation", kill_during_creation}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SqliteStoreTest, ASaveOfANewerVersionIsLeftInPlaceAndNeverWritten) {
  fs::create_directories(save_dir());
  fill_game_save(save_file());
  {
    test::RawDb raw(save_file());
    // One above the version this store writes. The rest of the save is untouched and valid, so
    // only the number can cause the refusal.
    raw.must_exec("PRAGMA user_version = 2");
  }
  const std::string original = test::read_bytes(save_file());
  {
    auto store = open();
    EXPECT_EQ(store->not_saving_reason(), NotSavingReason::newer_version);
    EXPECT_EQ(store->moved_aside_path(), std::nullopt);
    EXPECT_FALSE(store->is_saving());
    // Its layout is not ours to read: the run starts from defaults.
    EXPECT_FALSE(store->has_key("coins"));
    // Kept for this run in memory only; the byte comparison below would expose a write to the
    // file.
    store->set_int("coins", 1);
    EXPECT_EQ(store->get_int("coins"), 1);
  }
  EXPECT_TRUE(test::read_bytes(save_file()) == original) << "the newer save was changed";
  EXPECT_EQ(moved_aside_files(save_dir()), std::vector<std::string>{});
  test::RawDb raw(save_file(), SQLITE_OPEN_READONLY);
  EXPECT_EQ(raw.query_text("SELECT value FROM progress WHERE key = 'coins'"), "500");
}

TEST_F(SqliteStoreTest, AFifoAsTheSaveNeverBlocksTheStartAndIsMovedAside) {
  fs::create_directories(save_dir());
  // Nothing ever opens the other end, so a store that opened the save without looking at its kind
  // first would hang this test.
  ASSERT_EQ(mkfifo(save_file().c_str(), 0644), 0);
  {
    auto store = open();  // opening the FIFO for reading would wait for a writer for ever
    ASSERT_TRUE(store->moved_aside_path().has_value());
    EXPECT_TRUE(fs::is_fifo(*store->moved_aside_path()));
    EXPECT_TRUE(store->is_persistent());
    store->set_int("coins", 4);
  }
  // The fresh save is a real file at the same path, not data sent into the FIFO.
  EXPECT_TRUE(fs::is_regular_file(save_file()));
  EXPECT_EQ(open()->get_int("coins"), 4);
}

// The child writes cash alone, then cash and item as one group, and is killed: between the
// group's two writes, or after the group.
struct KilledGroup {
  const char* name;
  // False kills the child between the two writes, true kills it after commit_or_undo has
  // succeeded.
  bool kill_after_commit;
  // The cash expected after the reopen: 500 from before the group if it was cut short, or 200 if
  // it was kept. A mix such as 200 without the item would mean the player paid for nothing.
  int cash;
  bool item_owned;
};

class KilledGroupTest : public SqliteStoreTest, public ::testing::WithParamInterface<KilledGroup> {};

TEST_P(KilledGroupTest, TheFileHoldsTheWholeGroupOrNoneOfIt) {
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    Log quiet;
    SqliteStore store(save_dir(), quiet);
    if (!store.is_persistent()) _exit(2);
    store.set_int("TotalCash", 500);
    // Puts 500 in the file before the group begins; otherwise the kill could lose it too and the
    // expected value would be uncertain.
    if (!store.flush()) _exit(5);
    StoreGroup purchase(store);
    store.set_int("TotalCash", 200);
    if (!GetParam().kill_after_commit) raise(SIGKILL);
    store.set_int("PlayerLock3", 1);
    // A true result means the group is already kept, so no flush is needed before the kill.
    if (!purchase.commit_or_undo()) _exit(4);
    raise(SIGKILL);
    _exit(3);
  }
  ASSERT_NO_FATAL_FAILURE(expect_killed(child));

  auto store = open();
  EXPECT_EQ(store->get_int("TotalCash"), GetParam().cash);
  EXPECT_EQ(store->has_key("PlayerLock3"), GetParam().item_owned);
  EXPECT_EQ(errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Kills, KilledGroupTest,
                         ::testing::Values(KilledGroup{"BetweenTheWrites", false, 500, false},
                                           KilledGroup{"AfterTheGroup", true, 200, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SqliteStoreTest, ASecondStoreOnTheSameSaveShowsItButNeverWritesIt) {
  auto first = open();
  first->set_int("coins", 10);
  first->flush();  // the other copy reads what is in the file
  {
    auto second = open();
    EXPECT_EQ(second->not_saving_reason(), NotSavingReason::in_use);
    EXPECT_FALSE(second->is_saving());
    EXPECT_EQ(second->moved_aside_path(), std::nullopt);
    EXPECT_EQ(second->get_int("coins"), 10);
    // Changes the second store's own view only, with no effect on the first store or the file.
    second->set_int("coins", 99);
    second->set_int("gems", 1);
    StoreGroup purchase(*second);
    second->set_int("coins", 0);
    // The group cannot be saved, so it reports false and is undone. Coins return to 99, the value
    // just before the group, and not to the 10 in the file.
    EXPECT_FALSE(purchase.commit_or_undo());
    EXPECT_EQ(second->get_int("coins"), 99);
  }
  first->set_int("coins", 11);  // the first store's writes are untouched by the second
  // Releases the save, so the reopen below can own it and report no obstacle to saving.
  first.reset();
  forget_log();
  auto reopened = open();
  EXPECT_EQ(reopened->not_saving_reason(), NotSavingReason::none);
  EXPECT_EQ(reopened->get_int("coins"), 11);
  // Gems was set only in the second store, so its absence shows that none of that store's writes
  // reached the file.
  EXPECT_FALSE(reopened->has_key("gems"));
  EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(SqliteStoreTest, CheckpointsRunOnTheirOwnThread) {
  for (const bool background : {true, false}) {
    SCOPED_TRACE(background ? "background" : "inline");
    // Each round starts without a file, so the size measured below belongs to that round alone.
    fs::remove_all(save_dir());
    auto store = open(SqliteStoreOptions{.max_pages = 0, .vfs = {}, .background_checkpoints = background});
    // A few hundred WAL frames: past the thread's threshold, below SQLite's own 1000.
    // One commit each: writes that meet the writer busy would share one.
    for (int i = 0; i < 100; ++i) {
      store->set_string(numbered("key_", i), std::string(1000, 'a' + i % 26));
      store->flush();
    }
    // Without this wait the size could be read while the background checkpoint is still copying.
    // The store also has to stay open, because closing it would empty the WAL into the file in
    // both rounds and hide the difference.
    store->wait_for_checkpoint();
    // Only a checkpoint moves rows from the WAL into the file itself.
    const auto file_size = fs::file_size(save_file());
    if (background) {
      // The 100 values of 1000 characters add up to about 100 KB, so a file above 64 KiB must have
      // received most of them.
      EXPECT_GT(file_size, 64u * 1024u);
    } else {
      // The commits stay below SQLite's own threshold, so the rows are still in the WAL and the
      // file holds little more than the empty table.
      EXPECT_LT(file_size, 16u * 1024u);
    }
  }
}

}  // namespace
}  // namespace eng

// The file store when the disk misbehaves: I/O errors and a full disk are never taken for damage,
// a failed save is reported once and never reported as done, a passing error is retried, and a
// read-only folder still shows the progress it holds.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/sqlite_store.h"
#include "faulty_vfs.h"
#include "store_test_support.h"
#include "support/small_disk.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

bool mentions(const std::string& line, const std::string& text) { return line.find(text) != std::string::npos; }

// Names only, without subfolders, and sorted because directory_iterator gives no fixed order.
std::vector<std::string> folder_entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Each test gets its own folder, log and fault state. dir_ is declared first and so destroyed
// last, after the faults are cleared. Stores call back into stops_ through this, so they must not
// outlive the fixture.
class SqliteStoreFaultTest : public ::testing::Test {
 protected:
  fs::path save_dir() const { return dir_.path() / "saves"; }
  fs::path save_file() const { return save_dir() / "progress.db"; }
  // With faulty false the store uses the default VFS, so it sees what is really on disk even while
  // faults are armed. The faults_ member has registered the named VFS before any test can call
  // this.
  std::unique_ptr<SqliteStore> open(bool faulty = true) {
    SqliteStoreOptions options;
    if (faulty) options.vfs = test::FaultyVfs::kName;
    auto store = std::make_unique<SqliteStore>(save_dir(), logged_.log, options);
    store->on_saving_stopped([this](const std::string& cause) { stops_.push_back(cause); });
    return store;
  }
  // A save holding coins = 500 and name = "Ada", closed cleanly (no WAL, no -shm left).
  void make_save() {
    auto store = open(false);
    store->set_int("coins", 500);
    store->set_string("name", "Ada");
    // Closing comes before the checks: the -wal and -shm files may exist while the store is open.
    store.reset();
    ASSERT_FALSE(fs::exists(save_file().string() + "-wal"));
    ASSERT_FALSE(fs::exists(save_file().string() + "-shm"));
    // Drops what making the save logged, so later error counts belong to the test alone.
    logged_.capture->clear();
  }

  test::TempDir dir_;
  test::CapturedLog logged_;
  test::FaultyVfs faults_;
  // One entry per call of the saving-stopped callback, holding its cause; the size shows how often
  // the player would be told.
  std::vector<std::string> stops_;
};

TEST_F(SqliteStoreFaultTest, AWriteErrorThatPassesIsRetriedAndNothingIsLost) {
  auto store = open();
  store->set_int("coins", 1);
  // Just one WAL write fails, so a retry finds the count at 0 and goes through.
  faults_.fail_writes(test::FaultTarget::wal, SQLITE_IOERR_WRITE, 1);
  store->set_int("coins", 2);
  EXPECT_TRUE(store->flush());
  // Shows that the fault was really met; without this the test would also pass if no write had
  // reached the WAL.
  EXPECT_EQ(faults_.failed_writes(), 1);
  EXPECT_TRUE(store->is_saving());
  EXPECT_EQ(logged_.errors(), std::vector<std::string>{});
  EXPECT_EQ(stops_, std::vector<std::string>{});
  store.reset();
  EXPECT_EQ(open(false)->get_int("coins"), 2);
}

// logged is the text expected in the first error line for result_code.
struct LastingFault {
  const char* name;
  int result_code;
  const char* logged;
};

class LastingWriteFaultTest : public SqliteStoreFaultTest, public ::testing::WithParamInterface<LastingFault> {};

TEST_P(LastingWriteFaultTest, StopsSavingOnceUndoesSpendingAndCatchesUpWhenWritesWorkAgain) {
  auto store = open();
  store->set_int("coins", 500);
  // No count is given, so WAL writes fail until faults_.clear().
  faults_.fail_writes(test::FaultTarget::wal, GetParam().result_code);

  store->set_int("wave_cash", 40);  // earned: kept for the run
  EXPECT_FALSE(store->flush());
  EXPECT_FALSE(store->is_saving());
  {
    StoreGroup purchase(*store);
    store->set_int("coins", 100);
    store->set_int("PlayerLock2", 1);
    EXPECT_FALSE(purchase.commit_or_undo());
  }
  // The undo puts back the values from before the group: coins goes from 100 to 500 and
  // PlayerLock2 is absent again. wave_cash was set outside the group, so its 40 stays.
  EXPECT_EQ(store->get_int("coins"), 500);
  EXPECT_FALSE(store->has_key("PlayerLock2"));
  EXPECT_EQ(store->get_int("wave_cash"), 40);
  ASSERT_EQ(stops_.size(), 1u) << "the player is told once, not at every write";
  const auto logged = logged_.errors();
  ASSERT_FALSE(logged.empty());
  EXPECT_TRUE(mentions(logged[0], "\"wave_cash\"")) << logged[0];
  EXPECT_TRUE(mentions(logged[0], GetParam().logged)) << logged[0];

  faults_.clear();
  // The first write after the fault is gone also takes along the unsaved wave_cash, as the
  // reopened store shows.
  store->set_int("level", 3);
  EXPECT_TRUE(store->is_saving());
  store.reset();
  auto reopened = open(false);
  EXPECT_EQ(reopened->get_int("coins"), 500);
  EXPECT_EQ(reopened->get_int("wave_cash"), 40);
  EXPECT_EQ(reopened->get_int("level"), 3);
  EXPECT_FALSE(reopened->has_key("PlayerLock2"));
}

INSTANTIATE_TEST_SUITE_P(Faults, LastingWriteFaultTest,
                         ::testing::Values(LastingFault{"DiskFull", SQLITE_FULL, "database or disk is full"},
                                           LastingFault{"IoError", SQLITE_IOERR_WRITE, "disk I/O error"}),
                         [](const auto& info) { return info.param.name; });

// The writer thread meets the failure; the main thread hears of it at its once-a-frame poll,
// once, and never from the writer thread itself.
TEST_F(SqliteStoreFaultTest, AFailureOfTheWriterThreadIsHeardOnceAtThePoll) {
  auto store = open();
  store->set_int("coins", 500);
  // Gets coins onto the disk before the fault is armed, so the commit that fails is the one with
  // wave_cash.
  ASSERT_TRUE(store->flush());
  faults_.fail_writes(test::FaultTarget::wal, SQLITE_FULL);
  store->set_int("wave_cash", 40);
  EXPECT_EQ(stops_, std::vector<std::string>{}) << "heard before any poll";
  // Polls up to 2000 times with a 1 ms pause, so a slow writer thread has about two seconds or
  // more to fail, while a quick one ends the loop early.
  for (int i = 0; i < 2000 && stops_.empty(); ++i) {
    store->poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(stops_.size(), 1u);
  EXPECT_TRUE(mentions(stops_[0], "full")) << stops_[0];
  EXPECT_FALSE(store->is_saving());
  // Neither another poll nor a flush of the same unsaved value may report the failure again.
  store->poll();
  store->flush();
  EXPECT_EQ(stops_.size(), 1u);
  const auto logged = logged_.errors();
  ASSERT_EQ(logged.size(), 1u) << testing::PrintToString(logged);
  EXPECT_TRUE(mentions(logged[0], "\"wave_cash\" (int)")) << logged[0];
  EXPECT_EQ(store->get_int("wave_cash"), 40);

  faults_.clear();
  store->set_int("level", 3);  // committed here, with the value the writer could not save
  EXPECT_TRUE(store->is_saving());
  store.reset();
  auto reopened = open(false);
  EXPECT_EQ(reopened->get_int("wave_cash"), 40);
  EXPECT_EQ(reopened->get_int("level"), 3);
}

// A kill at each write of a group's commit to the WAL in turn, until the commit outruns the kill.
TEST_F(SqliteStoreFaultTest, AKillAtAnyWalWriteOfAGroupKeepsAllOfItOrNone) {
  int kills = 0;
  for (int nth = 1; nth < 50; ++nth) {
    // Each round starts from an empty folder, so the outcome depends on this round's kill alone.
    fs::remove_all(save_dir());
    // The child does the writing because SIGKILL ends the whole process. Stores opened by the
    // parent are local to a round and closed by now, so no writer thread of theirs is running at
    // the fork.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      Log quiet;
      SqliteStoreOptions options;
      options.vfs = test::FaultyVfs::kName;
      options.background_checkpoints = false;  // only the group's own writes hit the WAL
      SqliteStore store(save_dir(), quiet, options);
      store.set_int("TotalCash", 500);
      if (!store.flush()) _exit(5);  // the writer thread's own commit is not the one killed
      // Arms the child's own copy of the fault state; the parent's faults_ stays clear.
      faults_.kill_at_write(test::FaultTarget::wal, nth);
      StoreGroup purchase(store);
      store.set_int("TotalCash", 200);
      store.set_int("PlayerLock3", 1);
      store.set_string("note", std::string(6000, 'n'));  // spans pages: several WAL writes
      // _exit skips destructors, so no orderly close tidies up after the commit, and the child
      // does not run the test framework's shutdown. Exit code 4 means the group was not saved, 5
      // that the setup was not.
      _exit(purchase.commit_or_undo() ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    auto store = open(false);
    // A mix, such as TotalCash at 200 with no note, makes both whole and none false and fails the
    // test.
    const bool whole = store->get_int("TotalCash") == 200 && store->has_key("PlayerLock3") && store->has_key("note");
    const bool none = store->get_int("TotalCash") == 500 && !store->has_key("PlayerLock3") && !store->has_key("note");
    EXPECT_TRUE(whole || none) << "killed at WAL write " << nth;
    // A normal exit means the commit needed fewer than nth WAL writes, so each of its writes has
    // had its kill and the loop can end.
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
      EXPECT_TRUE(whole);
      break;
    }
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    ++kills;
  }
  // With too few kills the test would prove little, since the commit would hardly have been cut
  // off in the middle.
  EXPECT_GE(kills, 3) << "the group's commit took fewer WAL writes than expected";
}

// At start-up, errors of the disk rather than of the file: the save stays where it is.
struct StartUpFault {
  // progress_shown tells whether the stored coins can still be read under the fault. arm is a
  // plain function pointer, so the lambdas given for it cannot capture.
  const char* name;
  void (*arm)(test::FaultyVfs& faults);
  bool progress_shown;
  NotSavingReason reason;
};

class StartUpFaultTest : public SqliteStoreFaultTest, public ::testing::WithParamInterface<StartUpFault> {};

TEST_P(StartUpFaultTest, KeepsTheSaveInPlaceAndRunsWithoutSaving) {
  make_save();
  // A failed ASSERT inside make_save leaves only make_save, so the test has to stop itself.
  if (HasFatalFailure()) return;
  const std::string original = test::read_bytes(save_file());
  GetParam().arm(faults_);
  {
    // The store is closed at the end of this block, so the byte comparison below covers its
    // shutdown as well.
    auto store = open();
    EXPECT_EQ(store->moved_aside_path(), std::nullopt);
    EXPECT_EQ(store->not_saving_reason(), GetParam().reason);
    EXPECT_FALSE(store->is_saving());
    // The default of -1 tells progress that could not be read from the stored 500.
    EXPECT_EQ(store->get_int("coins", -1), GetParam().progress_shown ? 500 : -1);
    store->set_int("coins", 7);
    EXPECT_EQ(store->get_int("coins"), 7);
  }
  EXPECT_TRUE(test::read_bytes(save_file()) == original) << "the save was changed";
  for (const auto& name : folder_entries(save_dir())) EXPECT_EQ(name.find(".bad-"), std::string::npos) << name;
  faults_.clear();
  // Expects 500 and not 7: the value set while saving was off lived only in memory.
  EXPECT_EQ(open(false)->get_int("coins"), 500);
}

// make_save leaves no WAL, so the save is wholly in the database file. Failing its reads hides the
// progress, while failing only the shared memory still lets it be shown.
INSTANTIATE_TEST_SUITE_P(Faults, StartUpFaultTest,
                         ::testing::Values(
                             // No "-shm" can be made or mapped (a full disk after a clean quit): the file itself reads.
                             StartUpFault{"NoSharedMemory",
                                          [](test::FaultyVfs& f) { f.fail_shared_memory(SQLITE_IOERR_SHMSIZE); }, true,
                                          NotSavingReason::unwritable},
                             StartUpFault{"ReadError", [](test::FaultyVfs& f) { f.fail_reads(SQLITE_IOERR_READ); },
                                          false, NotSavingReason::unreadable},
                             StartUpFault{"OutOfMemory", [](test::FaultyVfs& f) { f.fail_reads(SQLITE_NOMEM); }, false,
                                          NotSavingReason::unreadable}),
                         [](const auto& info) { return info.param.name; });

// The same on a real disk that is full or read-only.
class SmallDiskTest : public SqliteStoreFaultTest {
 protected:
  // The small disk sits at save_dir(), so the inherited helpers use it unchanged. A skip here also
  // keeps the test body from running.
  void SetUp() override {
    disk_ = std::make_unique<test::SmallDisk>(save_dir(), 256);
    if (!disk_->mounted()) GTEST_SKIP() << "cannot mount a small file system here: " << disk_->problem();
  }
  // Belongs to the derived class, so it is destroyed before dir_, the folder that contains it.
  std::unique_ptr<test::SmallDisk> disk_;
};

TEST_F(SmallDiskTest, AFullDiskAtStartUpKeepsAndShowsTheSave) {
  make_save();
  if (HasFatalFailure()) return;
  const std::string original = test::read_bytes(save_file());
  disk_->fill();
  {
    auto store = open(false);
    EXPECT_EQ(store->moved_aside_path(), std::nullopt);
    EXPECT_EQ(store->get_int("coins"), 500);
    EXPECT_EQ(store->get_string("name"), "Ada");
    EXPECT_FALSE(store->is_saving());
    EXPECT_NE(store->not_saving_reason(), NotSavingReason::none);
  }
  EXPECT_TRUE(test::read_bytes(save_file()) == original);
  for (const auto& name : folder_entries(save_dir())) EXPECT_EQ(name.find(".bad-"), std::string::npos) << name;
  // The first store is closed by now, so the open that follows is a fresh start with room on the
  // disk.
  disk_->make_room();
  auto store = open(false);
  EXPECT_TRUE(store->is_saving());
  EXPECT_EQ(store->get_int("coins"), 500);
}

TEST_F(SmallDiskTest, AFullDiskDuringTheRunStopsSavingAndSaysSo) {
  auto store = open(false);
  store->set_int("coins", 500);
  disk_->fill();
  // Text big enough to need new pages in the WAL, which no longer fit.
  for (int i = 0; i < 20 && store->is_saving(); ++i)
    store->set_string(test::numbered("note_", i), std::string(8000, 'n'));
  // The failure may come on the writer thread, so the flush comes before the checks of is_saving
  // and stops_.
  EXPECT_FALSE(store->flush());
  ASSERT_FALSE(store->is_saving());
  ASSERT_EQ(stops_.size(), 1u);
  // The callback gets wording meant for the player, unlike SQLite's own text "database or disk is
  // full" that the log tests look for.
  EXPECT_EQ(stops_[0], "the disk is full");
  StoreGroup purchase(*store);
  store->set_int("coins", 0);
  EXPECT_FALSE(purchase.commit_or_undo());
  // The group's 0 is undone, so the purchase costs nothing when it cannot be saved.
  EXPECT_EQ(store->get_int("coins"), 500);
}

TEST_F(SmallDiskTest, AReadOnlyFolderShowsTheProgressAndNamesTheCause) {
  make_save();
  if (HasFatalFailure()) return;
  // The save is made while the disk is still writable, and only then is the disk remounted.
  if (!disk_->make_read_only()) GTEST_SKIP() << "cannot remount read-only here";
  auto store = open(false);
  EXPECT_EQ(store->moved_aside_path(), std::nullopt);
  EXPECT_EQ(store->get_int("coins"), 500);
  EXPECT_EQ(store->not_saving_reason(), NotSavingReason::unwritable);
  EXPECT_TRUE(mentions(store->not_saving_cause(), "read-only")) << store->not_saving_cause();
  const auto logged = logged_.errors();
  // One error line for the whole start-up, and it must not describe the file as damaged.
  ASSERT_EQ(logged.size(), 1u) << testing::PrintToString(logged);
  EXPECT_FALSE(mentions(logged[0], "not a database")) << logged[0];
}

}  // namespace
}  // namespace eng

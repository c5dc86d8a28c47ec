// What the player sees about the save through the real executable: a second copy on the same
// save, a save of a newer version, an empty save, a FIFO in its place, a full disk and a
// read-only folder.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "process.h"
#include "support/console_output.h"
#include "support/scratch_folder.h"
#include "support/small_disk.h"

namespace {

namespace fs = std::filesystem;

using testing_support::has_line;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Counts the files whose name marks them as a save that was set aside. Zero means that the game
// left the save in its place.
int bad_copies(const fs::path& dir) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    count += entry.path().filename().string().find(".bad-") != std::string::npos ? 1 : 0;
  }
  return count;
}

// Each test has its own save folder, and all the runs within a test share it, so what one run
// stores the next one finds.
class SaveConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(save_dir()); }
  // The disk is mounted on a folder inside scratch_, so it is let go while that folder still
  // exists.
  void TearDown() override { disk_.reset(); }
  fs::path save_dir() const { return dir_ / "save"; }
  fs::path save_file() const { return save_dir() / "progress.db"; }
  std::vector<std::string> args() const { return {"--headless", "--console", "--save-dir", save_dir().string()}; }
  testing_support::ProcessResult run(const std::string& commands) {
    return testing_support::run_korvalent(args(), commands);
  }
  // Mounts a small file system on the save folder; false (and the test skips) where not allowed.
  bool small_disk() {
    // Mounting hides whatever the folder held before, so tests call this ahead of their first run.
    disk_ = std::make_unique<eng::test::SmallDisk>(save_dir(), 512);
    return disk_->mounted();
  }

  testing_support::ScratchFolder scratch_{"save"};
  const fs::path& dir_ = scratch_.path();
  std::unique_ptr<eng::test::SmallDisk> disk_;
};

TEST_F(SaveConsoleTest, ASecondCopyOnTheSameSaveSaysSoAndNeverOverwritesTheFirst) {
  testing_support::LiveProcess first(args());
  first.send("set TotalCash 4321");
  // The answer shows that the first copy is up and has handled the change before the second copy
  // starts.
  ASSERT_TRUE(first.wait_for_line("TotalCash = 4321", 30.0));

  const auto second = run("frames 3\ntext NoticeText\nget TotalCash\nset TotalCash 5\n");
  EXPECT_TRUE(
      contains(second.out, "NoticeText: \"Korvalent is already running with this save. This copy will not save"))
      << second.out;
  EXPECT_TRUE(has_line(second.out, "TotalCash = 4321")) << second.out;
  EXPECT_TRUE(has_line(second.out, "error: TotalCash = 5 (not saved)")) << second.out;

  // The first copy must still be able to save after the second one was turned away.
  first.send("set TotalCash 4322");
  ASSERT_TRUE(first.wait_for_line("TotalCash = 4322", 30.0));
  first.send("quit");
  // Waits for the game to end: no such line comes, so the call returns when the output closes
  // after quit, or after 3 seconds at the latest. The next run then finds the save free.
  first.wait_for_line("never printed", 3.0);
  const auto later = run("get TotalCash\n");
  EXPECT_TRUE(has_line(later.out, "TotalCash = 4322")) << later.out;
}

TEST_F(SaveConsoleTest, ASaveOfANewerVersionIsLeftAloneAndThePlayerIsToldToUpdate) {
  // This run creates a real save, which is then marked as newer by raising the version number
  // SQLite keeps in the file. The connection is closed before the game starts again.
  run("set TotalCash 777\n");
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(save_file().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 2", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  const auto result = run("frames 3\ntext NoticeText\nset TotalCash 1\n");
  EXPECT_TRUE(contains(result.out, "NoticeText: \"Your progress was saved by a newer version of Korvalent. Update the"))
      << result.out;
  EXPECT_TRUE(has_line(result.out, "error: TotalCash = 1 (not saved)")) << result.out;
  EXPECT_EQ(bad_copies(save_dir()), 0);
  sqlite3* db = nullptr;
  // Opened read-only so that the check cannot change the file. Finding 777 shows that the refused
  // 1 never reached it.
  ASSERT_EQ(sqlite3_open_v2(save_file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM progress WHERE key = 'TotalCash'", -1, &statement, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(statement, 0), 777);
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

TEST_F(SaveConsoleTest, AnEmptySaveLeftByAKilledFirstLaunchStartsAFreshGameWithoutANotice) {
  // Leaves a file of zero bytes. The game has to take it for a new save: 500 is the starting cash,
  // and the missing label means that no notice was shown.
  std::ofstream(save_file()).close();
  const auto result = run("frames 3\ntext NoticeText\nget TotalCash\n");
  EXPECT_TRUE(has_line(result.out, "error: no active label named 'NoticeText'")) << result.out;
  EXPECT_TRUE(has_line(result.out, "TotalCash = 500")) << result.out;
  EXPECT_EQ(bad_copies(save_dir()), 0);
}

TEST_F(SaveConsoleTest, AFifoInPlaceOfTheSaveDoesNotStopTheGameFromStarting) {
  // A plain open of a FIFO for reading blocks until somebody writes to it, and run() has no time
  // limit, so a game that did this would hang the test.
  ASSERT_EQ(::mkfifo(save_file().c_str(), 0644), 0);
  const auto result = run("frames 3\ntext NoticeText\nset TotalCash 12\n");
  EXPECT_TRUE(contains(result.out, "NoticeText: \"Your saved progress could not be read. It was kept as"))
      << result.out;
  EXPECT_TRUE(has_line(result.out, "TotalCash = 12")) << result.out;
  // The game has put an ordinary save file where the FIFO was.
  EXPECT_TRUE(fs::is_regular_file(save_file()));
}

TEST_F(SaveConsoleTest, AFullDiskAtStartUpShowsTheProgressAndSaysItCannotBeSaved) {
  if (!small_disk()) GTEST_SKIP() << "cannot mount a small file system here";
  // The cash is stored while there is still room, so the later start has something to show. After
  // make_room the same value must still be there, as the failed start may not damage it.
  run("set TotalCash 2468\n");
  disk_->fill();
  const auto result = run("frames 3\ntext NoticeText\nget TotalCash\n");
  EXPECT_TRUE(contains(result.out, "NoticeText: \"Progress cannot be saved now: the disk is full.")) << result.out;
  EXPECT_TRUE(has_line(result.out, "TotalCash = 2468")) << result.out;
  EXPECT_EQ(bad_copies(save_dir()), 0);
  disk_->make_room();
  EXPECT_TRUE(has_line(run("get TotalCash\n").out, "TotalCash = 2468"));
}

TEST_F(SaveConsoleTest, ADiskThatFillsDuringPlayStopsSavingAndAPurchaseTakesNothing) {
  if (!small_disk()) GTEST_SKIP() << "cannot mount a small file system here";
  testing_support::LiveProcess game(args());
  game.send("set TotalCash 9000");
  ASSERT_TRUE(game.wait_for_line("TotalCash = 9000", 30.0));
  game.send("open Menus/MedikitPanel");
  game.send("frames 2");
  // The game runs alongside the test, so the disk may be filled only after the panel is up and the
  // 9000 has been stored.
  ASSERT_TRUE(game.wait_for_line("ran 2 frames", 30.0));
  disk_->fill();
  // Big enough to need pages that no longer fit.
  game.send("set Note \"" + std::string(20000, 'n') + "\"");
  // The large note before this uses up the last room and makes saving fail. The purchase is then
  // answered with a message, and the cash must still be 9000. The answers to the commands in
  // between are skipped by the wait.
  game.send("press BuyMedikits1500");
  game.send("text Message");
  EXPECT_TRUE(game.wait_for_line("Message: \"Saving Has Stopped\"", 30.0));
  game.send("get TotalCash");
  EXPECT_TRUE(game.wait_for_line("TotalCash = 9000", 30.0));
  game.send("text NoticeText");
  EXPECT_TRUE(game.wait_for_line(
      "NoticeText: \"Saving has stopped: the disk is full. Progress from now on will be lost when the game closes.\"",
      30.0));
}

TEST_F(SaveConsoleTest, AReadOnlySaveFolderShowsTheProgressAndNamesTheCause) {
  if (!small_disk()) GTEST_SKIP() << "cannot mount a small file system here";
  // Has to come before the remount, after which nothing can be stored.
  run("set TotalCash 1357\n");
  if (!disk_->make_read_only()) GTEST_SKIP() << "cannot remount read-only here";
  const auto result = run("frames 3\ntext NoticeText\nget TotalCash\n");
  EXPECT_TRUE(contains(result.out,
                       "NoticeText: \"Progress cannot be saved now: the save folder is on a read-only file system."))
      << result.out;
  EXPECT_TRUE(has_line(result.out, "TotalCash = 1357")) << result.out;
  // The notice must name the read-only folder, and the output must not blame the file with
  // SQLite's "not a database" text.
  EXPECT_FALSE(contains(result.out, "not a database")) << result.out;
}

}  // namespace

/*
 * Runs the game as a separate process and judges it from outside, by its replies, its error stream
 * and its exit code. Commands go in as input text or as a script file. Each test has a scratch
 * folder of its own, and every launch through the fixture's argument helper saves under it, so a
 * second launch in one test finds what the first one stored. Several tests put a script, a save, a
 * log link or a changed copy of the game data there before the start. Exit code 1 stands for a
 * script with errors and 2 for data the game refuses.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <unistd.h>

#include "content/data/game_config.h"
#include "process.h"
#include "support/console_output.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::LiveProcess;
using testing_support::run_korvalent;

class ConsoleTest : public ::testing::Test {
 protected:
  // The common arguments, with the save folder inside the scratch folder; the caller adds
  // --console or --script and anything else.
  std::vector<std::string> headless(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--headless", "--save-dir", (dir_ / "save").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }

  static bool has_line(const std::string& text, const std::string& line) {
    return testing_support::has_line(text, line);
  }

  // Must stay above dir_, which is initialised from it and refers to its path.
  testing_support::ScratchFolder scratch_{"console"};
  const fs::path& dir_ = scratch_.path();
};

TEST_F(ConsoleTest, AFreshStartShowsTheFrontEndWithMusicAndTime) {
  // The choices are set before the scene is loaded and read again after the Loading panel has run,
  // which shows that they survive both scene changes.
  auto result = run_korvalent(headless({"--console"}),
                              "frames 5\nstate\nsound mainmenu\ntimescale\npanels\n"
                              "let sceneToLoad 2\nlet selectedLevel 3\nlet currentWeapon 4\n"
                              "load Gameplay\nframes 2\nopen Menus/Loading\nframes 2\nstate\npanels\n");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::string& out = result.out;
  EXPECT_TRUE(has_line(out, "sceneToLoad = 0")) << out;
  EXPECT_TRUE(has_line(out, "mainmenu: playing, volume 1, global volume 1")) << out;
  EXPECT_TRUE(has_line(out, "timescale = 1")) << out;
  EXPECT_TRUE(has_line(out, "MainMenu(Clone) [MainMenu]")) << out;
  EXPECT_TRUE(has_line(out, "DailyRewardsLandscapeCustom(Clone) []")) << out;
  EXPECT_TRUE(has_line(out, "opened Loading(Clone)")) << out;
  // After the reload through the Loading panel the choices are still there.
  const auto after = out.substr(out.find("opened Loading(Clone)"));
  // State is printed twice, so only the part after the panel opened is searched; the first print
  // still had sceneToLoad = 0.
  EXPECT_TRUE(has_line(after, "sceneToLoad = 2")) << after;
  EXPECT_TRUE(has_line(after, "selectedLevel = 3")) << after;
  EXPECT_TRUE(has_line(after, "currentWeapon = 4")) << after;
  // The panel that started the change must itself be gone from the second list.
  EXPECT_FALSE(has_line(after, "Loading(Clone) []")) << after;
}

TEST_F(ConsoleTest, StoreCommandsReadWriteAndTellTypesApart) {
  // The spelling decides the type: 500 is an integer, 0.25 a float and quoted words are text.
  // 1.2.3 is none of these and gets the usage line.
  auto result = run_korvalent(headless({"--console"}),
                              "get TotalCash\nset TotalCash 500\nget TotalCash\nset ratio 0.25\nget ratio\n"
                              "set name \"two words\"\nget name\nhas name\nhas nothing\nset bad 1.2.3\n");
  // Read before the script runs any frames. After two frames a fresh save already holds 500, as
  // the garbage save test shows.
  EXPECT_TRUE(has_line(result.out, "TotalCash absent"));
  EXPECT_TRUE(has_line(result.out, "TotalCash = 500"));
  EXPECT_TRUE(has_line(result.out, "ratio = 0.25"));
  EXPECT_TRUE(has_line(result.out, "name = \"two words\""));
  EXPECT_TRUE(has_line(result.out, "name present"));
  EXPECT_TRUE(has_line(result.out, "nothing absent"));
  EXPECT_TRUE(has_line(result.out, "error: usage: set KEY VALUE (an integer, a float with a '.', or \"quoted text\")"));
  // Values outlive the process.
  auto again = run_korvalent(headless({"--console"}), "get TotalCash\nget name\n");
  EXPECT_TRUE(has_line(again.out, "TotalCash = 500")) << again.out;
  EXPECT_TRUE(has_line(again.out, "name = \"two words\""));
}

TEST_F(ConsoleTest, ErrorsAreOneLineAndTheScriptGoesOnThenFails) {
  // The line after quit must never run: a "ran 1 frames" reply would break the exact comparison
  // below.
  std::ofstream(dir_ / "script.txt") << "frames 2\nbogus\npress NoSuchButton\ncall Nobody.Nothing\n"
                                        "call AudioManager.SetMasterVolume loud\ntext Nowhere\nframes x\n"
                                        "call AudioManager.SetMasterVolume 0.5\nquit\nframes 1\n";
  auto result = run_korvalent(headless({"--script", (dir_ / "script.txt").string()}), "");
  // The good commands after the errors still ran, yet one failed line is enough to make the whole
  // script fail.
  EXPECT_EQ(result.exit_code, 1);
  const std::vector<std::string> expected = {
      "ran 2 frames",
      "error: unknown command 'bogus' (try help)",
      "error: no active button named or labelled 'NoSuchButton'",
      "error: no active Nobody",
      "error: AudioManager.SetMasterVolume takes float, not 'loud'",
      "error: no active label named 'Nowhere'",
      "error: usage: frames N",
      "called AudioManager.SetMasterVolume 0.5",
      "quitting",
  };
  std::string joined;
  for (const auto& line : expected) joined += line + "\n";
  // The whole output is compared, so an extra line fails the test as surely as a lost one.
  EXPECT_EQ(result.out, joined);
  // The game logs this itself, which shows the call after all those errors really reached it.
  EXPECT_TRUE(has_line(result.err, "[error] Volume   0.5")) << result.err;
}

TEST_F(ConsoleTest, AScriptWithoutErrorsExitsZeroAndClockShifts) {
  std::ofstream(dir_ / "ok.txt") << "clock +1h30m\nclock -5m\ntimescale\n";
  auto result = run_korvalent(headless({"--script", (dir_ / "ok.txt").string()}), "");
  EXPECT_EQ(result.exit_code, 0) << result.out;
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test.
  EXPECT_EQ(result.out.rfind("clock = ", 0), 0u) << result.out;
}

TEST_F(ConsoleTest, AClockShiftBeyondAHundredYearsIsRefusedAndShiftsStayInRange) {
  // Twenty digits once overflowed while the shift was read; thousands of years overflowed the
  // clock's nanoseconds.
  auto result = run_korvalent(headless({"--console"}),
                              "clock +1h35555555555555555555550m\nclock +40000d\nclock +9999999d\n"
                              "clock +36000d\nclock +36000d\nclock +36000d\nclock -10d\n");
  // Refused commands typed at the console do not change the exit code, unlike those in a script.
  EXPECT_EQ(result.exit_code, 0);
  std::vector<std::string> lines;
  std::istringstream in(result.out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // One reply for each of the seven commands, so the indexes below match the order of the script.
  ASSERT_EQ(lines.size(), 7u) << result.out;
  // 40000 days is about 109.5 years, just past the limit, while the 36000 days used next is about
  // 98.6 and is accepted.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(lines[i], "error: usage: clock +1h30m | -5m");
  // Shifts of almost a hundred years each stop at a hundred years from the machine's time; going
  // back ten days from there is exact.
  EXPECT_NE(lines[3].substr(0, 21), lines[4].substr(0, 21)) << result.out;
  // The third shift adds nothing, as the second already reached the limit. Only the first 21
  // characters are compared, so the seconds that pass between two commands do not matter.
  EXPECT_EQ(lines[4].substr(0, 21), lines[5].substr(0, 21)) << result.out;  // the same day
  EXPECT_NE(lines[5], lines[6]);
  EXPECT_EQ(lines[6].rfind("clock = 2", 0), 0u) << lines[6];
}

TEST_F(ConsoleTest, ALogFileThatIsASymbolicLinkIsNotFollowed) {
  fs::create_directories(dir_ / "save");
  const fs::path target = dir_ / "elsewhere.txt";
  std::ofstream(target) << "precious\n";
  // The link has to be in place before the start, when the game opens its log.
  fs::create_symlink(target, dir_ / "save" / "korvalent.log");
  auto result = run_korvalent(headless({"--console"}), "call AudioManager.SetMasterVolume 0.5\n");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_TRUE(has_line(result.err, "[error] the log file " + (dir_ / "save" / "korvalent.log").string() +
                                       " cannot be written (it is a symbolic link): logging to standard error only"))
      << result.err;
  // Logging goes on in the error stream although the file was refused.
  EXPECT_TRUE(has_line(result.err, "[error] Volume   0.5")) << result.err;
  std::ifstream in(target);
  // The file behind the link was neither added to nor emptied.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious\n");
}

TEST_F(ConsoleTest, AScriptWithCrLfLineEndsReadsEveryValue) {
  // Binary mode writes the line ends exactly as given on every platform. A carriage return left on
  // a line would turn 500 into something that is not an integer.
  std::ofstream(dir_ / "crlf.txt", std::ios::binary)
      << "set TotalCash 500\r\nset ratio 0.25\r\nset name \"two words\"\r\nframes 2\r\nget TotalCash\r\n"
         "get ratio\r\nget name\r\n\r\n# a comment\r\n";
  auto result = run_korvalent(headless({"--script", (dir_ / "crlf.txt").string()}), "");
  // The script ends with an empty line and a comment, and neither may count as an error.
  EXPECT_EQ(result.exit_code, 0) << result.out;
  EXPECT_EQ(result.out.find('\r'), std::string::npos);
  EXPECT_TRUE(has_line(result.out, "ran 2 frames")) << result.out;
  EXPECT_TRUE(has_line(result.out, "TotalCash = 500")) << result.out;
  EXPECT_TRUE(has_line(result.out, "ratio = 0.25")) << result.out;
  EXPECT_TRUE(has_line(result.out, "name = \"two words\"")) << result.out;
}

TEST_F(ConsoleTest, AValueSetSurvivesAKillRightAfterTheWrite) {
  {
    // The inner block ends this process object before the second launch opens the same save.
    LiveProcess game(headless({"--console"}));
    game.send("set Killed 77");
    // The kill waits for the reply, since only a confirmed write is promised to last. Killing
    // sooner would test a race.
    ASSERT_TRUE(game.wait_for_line("Killed = 77", 20.0));
    game.kill_hard();
  }
  auto result = run_korvalent(headless({"--console"}), "get Killed\n");
  EXPECT_TRUE(has_line(result.out, "Killed = 77")) << result.out;
}

TEST_F(ConsoleTest, AGarbageSaveIsMovedAsideAndTheGameStartsFromDefaults) {
  fs::create_directories(dir_ / "save");
  const std::string garbage = "this is not a save file at all, just text";
  std::ofstream(dir_ / "save" / "progress.db") << garbage;
  auto result = run_korvalent(headless({"--console"}), "has UnlockedLevels\nframes 2\nget TotalCash\n");
  ASSERT_EQ(result.exit_code, 0);
  EXPECT_TRUE(has_line(result.out, "UnlockedLevels absent"));
  EXPECT_TRUE(has_line(result.out, "TotalCash = 500")) << result.out;  // the first-run grant of a fresh save
  EXPECT_NE(result.err.find("[error] "), std::string::npos);
  int moved = 0;
  for (const auto& entry : fs::directory_iterator(dir_ / "save")) {
    const std::string name = entry.path().filename().string();
    // Only the start of the name is fixed, so the file is found by its prefix.
    if (name.rfind("progress.db.bad-", 0) != 0) continue;
    ++moved;
    std::ifstream in(entry.path());
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    // The damaged save is kept unchanged, and the log must name the file it went to.
    EXPECT_EQ(kept, garbage);
    EXPECT_NE(result.err.find(name), std::string::npos) << result.err;
  }
  EXPECT_EQ(moved, 1);
}

TEST_F(ConsoleTest, ABadDataFileStopsTheGameWithOneLineNamingFileAndField) {
  const fs::path assets = dir_ / "assets";
  // A full copy of the real data, so the one file replaced below is the only thing wrong.
  fs::copy(content::default_assets_dir(), assets, fs::copy_options::recursive);
  std::ofstream(assets / "sounds.json")
      << R"({ "sounds": [ { "name": "buttonclick", "clip": "sounds/buttonclick.wav", "volume": 2, "loop": false } ] })";
  auto result = run_korvalent(headless({"--console", "--assets", assets.string()}), "state\n");
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_TRUE(has_line(
      result.err, "[error] assets/sounds.json: field \"sounds[0].volume\": expected a number from 0 to 1, found 2"))
      << result.err;
  // No reply to the state command: the game stopped before it ran any.
  EXPECT_EQ(result.out, "");
}

TEST_F(ConsoleTest, AnUnreadableNumberOrADeepValueStopsTheGameWithOneLine) {
  const auto repeated = [](const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
  };
  const fs::path assets = dir_ / "assets";
  fs::copy(content::default_assets_dir(), assets, fs::copy_options::recursive);
  struct Case {
    std::string file;
    std::string text;
    std::string line;
  };
  // The first number is beyond the range of a double. In the second, the outer object is level 1
  // and the networks list level 2, so 63 steps further in is level 65, the first one refused.
  const Case cases[] = {
      {"config.json", R"({ "loading_screen": { "min_seconds": 1e999, "tips": ["a"] } })",
       "[error] assets/config.json: field \"loading_screen.min_seconds\": has a number too large to read"},
      {"ads.json", "{ \"networks\": " + std::string(5000, '[') + std::string(5000, ']') + " }",
       "[error] assets/ads.json: field \"networks" + repeated("[0]", 63) + "\": is nested more than 64 levels deep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    fs::copy_file(content::default_assets_dir() / c.file, assets / c.file, fs::copy_options::overwrite_existing);
    std::ofstream(assets / c.file, std::ios::trunc) << c.text;
    auto result = run_korvalent(headless({"--console", "--assets", assets.string()}), "state\n");
    EXPECT_EQ(result.exit_code, 2);
    // Compared whole, so the error is the only line logged, even for 5000 nested brackets.
    EXPECT_EQ(result.err, c.line + "\n");
    EXPECT_EQ(result.out, "");
    // Puts the good file back, or the next case would start with two bad files.
    fs::copy_file(content::default_assets_dir() / c.file, assets / c.file, fs::copy_options::overwrite_existing);
  }
}

TEST_F(ConsoleTest, ABadHostageCopyStopsTheGameAtStartNamingTheFileItCameFrom) {
  // Named differently from the other tests' folder to show that the error takes its path from the
  // folder given.
  const fs::path assets = dir_ / "mydata";
  fs::copy(content::default_assets_dir(), assets, fs::copy_options::recursive);
  std::ifstream in(assets / "levels" / "level14.json");
  std::string level((std::istreambuf_iterator<char>(in)), {});
  in.close();
  const auto at = level.find("\"template\": \"Girl\"");
  // Stops here if the level data no longer has this text; replacing at a position that was not
  // found would throw.
  ASSERT_NE(at, std::string::npos);
  // 18 is the length of the text replaced, quotes included: 10 for the key, 2 for the colon and
  // space, 6 for the value.
  level.replace(at, 18, "\"template\": \"Boy\"");
  std::ofstream(assets / "levels" / "level14.json", std::ios::trunc) << level;
  auto result = run_korvalent(headless({"--console", "--assets", assets.string()}), "state\n");
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(result.err,
            "[error] mydata/levels/level14.json: field \"hostage_copies[0].template\": expected \"Girl\", found "
            "\"Boy\"\n");
  EXPECT_EQ(result.out, "");
}

TEST_F(ConsoleTest, WithoutADisplayTheGameRunsTheDemoHeadlessAndSaysSo) {
  // Started without --headless, --console or --script, so the game has to choose the demo by
  // itself.
  auto result = run_korvalent({"--save-dir", (dir_ / "save").string()}, "");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out.rfind("No display available", 0), 0u) << result.out;
  EXPECT_TRUE(has_line(result.out, "Running the built-in demo script headless."));
  EXPECT_TRUE(has_line(result.out, "MainMenu(Clone) [MainMenu]"));
  EXPECT_TRUE(has_line(result.out, "quitting"));
}

}  // namespace

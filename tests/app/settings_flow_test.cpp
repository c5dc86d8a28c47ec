// The player's settings through the console: kept in their own file across restarts and a
// progress reset, refused when a value does not fit, and each one changing what it says it does
// in a level (a table of cases, each run with and without the setting).

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>

#include <unistd.h>

#include "process.h"
#include "support/console_scripts.h"

namespace {

namespace fs = std::filesystem;
using testing_support::run_korvalent;

using testing_support::kIntoLevelOne;

// Finds the text anywhere, even inside a longer line. Callers that need an exact value end it with
// a newline: "fov = 75\n" does not match "fov = 750".
bool has(const std::string& out, const std::string& text) { return out.find(text) != std::string::npos; }

// A number after label in the last "player:" line (label: "yaw", "pitch", "fov"; "y" for height).
float last_player(const std::string& out, const std::string& label) {
  // The groups are numbered in the order the line prints them: 1 to 3 the position, 4 yaw, 5
  // pitch, 6 fov. A change to the printed line has to be followed here and in the indexes below.
  std::regex line(
      "player: position (-?[0-9.]+) (-?[0-9.]+) (-?[0-9.]+) yaw (-?[0-9.]+) pitch (-?[0-9.]+) fov ([0-9.]+)");
  // Stays NaN when there is no player line or the label is unknown. Comparisons with NaN are
  // false, so the EXPECT_GT, EXPECT_LT and EXPECT_NEAR checks fail instead of passing on a made-up
  // zero.
  float value = NAN;
  // Later matches overwrite earlier ones, which is how the last line wins.
  for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it) {
    const auto& m = *it;
    if (label == "x") value = std::stof(m[1]);
    if (label == "y") value = std::stof(m[2]);
    if (label == "z") value = std::stof(m[3]);
    if (label == "yaw") value = std::stof(m[4]);
    if (label == "pitch") value = std::stof(m[5]);
    if (label == "fov") value = std::stof(m[6]);
  }
  return value;
}

// The level starts facing yaw 180: how far right the player turned.
float turned(const std::string& out) {
  // Wrapped into -180 to 180, so a turn across the 0/360 seam keeps its size and side: yaw 190
  // gives 10, and yaw 5 gives -175.
  float d = last_player(out, "yaw") - 180.0f;
  while (d > 180) d -= 360;
  while (d < -180) d += 360;
  return d;
}

// Distance over the ground from x 0, z -10, the point the cases take as the start; the height is
// left out, so a jump is no walk.
float walked(const std::string& out) { return std::hypot(last_player(out, "x"), last_player(out, "z") + 10.0f); }

// The third of the four numbers after the name: "FireButton: 820 320 160 160" gives 160. NaN if
// the button was not reported.
float fire_width(const std::string& out) {
  std::smatch m;
  if (!std::regex_search(out, m, std::regex("FireButton: (-?[0-9]+) (-?[0-9]+) ([0-9]+) ([0-9]+)"))) return NAN;
  return std::stof(m[3]);
}

// The first number, the left edge. In the touch.FireButton case the x offset goes from the default
// -170 to -400 with the size kept at 150, so the edge moves by -230.
float fire_left(const std::string& out) {
  std::smatch m;
  if (!std::regex_search(out, m, std::regex("FireButton: (-?[0-9]+) "))) return NAN;
  return std::stof(m[1]);
}

// A row of the table. Both runs get the same play commands, so whatever differs between their
// outputs comes from the setting.
struct SettingCase {
  const char* name;   // also the test's name, dots as underscores
  const char* value;  // the value set; the other run keeps the default
  const char* play;   // commands run in level one after the setting
  // Checks the run with the setting against the run without it.
  std::function<void(const std::string& with, const std::string& without)> check;
};

// A 40 px drag to the right by finger 2. Aim assist is off in both runs, since it slows the turn
// near an enemy and would spoil the two-to-one ratio.
const char* kDragRight =
    "setting aim_assist off\ntouch down 2 900 500\nframes 1\ntouch move 2 940 500\nframes 1\nplayer\n";

std::vector<SettingCase> cases() {
  return {
      {"sensitivity.touch", "2", kDragRight,
       [](auto& with, auto& without) { EXPECT_NEAR(turned(with), 2 * turned(without), 0.2f) << with; }},
      {"sensitivity.mouse", "2", "setting aim_assist off\nmouse move 40 0\nframes 1\nplayer\n",
       [](auto& with, auto& without) {
         // The plain run has to turn noticeably first: if neither run turned at all, 0 would equal
         // 2 * 0 and the ratio check would pass.
         EXPECT_GT(turned(without), 1.0f);
         EXPECT_NEAR(turned(with), 2 * turned(without), 0.2f);
       }},
      {"sensitivity.pad", "2",
       "setting aim_assist off\npad axis rightx 1\nframes 10\npad axis rightx 0\nframes 1\nplayer\n",
       [](auto& with, auto& without) {
         EXPECT_GT(turned(without), 5.0f);
         EXPECT_NEAR(turned(with), 2 * turned(without), 0.5f);
       }},
      {"invert_y", "on", "touch down 2 900 500\nframes 1\ntouch move 2 900 460\nframes 1\nplayer\n",
       [](auto& with, auto& without) {
         // Screen y grows downwards, so the move from 500 to 460 is a push up.
         EXPECT_GT(last_player(without, "pitch"), 1.0f) << "a finger pushed up looks up";
         EXPECT_LT(last_player(with, "pitch"), -1.0f) << "inverted, it looks down";
       }},
      {"fov", "80", "frames 1\nplayer\n",
       [](auto& with, auto& without) {
         EXPECT_FLOAT_EQ(last_player(with, "fov"), 80.0f);
         EXPECT_FLOAT_EQ(last_player(without, "fov"), 60.0f);
       }},
      // Level one starts with an enemy in the sight: assist slows the turn.
      {"aim_assist", "off",
       "setting aim_assist_strength 1\ntouch down 2 900 500\nframes 1\ntouch move 2 910 500\nframes 1\nplayer\n",
       [](auto& with, auto& without) { EXPECT_GT(turned(with), 2.5f * turned(without)); }},
      {"aim_assist_strength", "1", "touch down 2 900 500\nframes 1\ntouch move 2 910 500\nframes 1\nplayer\n",
       [](auto& with, auto& without) { EXPECT_LT(turned(with), 0.6f * turned(without)); }},
      {"AutoOn", "off", "where AutoOff\nwhere AutoOn\n",
       [](auto& with, auto& without) {
         // The two buttons stand in for each other: with the setting off, AutoOff is the active
         // one and asking for AutoOn is an error.
         EXPECT_TRUE(has(with, "AutoOff: ")) << with;
         EXPECT_TRUE(has(with, "error: no active object named 'AutoOn'"));
         EXPECT_TRUE(has(without, "AutoOn: "));
       }},
      {"music_volume", "0.5", "sound mainmenu\n",
       [](auto& with, auto& without) {
         EXPECT_TRUE(has(with, ", music volume 0.5")) << with;
         // At the default the sound line leaves the volume out, so its mere presence shows that
         // the setting arrived.
         EXPECT_FALSE(has(without, "music volume"));
       }},
      {"effects_volume", "0.3", "sound buttonclick\n",
       [](auto& with, auto& without) {
         EXPECT_TRUE(has(with, ", effects volume 0.3")) << with;
         EXPECT_FALSE(has(without, "effects volume"));
       }},
      {"quality", "Low", "quality\n",
       [](auto& with, auto& without) {
         EXPECT_TRUE(has(with, "quality Low")) << with;
         EXPECT_FALSE(has(without, "quality Low"));
       }},
      {"ui_scale", "1.5", "where FireButton\n",
       [](auto& with, auto& without) { EXPECT_NEAR(fire_width(with), 1.5f * fire_width(without), 1.0f); }},
      {"vibration", "off", "god off\nrumble\ndamage player 10\nframes 2\nrumble\n",
       [](auto& with, auto& without) {
         // The play commands begin with "god off" because EachSetting sends "god on" before them,
         // and the damage has to reach the player to cause a rumble.
         EXPECT_TRUE(has(without, "rumble: strength")) << without;
         EXPECT_FALSE(has(with, "rumble: strength")) << with;
       }},
      // A thumb landing on the left half well away from the stick.
      {"stick", "fixed", "touch down 3 500 600\nframes 1\ntouch move 3 500 520\nframes 20\nplayer\n",
       [](auto& with, auto& without) {
         // The thumb lands at 500 600 and moves 80 px up; only a stick that starts where the thumb
         // lands turns that into walking.
         EXPECT_GT(walked(without), 0.5f) << "a floating stick starts under the thumb";
         EXPECT_LT(walked(with), 0.05f) << "a fixed stick answers only on itself";
       }},
      {"key.jump", "j", "key j down\nframes 12\nplayer\nkey j up\n",
       [](auto& with, auto& without) {
         // The player is printed while the key is still held, 12 frames after the press, to catch
         // the jump in the air.
         EXPECT_GT(last_player(with, "y"), 0.3f) << with;
         EXPECT_LT(last_player(without, "y"), 0.05f);
       }},
      {"touch.FireButton", "-400 300 150 0.5", "where FireButton\n",
       [](auto& with, auto& without) { EXPECT_NEAR(fire_left(with) - fire_left(without), -230.0f, 1.0f); }},
  };
}

// Gives each test a save folder of its own and a way to start the game on it. Since every run is a
// new process, two runs on the same folder are a restart.
class SettingsFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    save_ = fs::temp_directory_path() / ("korvalent-settings-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(save_);
  }
  // Runs after a failed ASSERT as well, so the folder goes away however the test ends.
  void TearDown() override { fs::remove_all(save_); }
  // Starts the game, feeds it the commands and returns its output once it has ended. The fixed
  // seed keeps random choices from differing between runs.
  testing_support::ProcessResult run(const std::string& commands, const fs::path& dir) {
    return run_korvalent({"--headless", "--console", "--seed", "7", "--save-dir", dir.string()}, commands);
  }
  fs::path save_;
};

TEST_F(SettingsFlowTest, SettingsSurviveARestartAndAProgressReset) {
  auto first = run("setting fov 75\nsetting invert_y on\nsetting key.jump j\nset TotalCash 9000\n", save_);
  ASSERT_EQ(first.exit_code, 0) << first.out;
  auto second = run("settings\nget TotalCash\n", save_);
  EXPECT_TRUE(has(second.out, "fov = 75\n")) << second.out;
  EXPECT_TRUE(has(second.out, "invert_y = on\n"));
  EXPECT_TRUE(has(second.out, "key.jump = j\n"));
  EXPECT_TRUE(has(second.out, "TotalCash = 9000"));
  // A progress reset: the saved progress goes, the settings stay.
  fs::remove(save_ / "progress.db");
  // SQLite's companions to the database. The write-ahead log can hold committed rows that are not
  // yet in the main file, so all three go together; settings.txt in the same folder is left alone.
  fs::remove(save_ / "progress.db-wal");
  fs::remove(save_ / "progress.db-shm");
  auto third = run("settings\nget TotalCash\n", save_);
  EXPECT_TRUE(has(third.out, "fov = 75\n")) << third.out;
  EXPECT_TRUE(has(third.out, "key.jump = j\n"));
  // Shows that the reset really happened; without it, the kept settings would prove nothing.
  EXPECT_FALSE(has(third.out, "TotalCash = 9000"));
}

TEST_F(SettingsFlowTest, ValuesThatDoNotFitAreRefusedAndABadFileLineIsSkipped) {
  auto refused =
      run("setting fov 10\nsetting invert_y maybe\nsetting fps_cap 45\nsetting resolution big\nsetting nosuch 1\n"
          "setting fov\n",
          save_);
  // The last answer, "fov = 60", comes from asking after the refused 10: a refusal leaves the old
  // value standing.
  for (const char* line :
       {"error: fov is a number from 45 to 100, not '10'", "error: invert_y is on or off, not 'maybe'",
        "error: fps_cap is one of 30, 60, off, not '45'", "error: resolution cannot be 'big'",
        "error: no setting named 'nosuch' (try settings)", "fov = 60\n"}) {
    EXPECT_TRUE(has(refused.out, line)) << line << "\n" << refused.out;
  }
  fs::create_directories(save_);
  {
    // The inner block closes the file, and so writes it out, before the game starts. Opening it
    // this way also replaces any settings the first run saved.
    std::ofstream file(save_ / "settings.txt");
    file << "fov = 90\nfov_typo = 3\nui_scale = 9\n";
  }
  auto read = run("setting fov\nsetting ui_scale\n", save_);
  EXPECT_TRUE(has(read.out, "fov = 90\n")) << read.out;
  // The 9 in the file is out of range, so the default 1 stays, while the good fov line in the same
  // file still counts.
  EXPECT_TRUE(has(read.out, "ui_scale = 1\n"));
  // Complaints about the file go to the error stream, unlike refusals of typed commands, which are
  // among the console's answers.
  EXPECT_TRUE(has(read.err, "names no setting: fov_typo = 3")) << read.err;
  EXPECT_TRUE(has(read.err, "ui_scale is a number from 0.75 to 1.5, not '9'"));
}

class EachSetting : public ::testing::TestWithParam<SettingCase> {};

TEST_P(EachSetting, ChangesWhatItSays) {
  const SettingCase& c = GetParam();
  const fs::path base = fs::temp_directory_path() / ("korvalent-setting-" + std::to_string(::getpid()));
  // Plays the case once in a folder of its own, emptied before and removed after, so that the
  // setting saved by one run cannot reach the other.
  auto play = [&](bool with) {
    const fs::path dir = base / (std::string(with ? "with-" : "without-") + c.name);
    fs::remove_all(dir);
    // The setting is given before the level loads, for example "setting fov 80". The other run
    // sends nothing and so keeps the default.
    std::string commands = with ? "setting " + std::string(c.name) + " " + c.value + "\n" : "";
    commands += std::string(kIntoLevelOne) + "god on\n" + c.play;
    auto result = run_korvalent({"--headless", "--console", "--seed", "7", "--save-dir", dir.string()}, commands);
    fs::remove_all(dir);
    return result.out;
  };
  const std::string with = play(true);
  const std::string without = play(false);
  // A misspelt name in the table would leave both runs alike; this stops with the console's answer
  // rather than a puzzling comparison.
  ASSERT_FALSE(has(with, "error: no setting")) << with;
  c.check(with, without);
}

// GoogleTest allows no dots in test names, so "key.jump" becomes "key_jump".
INSTANTIATE_TEST_SUITE_P(Table, EachSetting, ::testing::ValuesIn(cases()), [](const auto& info) {
  std::string name = info.param.name;
  for (char& ch : name) {
    if (ch == '.') ch = '_';
  }
  return name;
});

}  // namespace

namespace {

// Leads to the controls panel. The frames after each step give the menu time to appear before the
// next press looks for a button on it.
const char* kIntoControls =
    "frames 5\n"
    "open Menus/SettingsMenu\n"
    "frames 2\n"
    "press ShowControls\n"
    "frames 2\n";

// Adds nothing to the fixture; it puts the panel's tests under a name of their own with the same
// folder handling.
class ControlsPanelTest : public SettingsFlowTest {};

TEST_F(ControlsPanelTest, TheLayoutEditorMovesResizesAndResetsAControlAndTheFightUsesIt) {
  auto edit = run(std::string(kIntoControls) +
                      "press EditLayout\nframes 2\nwhere FireButton\n"
                      // Dragged 210 px left and 130 px up.
                      "touch down 1 1110 530\nframes 1\ntouch move 1 900 400\nframes 1\ntouch up 1\nframes 1\n"
                      "press Bigger\nframes 1\npress LessOpaque\nframes 1\nsetting touch.FireButton\n"
                      "press \"Toggle invert_y\"\nframes 1\nsetting invert_y\n",
                  save_);
  ASSERT_EQ(edit.exit_code, 0) << edit.out;
  // The drag takes the offsets from -170 190 to -380 320: 210 px further from the right edge and
  // 130 px further up from the bottom. Bigger adds 10 to the size of 150, and LessOpaque takes 0.1
  // from 0.55.
  EXPECT_TRUE(has(edit.out, "touch.FireButton = -380 320 160 0.45\n")) << edit.out;
  EXPECT_TRUE(has(edit.out, "invert_y = on\n"));
  auto fight = run(std::string(kIntoLevelOne) + "where FireButton\n", save_);
  // The layout stores the button's centre, while "where" prints its top left corner: the centre
  // was dropped at 900 400, and half of 160 less gives 820 320.
  EXPECT_TRUE(has(fight.out, "FireButton: 820 320 160 160")) << fight.out;
  auto reset = run(std::string(kIntoControls) +
                       "press EditLayout\nframes 2\npress ResetLayout\nframes 1\n"
                       "setting touch.FireButton\nsetting invert_y\n",
                   save_);
  // The defaults return in a third process, so the reset also has to replace the layout saved by
  // the first.
  EXPECT_TRUE(has(reset.out, "touch.FireButton = -170 190 150 0.55\n")) << reset.out;
  EXPECT_TRUE(has(reset.out, "invert_y = on\n")) << "the layout's reset keeps the other settings";
}

TEST_F(ControlsPanelTest, AKeyIsReboundByPressingItsButtonThenTheNewKeyAndEscapeKeepsTheOld) {
  auto result =
      run(std::string(kIntoControls) +
              "press \"Listen jump\"\nframes 1\nkey j down\nframes 1\nkey j up\n"
              "setting key.jump\n"
              "press \"Listen reload\"\nframes 1\nkey escape down\nframes 1\nkey escape up\nsetting key.reload\n"
              "wait 0.5\nfind ControlsMenu\n",
          save_);
  ASSERT_EQ(result.exit_code, 0) << result.out;
  EXPECT_TRUE(has(result.out, "key.jump = j\n"));
  // Escape ends the listening without binding anything, so reload keeps its default R.
  EXPECT_TRUE(has(result.out, "key.reload = r\n"));
  // Half a second passes before the look, time enough for a wrongly taken back press to show.
  EXPECT_TRUE(has(result.out, "ControlsMenu: found")) << "the Escape that kept the key is no back press";
}

// Taking another action's key gives that action the old key, on screen, in the file and after a
// restart, whatever order the keys were changed in.
TEST_F(ControlsPanelTest, ASwappedKeyIsSavedForBothActionsAndPlaysTheSameAfterARestart) {
  // Space is jump's default key and C is crouch's, so giving Space to crouch must hand C to jump.
  auto swap = run(std::string(kIntoControls) +
                      "press \"Listen crouch\"\nframes 1\nkey space down\nframes 1\nkey space up\nframes 1\n"
                      "setting key.crouch\nsetting key.jump\n",
                  save_);
  ASSERT_EQ(swap.exit_code, 0) << swap.out;
  EXPECT_TRUE(has(swap.out, "key.crouch = space\n")) << swap.out;
  EXPECT_TRUE(has(swap.out, "key.jump = c\n"));
  // Read after the game has ended, so this is what a restart will find, not just what the console
  // reported.
  std::ifstream file(save_ / "settings.txt");
  const std::string saved((std::istreambuf_iterator<char>(file)), {});
  EXPECT_TRUE(has(saved, "key.crouch = space\n")) << saved;
  EXPECT_TRUE(has(saved, "key.jump = c\n")) << saved;

  // Space back to jumping, from the other side: crouch gets its C again.
  auto back = run(std::string(kIntoControls) +
                      "press \"Listen jump\"\nframes 1\nkey space down\nframes 1\nkey space up\nframes 1\n"
                      "setting key.jump\nsetting key.crouch\n",
                  save_);
  EXPECT_TRUE(has(back.out, "key.jump = space\n")) << back.out;
  EXPECT_TRUE(has(back.out, "key.crouch = c\n"));
  auto play = run(std::string(kIntoLevelOne) + "god on\nkey space down\nframes 12\nplayer\nkey space up\n", save_);
  // Printed while Space is still down, so the player must be in the air.
  EXPECT_GT(last_player(play.out, "y"), 0.3f) << "space jumps after the restart\n" << play.out;
  // Crouch had this key before the swap back; the player standing shows that it no longer answers
  // to Space.
  EXPECT_TRUE(has(play.out, " standing")) << play.out;

  // The console rebinds the same way, and refuses the back key's Escape.
  auto console = run("setting key.reload g\nsetting key.grenade\nsetting key.fire escape\n", save_);
  EXPECT_TRUE(has(console.out, "key.reload = g\n")) << console.out;
  // G was the grenade's key, so grenade receives R, which reload gave up.
  EXPECT_TRUE(has(console.out, "key.grenade = r\n"));
  EXPECT_TRUE(has(console.out, "error: 'escape' cannot be the fire key")) << console.out;
}

}  // namespace

// Playing a level with fingers and a gamepad through the console's input commands, which take the
// same road into the game as the window's events, on screens of three shapes.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <sstream>

#include <unistd.h>

#include "process.h"
#include "support/console_scripts.h"

namespace {

namespace fs = std::filesystem;
using testing_support::run_korvalent;

// Runs the game as a separate process, feeds it a script of console commands and judges it by the
// text it prints. Small parsers turn that text into rectangles, poses and ammo counts in the order
// the script asked for them, so a test compares the first answer with the second by index. The
// touch tests need two runs: one asks where the controls are, the next puts fingers there. The
// later tests use the same road to take the focus away, move the clock and check what the game
// shows afterwards. Both fixtures clear their save folder before and after a test.
struct ScreenCase {
  const char* name;
  // Handed to --screen as it stands, while the checks use width and height, so the three must be
  // changed together.
  const char* size;
  int width;
  int height;
};

// In screen pixels with y growing downwards: pushing the stick up means subtracting from cy. The
// centres serve as touch points.
struct Box {
  float x = 0, y = 0, w = 0, h = 0;
  float cx() const { return x + w / 2; }
  float cy() const { return y + h / 2; }
};

// The place on the ground and the heading in degrees; height is left out.
struct Pose {
  float x = 0, z = 0, yaw = 0;
};

// Every "NAME: X Y W H" answer of a where command, in order.
std::vector<Box> boxes(const std::string& out, const std::string& name) {
  std::vector<Box> found;
  // The name goes into the pattern unescaped, so it must hold no regex characters. The colon right
  // after it keeps "MoveStick" from matching the answer for "MoveStickKnob". Only x and y may be
  // negative.
  std::regex line(name + ": (-?[0-9]+) (-?[0-9]+) ([0-9]+) ([0-9]+)");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it) {
    found.push_back({std::stof((*it)[1]), std::stof((*it)[2]), std::stof((*it)[3]), std::stof((*it)[4])});
  }
  return found;
}

std::vector<Pose> poses(const std::string& out) {
  std::vector<Pose> found;
  std::regex line("player: position (-?[0-9.]+) (-?[0-9.]+) (-?[0-9.]+) yaw (-?[0-9.]+)");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it) {
    // Group 2 is the height, which is skipped.
    found.push_back({std::stof((*it)[1]), std::stof((*it)[3]), std::stof((*it)[4])});
  }
  return found;
}

// Keeps the number before the slash, as text: "30 / 90" gives "30". Callers convert it before
// comparing, since as text "9" sorts after "30".
std::vector<std::string> ammo(const std::string& out) {
  std::vector<std::string> found;
  std::regex line("ammoText: \"([0-9]+) / ([0-9]+)\"");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it) {
    found.push_back((*it)[1]);
  }
  return found;
}

// Signed turn by the shorter way round, positive to the right: from 350 to 10 the difference is
// -340, which becomes 20. A real turn of 200 would read as -160, so a script must turn less than
// half a circle between two poses.
float turned(const Pose& a, const Pose& b) {
  float d = b.yaw - a.yaw;
  while (d > 180) d -= 360;
  while (d < -180) d += 360;
  return d;
}

// Straight-line distance between the two poses, not the length of the path.
float walked(const Pose& a, const Pose& b) { return std::hypot(b.x - a.x, b.z - a.z); }

// LifecycleTest picks up this string too, not the shared one it is built from, so a change here
// reaches both fixtures.
const std::string kIntoLevelOne = std::string(testing_support::kIntoLevelOne) + "god on\n";

class ControlsFlowTest : public ::testing::TestWithParam<ScreenCase> {
 protected:
  void SetUp() override {
    // The process ID keeps test processes running side by side apart, and the screen's name does
    // so for the cases.
    save_ = fs::temp_directory_path() / ("korvalent-controls-" + std::to_string(::getpid()) + "-" + GetParam().name);
    fs::remove_all(save_);
  }
  void TearDown() override { fs::remove_all(save_); }

  testing_support::ProcessResult play(const std::string& commands) {
    // The fixed seed keeps runs comparable. The folder is not cleared between two calls in one
    // test, so a run after layout() starts on whatever that one saved.
    return run_korvalent(
        {"--headless", "--console", "--seed", "7", "--screen", GetParam().size, "--save-dir", save_.string()},
        kIntoLevelOne + commands);
  }
  // The controls' rectangles on this screen.
  std::string layout() {
    const auto result = play(
        "where FireButton\nwhere LookArea\nwhere MoveStick\nwhere PauseGame\nwhere MoveStickKnob\nwhere AimButton\n"
        "where ReloadButton\nwhere JumpButton\nwhere CrouchButton\nwhere GrenadeButton\nwhere SwitchWeaponButton\n");
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this method
    // returns a string.
    EXPECT_EQ(result.exit_code, 0) << result.err;
    return result.out;
  }

  fs::path save_;
};

TEST_P(ControlsFlowTest, TheControlsAreRoundAndInsideTheScreen) {
  const std::string out = layout();
  // LookArea is missing here on purpose: it is a half of the screen, not a round control.
  for (const char* name : {"FireButton", "MoveStick", "MoveStickKnob", "AimButton", "ReloadButton", "JumpButton",
                           "CrouchButton", "GrenadeButton", "SwitchWeaponButton"}) {
    const auto found = boxes(out, name);
    ASSERT_EQ(found.size(), 1u) << out;
    const Box b = found[0];
    EXPECT_EQ(b.w, b.h) << name << " is not round on " << GetParam().size;
    EXPECT_GE(b.x, 0);
    EXPECT_GE(b.y, 0);
    EXPECT_LE(b.x + b.w, GetParam().width);
    EXPECT_LE(b.y + b.h, GetParam().height);
  }
  const Box fire = boxes(out, "FireButton")[0];
  const Box look = boxes(out, "LookArea")[0];
  // The left edge is compared, not the centre, so the whole button must lie in the right half:
  // beyond 640 on a screen 1280 wide.
  EXPECT_GT(fire.x, GetParam().width / 2) << "the fire button belongs to the right thumb";
  EXPECT_NEAR(look.x, GetParam().width / 2.0f, 1.0f);
  EXPECT_NEAR(look.x + look.w, GetParam().width, 1.0f);
  // Sized by the height: the same fraction of the height on every screen.
  EXPECT_NEAR(fire.h / GetParam().height, 150.0f / 720.0f, 0.01f);
}

TEST_P(ControlsFlowTest, ThreeFingersFireLookAndMoveTogether) {
  const std::string where = layout();
  // A control without an answer makes at() throw, which fails the test before a script is built
  // from a bad position.
  const Box fire = boxes(where, "FireButton").at(0);
  const Box look = boxes(where, "LookArea").at(0);
  const Box stick = boxes(where, "MoveStick").at(0);
  const float lx = look.x + look.w * 0.3f;
  const float ly = look.y + look.h * 0.3f;  // clear of the buttons
  // Scaled with the height: 72 pixels on a 720 screen, 108 on a 1080 one.
  const float drag = GetParam().height * 0.1f;
  std::ostringstream s;
  // The second pose and ammo count are read while all three fingers are still down, the third pose
  // 30 frames after they lift. Two frames pass between the presses and the moves, so the drags
  // begin with fingers already held. The stick's finger moves 0.4 of its height, which stays
  // inside the 0.5 from centre to edge.
  s << "player\ntext ammoText\n"
    << "touch down 1 " << fire.cx() << " " << fire.cy() << "\n"
    << "touch down 2 " << lx << " " << ly << "\n"
    << "touch down 3 " << stick.cx() << " " << stick.cy() << "\n"
    << "frames 2\n"
    << "touch move 2 " << lx + drag << " " << ly << "\n"
    << "touch move 3 " << stick.cx() << " " << stick.cy() - stick.h * 0.4f << "\n"
    << "frames 30\n"
    << "player\ntext ammoText\n"
    << "touch up 1\ntouch up 2\ntouch up 3\nframes 30\nplayer\n";
  const auto result = play(s.str());
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
  const auto p = poses(result.out);
  const auto a = ammo(result.out);
  // One pose for each player command in the script; the count guards the indexes below.
  ASSERT_EQ(p.size(), 3u) << result.out;
  ASSERT_EQ(a.size(), 2u) << result.out;
  EXPECT_LT(std::stoi(a[1]), std::stoi(a[0])) << "the fire button fired";
  EXPECT_GT(turned(p[0], p[1]), 5.0f) << "dragging right on the look area turns right";
  EXPECT_GT(walked(p[0], p[1]), 1.0f) << "the stick pushed up walks";
  EXPECT_LT(walked(p[1], p[2]), 0.2f) << "lifted fingers stop the walk";
  EXPECT_NEAR(turned(p[1], p[2]), 0.0f, 0.5f);
}

TEST_P(ControlsFlowTest, HudButtonsKeepTheirFingersAndStillWork) {
  const Box pause = boxes(layout(), "PauseGame").at(0);
  std::ostringstream s;
  // The move ends at 896, 360 on a 1280x720 screen, well inside the look area that starts at 640.
  // The second pose is read before the finger lifts, so a finger that had changed hands would show
  // up as a turn.
  s << "player\n"
    << "touch down 4 " << pause.cx() << " " << pause.cy() << "\n"
    << "frames 1\n"
    // Dragged off the button and across the look area, it is still the button's finger.
    << "touch move 4 " << GetParam().width * 0.7f << " " << GetParam().height * 0.5f << "\n"
    << "frames 2\nplayer\ntouch up 4\nframes 1\n"
    // A tap on it pauses, as the button does.
    << "touch down 5 " << pause.cx() << " " << pause.cy() << "\nframes 1\ntouch up 5 \nwait 4\ntimescale\npanels\n";
  const auto result = play(s.str());
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const auto p = poses(result.out);
  ASSERT_EQ(p.size(), 2u) << result.out;
  EXPECT_NEAR(turned(p[0], p[1]), 0.0f, 0.01f);
  EXPECT_NE(result.out.find("GamePauseMenu"), std::string::npos) << result.out;
}

TEST_P(ControlsFlowTest, TheGamepadFiresLooksAndMoves) {
  // An axis holds its value until the next command for it, so one line each keeps trigger and
  // sticks pushed for 30 frames. The right stick is then set to 0.05 and not 0, to test the dead
  // zone rather than a centred stick.
  const auto result = play(
      "pad connect\nplayer\ntext ammoText\n"
      "pad axis righttrigger 1\npad axis rightx 1\npad axis lefty -1\n"
      "frames 30\nplayer\ntext ammoText\n"
      "pad axis righttrigger 0\npad axis rightx 0.05\npad axis lefty 0\nframes 10\nplayer\n"
      "pad disconnect\nframes 1\n");
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
  const auto p = poses(result.out);
  const auto a = ammo(result.out);
  ASSERT_EQ(p.size(), 3u) << result.out;
  ASSERT_EQ(a.size(), 2u);
  EXPECT_LT(std::stoi(a[1]), std::stoi(a[0])) << "the right trigger fires";
  EXPECT_GT(turned(p[0], p[1]), 20.0f) << "the right stick turns";
  EXPECT_GT(walked(p[0], p[1]), 1.0f) << "the left stick walks";
  // Measured from the pose taken at full deflection, so a turn that ran on after the stick came
  // back would fail here too.
  EXPECT_NEAR(turned(p[1], p[2]), 0.0f, 0.01f) << "inside the dead zone nothing turns";
}

// The first and last screens share a shape and differ in scale; the middle one has the last one's
// height but is wider. Sizes that followed the width would differ between those two. The names
// become part of the test names, where gtest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Screens, ControlsFlowTest,
                         ::testing::Values(ScreenCase{"Hd720", "1280x720", 1280, 720},
                                           ScreenCase{"Phone19x9", "2340x1080", 2340, 1080},
                                           ScreenCase{"Hd1080", "1920x1080", 1920, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ControlsCommands, BadInputCommandsAreRefusedWithAReason) {
  const auto result = run_korvalent({"--headless", "--console", "--screen", "800x600"},
                                    "touch down 0 10 10\ntouch down 1 900 10\ntouch wiggle 1\n"
                                    "pad button z down\npad axis rightx 2\nkey w sideways\nfocus maybe\n"
                                    "where NoSuchThing\n");
  // All the bad commands go into one run, so a refusal must not end the session: the last message
  // comes from the script's last line.
  for (const char* expected : {"error: finger ID must be a whole number from 1: 0",
                               "error: (900, 10) is off the 800x600 screen", "error: no gamepad button named 'z'",
                               "error: axis value must be a number from -1 to 1: 2", "error: usage: key NAME down|up",
                               "error: usage: focus lost|gained", "error: no active object named 'NoSuchThing'"}) {
    EXPECT_NE(result.out.find(expected), std::string::npos) << expected << "\n" << result.out;
  }
}

}  // namespace

namespace {

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The name of a parameterised test holds a slash, so its save lies one folder deeper.
    save_ = fs::temp_directory_path() / ("korvalent-lifecycle-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(save_);
  }
  void TearDown() override { fs::remove_all(save_); }
  testing_support::ProcessResult play(const std::string& commands) {
    return run_korvalent({"--headless", "--console", "--seed", "7", "--save-dir", save_.string()}, commands);
  }
  fs::path save_;
};

TEST_F(LifecycleTest, LosingTheFocusInAFightFreezesItAndComingBackShowsThePauseMenu) {
  const auto result = play(std::string(kIntoLevelOne) +
                           "timescale\nfocus lost\nframes 3\ntimescale\nsound mainmenu\npanels\n"
                           "focus gained\nframes 1\ntimescale\nsound mainmenu\npanels\n");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const auto lost = result.out.find("focus lost");
  const auto gained = result.out.find("focus gained");
  ASSERT_NE(lost, std::string::npos);
  ASSERT_NE(gained, std::string::npos);
  // The output is cut where the two focus commands show up in it, so that each part holds only its
  // own answers to the same questions.
  const std::string before = result.out.substr(0, lost);
  const std::string away = result.out.substr(lost, gained - lost);
  const std::string back = result.out.substr(gained);
  EXPECT_NE(before.find("timescale = 1"), std::string::npos);
  EXPECT_NE(away.find("timescale = 0"), std::string::npos) << away;
  EXPECT_NE(away.find(", paused"), std::string::npos) << "the sound is held while away";
  EXPECT_EQ(away.find("GamePauseMenu"), std::string::npos) << "nothing opens while the player is away";
  // Coming back does not restart time, only the sound; the fight stays frozen behind the menu.
  EXPECT_NE(back.find("timescale = 0"), std::string::npos);
  EXPECT_EQ(back.find(", paused"), std::string::npos);
  EXPECT_NE(back.find("GamePauseMenu(Clone) [PausedMenu]"), std::string::npos) << back;
}

TEST_F(LifecycleTest, GoingToTheBackgroundWritesTheEnergyClockAsQuittingWould) {
  const auto result = play(
      "frames 5\nlet sceneToLoad 1\nopen Menus/LevelSelectionMenu\nframes 2\nget sysString\n"
      "clock +2h\nfocus lost\nframes 1\nget sysString\n");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  std::regex line("sysString = \"(-?[0-9]+)\"");
  std::vector<long long> stored;
  for (auto it = std::sregex_iterator(result.out.begin(), result.out.end(), line); it != std::sregex_iterator(); ++it) {
    // Needs 64 bits: two hours alone are 72,000,000,000 ticks.
    stored.push_back(std::stoll((*it)[1]));
  }
  // One value from before the clock jumps and one from after the focus is lost, with no quit in
  // between. They must lie two hours apart, give or take a minute.
  ASSERT_EQ(stored.size(), 2u) << result.out;
  // Two hours later, in 100 ns ticks (local times are stored with their sign bit set).
  EXPECT_NEAR(static_cast<double>(std::llabs(stored[1] - stored[0])), 2.0 * 3600 * 1e7, 60 * 1e7) << result.out;
}

struct AwayCase {
  const char* name;
  // Pasted straight after "clock ", so it carries its own sign.
  const char* away;   // how far the clock moves while the app is away
  const char* shown;  // the energy shown at once on return
  int seconds_left;   // the countdown then, or -1 when it is hidden at the cap
};

// WithParamInterface adds only GetParam(); TestWithParam would bring in a second ::testing::Test
// base beside the fixture's.
class EnergyOnReturn : public LifecycleTest, public ::testing::WithParamInterface<AwayCase> {};

// A phone runs no frames in the background: on return the energy and its countdown follow the
// wall clock in the first frame, not the countdown that stood still.
TEST_P(EnergyOnReturn, IsCaughtUpWithTheWallClockAtOnce) {
  const AwayCase& c = GetParam();
  // The clock moves only between losing and regaining the focus, and a single frame runs before
  // the labels are read, so a slow catch-up would be seen.
  const auto result =
      play(std::string("frames 5\nset totalenergy 5\nlet sceneToLoad 1\nopen Menus/LevelSelectionMenu\n") +
           "frames 2\nfocus lost\nframes 1\nclock " + c.away + "\nfocus gained\nframes 1\n" +
           "text energyText\ntext timer\n");
  // The quotes are part of the search, so the whole label must match.
  EXPECT_NE(result.out.find(std::string("energyText: \"") + c.shown + "\""), std::string::npos) << result.out;
  std::smatch m;
  // No match means the countdown is hidden. The groups in m point into result.out, which has to
  // outlive them.
  const bool timer = std::regex_search(result.out, m, std::regex("timer: \"([0-9]+):([0-9]+)\""));
  if (c.seconds_left < 0) {
    EXPECT_FALSE(timer) << "no countdown at the cap\n" << result.out;
  } else {
    ASSERT_TRUE(timer) << result.out;
    // "5:00" becomes 300; two seconds either way allow for time passing during the run.
    EXPECT_NEAR(std::stoi(m[1]) * 60 + std::stoi(m[2]), c.seconds_left, 2) << result.out;
  }
}

// Energy starts at 5, and the figures fit one more every 15 minutes: 25 minutes bring one and
// leave 5 of the next 15, or 300 seconds. Three hours would bring twelve, but the cap holds at 10.
// Setting the clock back is expected to cost one.
INSTANTIATE_TEST_SUITE_P(Away, EnergyOnReturn,
                         ::testing::Values(AwayCase{"TwentyFiveMinutes", "+25m", "6/10", 300},
                                           AwayCase{"ThreeHoursFillsUp", "+3h", "10/10", -1},
                                           AwayCase{"ClockSetBack", "-30m", "4/10", 600}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

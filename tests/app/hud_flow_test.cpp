// The fight's HUD read through the console, as a tester would: on level 20 with the bot fighting,
// the ammunition read-out changes as rounds are fired and magazines reloaded, and the enemy count
// only ever falls as enemies die.

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "process.h"
#include "support/scratch_folder.h"

namespace {

// Plays one scripted fight, then turns the printed read-outs into two lists in time order and
// judges the fight by how the values change along them.
TEST(HudFlowTest, OnLevelTwentyTheAmmunitionAndTheEnemyCountFollowTheBotsFight) {
  testing_support::ScratchFolder scratch{"hud_flow"};
  std::ostringstream s;
  s << "frames 5\nset UnlockedLevels 19\nlet sceneToLoad 1\nopen Menus/LevelSelectionMenu\nframes 2\n"
    << "press SelectLevel20\nframes 1\npress StartMission\nwait 1\n"
    << "text ammoText\ntext enemiesLeftText\ngod on\nbot on\n";
  // Twenty looks, 1.5 seconds apart, follow the one taken before the bot is switched on, so each
  // read-out is printed 21 times over 30 seconds of waiting.
  for (int look = 0; look < 20; ++look) s << "wait 1.5\ntext ammoText\ntext enemiesLeftText\n";
  const auto result = testing_support::run_korvalent(
      {"--headless", "--console", "--seed", "7", "--save-dir", scratch.file("save").string()}, s.str());
  ASSERT_EQ(result.exit_code, 0) << result.err;

  std::vector<std::string> ammo;
  std::vector<int> enemies;
  // The raw strings need a delimiter of their own, because the pattern contains a parenthesis
  // followed by a quote, which would end a plain raw string early.
  const std::regex ammo_line(R"re(ammoText: "([^"]*)")re");
  const std::regex enemies_line(R"re(enemiesLeftText: "ENEMIES ([0-9]+)")re");
  std::istringstream lines(result.out);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_search(line, m, ammo_line)) ammo.push_back(m[1]);
    if (std::regex_search(line, m, enemies_line)) enemies.push_back(std::stoi(m[1]));
  }
  // Exact counts prove that no look was lost or worded differently, and they make the front() and
  // back() calls below valid.
  ASSERT_EQ(ammo.size(), 21u) << result.out;
  ASSERT_EQ(enemies.size(), 21u) << result.out;

  // Full at the start: the magazine over the reserve.
  EXPECT_TRUE(std::regex_match(ammo.front(), std::regex("[0-9]+ / [0-9]+"))) << ammo.front();
  // The gun's count, "RELOAD" for an empty magazine, "-" while the bot has its knife out.
  std::set<std::string> counts;
  for (const std::string& a : ammo) {
    EXPECT_TRUE(std::regex_match(a, std::regex("[0-9]+ / [0-9]+|RELOAD|-"))) << a;
    // Only readings with a slash go into the set, so "RELOAD" and "-" don't count as changes. "30
    // / 90", "29 / 90" and "30 / 90" again would make two entries.
    if (a.find('/') != std::string::npos) counts.insert(a);
  }
  EXPECT_GE(counts.size(), 4u) << "rounds fired and reloaded: " << result.out;

  EXPECT_EQ(enemies.front(), 12) << "level 20's enemies";
  // Each count is compared with the one before it; equal neighbours are fine, as nobody need die
  // between two looks.
  for (std::size_t i = 1; i < enemies.size(); ++i) EXPECT_LE(enemies[i], enemies[i - 1]) << "never more again";
  // Starting from 12, at most 9 may be left at the last look.
  EXPECT_LE(enemies.back(), enemies.front() - 3) << "the bot kills as it goes: " << result.out;
}

// A screen rectangle that reaches from its corner x, y by w and h. The comparisons are strict, so
// boxes that merely touch don't overlap: with x 0 and w 10 against x 10, the test 10 < 0 + 10
// fails.
struct Box {
  float x, y, w, h;
  bool overlaps(const Box& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

// Starts the level afresh for each screen size, asks the console where every element lies and
// compares each read-out with each control.
TEST(HudFlowTest, TheFightsReadOutsKeepClearOfTheTouchControlsOnEveryScreen) {
  const char* readouts[] = {"ammoText", "enemiesLeftText", "miniMapPanel"};
  const char* controls[] = {"MoveStick",    "FireButton",    "AimButton",          "ReloadButton", "JumpButton",
                            "CrouchButton", "GrenadeButton", "SwitchWeaponButton", "PauseGame",    "MoreOptions"};
  // The two sizes differ in shape as well as in pixels, 16:9 against the wider 19.5:9, so elements
  // are spaced differently across the screen.
  for (const char* screen : {"1280x720", "2340x1080"}) {
    testing_support::ScratchFolder scratch{"hud_layout"};
    std::ostringstream s;
    s << "frames 5\nlet sceneToLoad 1\nopen Menus/LevelSelectionMenu\nframes 2\npress SelectLevel1\nframes 1\n"
      << "press StartMission\nwait 1\n";
    for (const char* name : readouts) s << "where " << name << "\n";
    for (const char* name : controls) s << "where " << name << "\n";
    const auto result = testing_support::run_korvalent(
        {"--headless", "--console", "--screen", screen, "--save-dir", scratch.file("save").string()}, s.str());
    ASSERT_EQ(result.exit_code, 0) << result.err;
    std::map<std::string, Box> boxes;
    // The whole line has to match: a name, then x, y, width and height. The position may be
    // negative but the size may not, and any other answer leaves the name out of the map.
    const std::regex where(R"re(^(\w+): (-?[0-9.]+) (-?[0-9.]+) ([0-9.]+) ([0-9.]+)$)re");
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) {
      std::smatch m;
      if (std::regex_match(line, m, where)) {
        boxes[m[1]] = {std::stof(m[2]), std::stof(m[3]), std::stof(m[4]), std::stof(m[5])};
      }
    }
    for (const char* readout : readouts) {
      // Presence is checked before indexing, because operator[] on a map would quietly insert an
      // all-zero box that could pass the overlap test.
      ASSERT_TRUE(boxes.count(readout)) << readout << " " << result.out;
      for (const char* control : controls) {
        ASSERT_TRUE(boxes.count(control)) << control << " " << result.out;
        // An overlap doesn't stop the loop, so one run names every clashing pair on both screens.
        EXPECT_FALSE(boxes[readout].overlaps(boxes[control])) << readout << " under " << control << " on " << screen;
      }
    }
  }
}

// Nothing is fired between the three readings, so getting the first text back after the notch up
// shows the same gun with its rounds unchanged.
TEST(HudFlowTest, TheMouseWheelStepsBetweenTheGunInHandAndTheKnife) {
  testing_support::ScratchFolder scratch{"hud_wheel"};
  const auto result = testing_support::run_korvalent(
      {"--headless", "--console", "--save-dir", scratch.file("save").string()},
      "frames 5\nlet sceneToLoad 1\nopen Menus/LevelSelectionMenu\nframes 2\npress SelectLevel1\nframes 1\n"
      "press StartMission\nwait 1\ntext ammoText\nmouse wheel down\nframes 2\ntext ammoText\n"
      "mouse wheel up\nframes 2\ntext ammoText\n");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::regex ammo_line(R"re(ammoText: "([^"]*)")re");
  std::vector<std::string> ammo;
  std::istringstream lines(result.out);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_search(line, m, ammo_line)) ammo.push_back(m[1]);
  }
  // One reading each for the start, the notch down and the notch up; the indexes below rely on all
  // three being there.
  ASSERT_EQ(ammo.size(), 3u) << result.out;
  EXPECT_TRUE(std::regex_match(ammo[0], std::regex("[0-9]+ / [0-9]+"))) << "the starting gun: " << ammo[0];
  EXPECT_EQ(ammo[1], "-") << "a notch down draws the knife";
  EXPECT_EQ(ammo[2], ammo[0]) << "a notch up draws the gun again";
}

}  // namespace

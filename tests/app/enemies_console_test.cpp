// The console's enemies command, as a tester uses it: in level 1 it reports the navigation mesh
// and one line per living enemy with its place and state; once the fight is on, enemies walking
// somewhere show their route; a killed enemy drops off the list.

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "process.h"
#include "support/scratch_folder.h"

namespace {

// The lines of each `enemies` answer: its "navigation:" line and the enemy lines right after it.
std::vector<std::vector<std::string>> listings(const std::string& out) {
  std::vector<std::vector<std::string>> found;
  bool in_listing = false;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("navigation: ", 0) == 0) {
      found.emplace_back();
      in_listing = true;
    } else if (line.rfind("Enemy", 0) != 0) {
      in_listing = false;
    }
    if (in_listing) found.back().push_back(line);
  }
  return found;
}

TEST(EnemiesConsoleTest, ListsTheMeshAndEveryLivingEnemysStateAndRoute) {
  testing_support::ScratchFolder scratch{"enemies_console"};
  std::string script =
      "frames 5\nset UnlockedLevels 19\nlet sceneToLoad 1\nopen Menus/LevelSelectionMenu\nframes 2\n"
      "press SelectLevel1\nframes 1\npress StartMission\nwait 1\ngod on\nenemies\n"
      "key mouseleft down\nwait 0.5\nkey mouseleft up\n";
  for (int look = 0; look < 8; ++look) script += "frames 20\nenemies\n";
  script += "kill 1\nframes 2\nenemies\nenemies now\n";
  const auto result = testing_support::run_korvalent(
      {"--headless", "--console", "--seed", "7", "--save-dir", scratch.file("save").string()}, script);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const auto found = listings(result.out);
  ASSERT_EQ(found.size(), 10u) << result.out;

  const std::regex mesh(R"(navigation: ([0-9]+) polygons, ([0-9]+) builds)");
  const std::regex enemy(
      R"(Enemy\(Clone\) at \S+ \S+ \S+: (idle|alert|chase|attack|take_cover|investigate|evade)(, sees the player)?(, walking [0-9]+ corners to \S+ \S+ \S+)?)");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(found[0][0], m, mesh)) << found[0][0];
  EXPECT_GT(std::stoi(m[1]), 0);
  EXPECT_EQ(found[0].size(), 1u + 3u) << "level 1's three enemies";
  EXPECT_EQ(found[9].size(), found[8].size() - 1) << "the killed one is gone";
  bool someone_walks = false;
  for (const auto& listing : found) {
    for (std::size_t i = 1; i < listing.size(); ++i) {
      ASSERT_TRUE(std::regex_match(listing[i], m, enemy)) << listing[i];
      someone_walks = someone_walks || m[3].matched;
    }
  }
  EXPECT_TRUE(someone_walks) << "once the shooting starts somebody moves:\n" << result.out;
  EXPECT_NE(result.out.find("error: usage: enemies"), std::string::npos);
}

}  // namespace

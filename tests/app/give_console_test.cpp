// The console's give command, as a tester uses it to see every weapon in hand: in the menus there
// is no player to give to; in a fight `give all` makes every weapon the player's, so a notch of
// the mouse wheel up from the starting pistol draws the next gun of the list instead of skipping
// to the grenade, and `give N` gives the one at place N; a place off the list or a word is
// refused with the usage.

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "process.h"
#include "support/scratch_folder.h"

namespace {

std::vector<std::string> ammo_readouts(const std::string& out) {
  const std::regex ammo_line(R"re(ammoText: "([^"]*)")re");
  std::vector<std::string> ammo;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_search(line, m, ammo_line)) ammo.push_back(m[1]);
  }
  return ammo;
}

TEST(GiveConsoleTest, GivesEveryWeaponToStepThroughAndRefusesWhatIsNotThere) {
  testing_support::ScratchFolder scratch{"give_console"};
  const std::string into_level =
      "let sceneToLoad 1\nopen Menus/LevelSelectionMenu\nframes 2\npress SelectLevel1\nframes 1\n"
      "press StartMission\nwait 1\n";
  const std::string step_up = "mouse wheel up\nframes 30\ntext ammoText\nmouse wheel down\nframes 30\n";
  const auto result =
      testing_support::run_korvalent({"--headless", "--console", "--save-dir", scratch.file("save").string()},
                                     "frames 5\ngive all\n" + into_level + "text ammoText\n" + step_up +
                                         "give 13\ngive pistol\ngive\ngive 7\n" + step_up + "give all\n" + step_up);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.out.find("error: no player"), std::string::npos) << "the main menu has no player";
  const std::vector<std::string> ammo = ammo_readouts(result.out);
  ASSERT_EQ(ammo.size(), 4u) << result.out;
  EXPECT_EQ(ammo[1], "0") << "without the guns a notch up from the pistol draws the grenade (none left)";
  EXPECT_EQ(ammo[2], "6 / 36") << "given the heavy revolver, it draws that";
  EXPECT_EQ(ammo[3], "30 / 150") << "with every weapon it draws the compact SMG";
  int refused = 0;
  for (std::size_t at = 0;
       (at = result.out.find("error: usage: give all | give N (N from 0 to 12)", at)) != std::string::npos; ++at)
    ++refused;
  EXPECT_EQ(refused, 3) << "13, a word and nothing";
  EXPECT_NE(result.out.find("gave Heavy Revolver"), std::string::npos);
  EXPECT_NE(result.out.find("gave every weapon"), std::string::npos);
}

}  // namespace

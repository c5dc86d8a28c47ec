// The menus without a pointer, through the console's pad and key commands (the road a gamepad's
// and a keyboard's events take): a focus frame that the D-pad or the arrow keys move to the
// nearest button, A or Enter pressing it, a pop-up keeping the focus while it is open, and the
// back key (Escape, a phone's back, the gamepad's B) closing the pop-up in front and nothing else.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

#include "process.h"
#include "support/console_scripts.h"

namespace {

namespace fs = std::filesystem;
using testing_support::run_korvalent;

bool has(const std::string& out, const std::string& text) { return out.find(text) != std::string::npos; }

// Every "menu focus: ..." answer, in order.
std::vector<std::string> focus_lines(const std::string& out) {
  std::vector<std::string> found;
  std::regex line("menu focus: ([^\n]*)");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it)
    found.push_back((*it)[1]);
  return found;
}

const char* kMainMenu = "frames 30\npress Hide\nframes 2\n";

const std::string kIntoLevelOne = std::string(testing_support::kIntoLevelOne) + "god on\n";

class MenuFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    save_ = fs::temp_directory_path() / ("korvalent-menu-focus-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(save_);
  }
  void TearDown() override { fs::remove_all(save_); }
  testing_support::ProcessResult run(const std::string& commands) {
    return run_korvalent({"--headless", "--console", "--seed", "7", "--save-dir", save_.string()}, commands);
  }
  fs::path save_;
};

// How one device says up, down, left, right, press and back.
struct Device {
  const char* name;
  std::string up, down, left, right, press, back;
};

std::string pad(const char* button) {
  return std::string("pad button ") + button + " down\nframes 1\npad button " + button + " up\nframes 1\n";
}
std::string key(const char* name) {
  return std::string("key ") + name + " down\nframes 1\nkey " + name + " up\nframes 1\n";
}

class EachDevice : public MenuFlow, public ::testing::WithParamInterface<Device> {};

TEST_P(EachDevice, TheFocusMovesToTheNearestButtonPressesItAndStaysInAPopupUntilBack) {
  const Device& d = GetParam();
  const std::string f = "menufocus\n";
  auto result = run(std::string(kMainMenu) + f +
                    // The first press shows the focus on the panel's first button, then it moves.
                    d.down + f + d.down + f + d.down + f + d.up + f + d.right + f + d.left + f +
                    // Up from the bottom row to MORE GAMES, up to SETTINGS, pressed.
                    d.up + f + d.up + f + d.press + "frames 2\nfind SettingsMenu\n" + f +
                    // Inside the pop-up the focus never reaches the main menu below it.
                    d.down + f + d.down + f + d.down + f + d.left + f + d.down + f + d.right + f + d.up + f + d.back +
                    "wait 0.5\nfind SettingsMenu\nfind QuitMenu\n" + d.down + f);
  ASSERT_EQ(result.exit_code, 0) << result.out;
  const std::vector<std::string> focus = focus_lines(result.out);
  ASSERT_EQ(focus.size(), 18u) << result.out;
  EXPECT_EQ(focus[0], "none") << "no frame before a D-pad or arrow key is used";
  EXPECT_EQ(focus[1], "playbtn on MainMenu(Clone)");
  EXPECT_EQ(focus[2], "Inventory on MainMenu(Clone)");
  EXPECT_EQ(focus[3], "Settings on MainMenu(Clone)");
  EXPECT_EQ(focus[4], "Inventory on MainMenu(Clone)");
  EXPECT_EQ(focus[5], "OnAndroidTextSharingClick on MainMenu(Clone)") << "SHARE is the nearest button right";
  EXPECT_EQ(focus[6], "privacypolicy on MainMenu(Clone)") << "and PRIVACY POLICY the nearest left of it";
  EXPECT_EQ(focus[7], "MoreGames on MainMenu(Clone)");
  EXPECT_EQ(focus[8], "Settings on MainMenu(Clone)");
  EXPECT_TRUE(has(result.out, "SettingsMenu: found")) << "the focused button was pressed\n" << result.out;
  EXPECT_EQ(focus[9], "none") << "the pressed button is covered by the pop-up";
  for (std::size_t i = 10; i < 17; ++i) EXPECT_TRUE(has(focus[i], " on SettingsMenu(Clone)")) << i << ": " << focus[i];
  EXPECT_TRUE(has(result.out, "SettingsMenu: not found")) << "back closed the pop-up\n" << result.out;
  EXPECT_TRUE(has(result.out, "QuitMenu: not found")) << "and did not also open the quit panel";
  EXPECT_EQ(focus[17], "Settings on MainMenu(Clone)") << "the main menu has the focus again";
}

INSTANTIATE_TEST_SUITE_P(Devices, EachDevice,
                         ::testing::Values(Device{"Gamepad", pad("dpup"), pad("dpdown"), pad("dpleft"), pad("dpright"),
                                                  pad("a"), pad("b")},
                                           Device{"Keyboard", key("up"), key("down"), key("left"), key("right"),
                                                  key("return"), key("escape")}),
                         [](const auto& info) { return std::string(info.param.name); });

// One pop-up and what the back key must leave: it closes what is in front, only that.
struct BackCase {
  const char* name;
  std::string open;               // the commands that open it
  std::string back;               // the back key of some device
  std::string closed;             // a line the check after the back key answers
  std::vector<std::string> kept;  // lines it still answers
};

class EachPopup : public MenuFlow, public ::testing::WithParamInterface<BackCase> {};

TEST_P(EachPopup, TheBackKeyClosesThePopupInFrontOnly) {
  const BackCase& c = GetParam();
  // Some panels close a moment after their button (the back sound plays first).
  auto result = run(c.open + "frames 2\n" + c.back + "frames 3\nwait 0.5\n" +
                    "find QuitMenu\nfind SettingsMenu\nfind ControlsMenu\nfind MainMenu\nfind MedikitMenu\n"
                    "find PausedMenu\nfind OtherOptionsPanel\nfind AdCard\ntimescale\n");
  ASSERT_EQ(result.exit_code, 0) << result.out;
  // What the back key did shows after its own line.
  const std::string after = result.out.substr(result.out.rfind(c.back.substr(0, c.back.find('\n'))));
  EXPECT_TRUE(has(after, c.closed)) << c.closed << "\n" << after;
  for (const std::string& line : c.kept) EXPECT_TRUE(has(after, line)) << line << "\n" << after;
}

const std::string kEscape = "key escape down\nkey escape up\n";
const std::string kPhoneBack = "key acback down\nkey acback up\n";
const std::string kPadB = "pad button b down\nframes 1\npad button b up\n";

INSTANTIATE_TEST_SUITE_P(
    Popups, EachPopup,
    ::testing::Values(
        BackCase{"MainMenuOpensTheQuitPanel", kMainMenu, kPhoneBack, "QuitMenu: found", {"MainMenu: found"}},
        BackCase{"QuitPanel",
                 std::string(kMainMenu) + "press ShowExitPanel\n",
                 kEscape,
                 "QuitMenu: not found",
                 {"MainMenu: found"}},
        BackCase{"Settings",
                 std::string(kMainMenu) + "press Settings\n",
                 kPadB,
                 "SettingsMenu: not found",
                 {"QuitMenu: not found", "MainMenu: found"}},
        BackCase{"ControlsOverSettings",
                 std::string(kMainMenu) + "press Settings\nframes 2\npress ShowControls\n",
                 kEscape,
                 "ControlsMenu: not found",
                 {"SettingsMenu: found"}},
        BackCase{"MedikitShopInALevel",
                 std::string(kIntoLevelOne) + "press ShowMedikitMenu\n",
                 kPhoneBack,
                 "MedikitMenu: not found",
                 {"PausedMenu: not found", "timescale = 1"}},
        BackCase{"RescueOptionsInALevel",
                 std::string(kIntoLevelOne) + "press MoreOptions\n",
                 kEscape,
                 "OtherOptionsPanel: not found",
                 {"PausedMenu: not found"}},
        BackCase{"InterstitialAd",
                 "frames 5\nads video ready\nlet sceneToLoad 1\nopen Menus/LevelSelectionMenu\nframes 2\n"
                 "press SelectLevel1\nframes 1\npress StartMission\nframes 3\nfind AdCard\n",
                 kPadB,
                 "AdCard: not found",
                 {"QuitMenu: not found"}},
        BackCase{"PauseMenuResumes",
                 std::string(kIntoLevelOne) + kEscape + "wait 4\nfind PausedMenu\n",
                 kPadB,
                 "PausedMenu: not found",
                 {"timescale = 1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuFlow, TheGamepadsStartButtonPausesAFightAndItsBResumes) {
  auto result = run(std::string(kIntoLevelOne) + pad("start") + "wait 4\nfind PausedMenu\n" + pad("b") +
                    "wait 0.5\nfind PausedMenu\ntimescale\n");
  ASSERT_EQ(result.exit_code, 0) << result.out;
  const auto opened = result.out.find("PausedMenu: found");
  ASSERT_NE(opened, std::string::npos) << result.out;
  EXPECT_NE(result.out.find("PausedMenu: not found", opened), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("timescale = 1", opened), std::string::npos);
}

TEST_F(MenuFlow, InALevelTheBackKeyStartsThePauseAndTheHudKeepsTheGamepad) {
  auto result = run(std::string(kIntoLevelOne) + "menufocus\n" + pad("dpdown") + "menufocus\n" + kEscape +
                    "wait 4\nfind PausedMenu\n" + pad("dpdown") + "menufocus\n");
  ASSERT_EQ(result.exit_code, 0) << result.out;
  const std::vector<std::string> focus = focus_lines(result.out);
  ASSERT_EQ(focus.size(), 3u) << result.out;
  EXPECT_EQ(focus[1], "none") << "the fight's D-pad is no menu's";
  EXPECT_TRUE(has(result.out, "PausedMenu: found")) << result.out;
  EXPECT_EQ(focus[2], "Resume on GamePauseMenu(Clone)") << "the pause menu takes the focus";
}

}  // namespace

/*
 * Drives the level selection menu through its buttons and its listener and checks what reaches the
 * store, the shared Constants, the labels, the ads and the scene loader. Each test prepares stored
 * values and Constants before open(), because the menu reads them as it starts. Picking a level
 * records it and shows its briefing; starting the mission then checks the energy, charges it,
 * shows an ad and requests the gameplay scene. Levels, modes and chapters are numbered from 1 in
 * the calls but from 0 in the panels' indices and text tables.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/ui/rect_layout.h"
#include "game/core/constants.h"
#include "game/core/game_services.h"
#include "game/menus/description_panels.h"
#include "game/menus/mode_anim_start.h"
#include "game/story/story_table.h"
#include "menu_world.h"

namespace {

using game::Constants;
using menus_test::MenuWorld;

// The button's second child covers a locked level, so its own active flag tells the state even
// while the panel around it is hidden.
bool locked(MenuWorld& m, int level) {
  return m.element("SelectLevel" + std::to_string(level)).children().at(1)->active_self();
}

// Returns the level numbers themselves rather than a count, so a gap among the open levels shows
// up in the comparison.
std::vector<int> open_levels(MenuWorld& m) {
  std::vector<int> open;
  for (int level = 1; level <= 20; ++level) {
    if (!locked(m, level)) open.push_back(level);
  }
  return open;
}

// up_to(0) is empty, which stands for a menu with no open level.
std::vector<int> up_to(int last) {
  std::vector<int> levels;
  for (int level = 1; level <= last; ++level) levels.push_back(level);
  return levels;
}

TEST(LevelSelection, AFreshInstallStartsAtLevelOneWithOnlyLevelOneOpen) {
  MenuWorld m;
  m.open();
  EXPECT_EQ(m.store().get_int("CurrentLevel"), 1);
  EXPECT_EQ(Constants::selectedLevel, 1);
  EXPECT_EQ(open_levels(m), up_to(1));

  // Sounds are stopped first, so the click heard below can only come from this press.
  m.silence();
  m.press("SelectLevel2");
  EXPECT_TRUE(m.playing("buttonclick"));  // a locked level only clicks
  EXPECT_EQ(m.store().get_int("CurrentLevel"), 1);
  EXPECT_EQ(Constants::selectedLevel, 1);
  EXPECT_FALSE(m.shown("MissionsPanel"));
}

// The next level after the cleared ones is open too: 4 cleared open levels 1 to 5, and 19 open all
// twenty. More than 20 is cut to 20 in the store as well, while -3 is left as it is and opens
// nothing.
TEST(LevelSelection, TheStoredProgressDecidesWhichLevelsOpen) {
  struct Case {
    int unlocked_stored;
    int unlocked_after;
    int open;
  };
  const Case cases[] = {{-3, -3, 0}, {0, 0, 1}, {4, 4, 5}, {18, 18, 19}, {19, 19, 20}, {20, 20, 20}, {25, 20, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE("UnlockedLevels " + std::to_string(c.unlocked_stored));
    MenuWorld m;
    m.store().set_int("UnlockedLevels", c.unlocked_stored);
    m.open();
    EXPECT_EQ(m.store().get_int("UnlockedLevels"), c.unlocked_after);
    EXPECT_EQ(open_levels(m), up_to(c.open));
  }
}

// Numbers outside 1 to 20 fall back to level 1, and the store is corrected along with the
// selection, so both agree afterwards.
TEST(LevelSelection, TheMenuStartsAtTheLastLevelPickedAndRepairsALevelTheStoryDoesNotHave) {
  struct Case {
    int stored;
    int selected;
  };
  for (const Case c : {Case{7, 7}, Case{20, 20}, Case{0, 1}, Case{21, 1}, Case{-2, 1}}) {
    SCOPED_TRACE("CurrentLevel " + std::to_string(c.stored));
    MenuWorld m;
    m.store().set_int("CurrentLevel", c.stored);
    m.open();
    EXPECT_EQ(Constants::selectedLevel, c.selected);
    EXPECT_EQ(m.store().get_int("CurrentLevel"), c.selected);
  }
}

// Four cleared levels open the fifth. The press on the sixth must leave the selection, the store
// and the bonus of the fifth untouched.
TEST(LevelSelection, PickingAnOpenLevelStoresItAndShowsItsBriefingAndBonus) {
  MenuWorld m;
  m.store().set_int("UnlockedLevels", 4);
  m.open();
  m.silence();
  m.press("SelectLevel5");
  EXPECT_TRUE(m.playing("buttonclick"));
  EXPECT_EQ(m.store().get_int("CurrentLevel"), 5);
  EXPECT_EQ(Constants::selectedLevel, 5);
  ASSERT_TRUE(m.shown("MissionsPanel"));
  EXPECT_EQ(m.element("MissionsPanel").find_descendant("descriptionText")->get_component<eng::Text>()->text,
            "Do you remember you tough training? Commander you are highly motivated and trained but make you sure "
            "you want to do this dangerous mission.");
  EXPECT_EQ(m.text("bonusCashText").text, "1200");
  EXPECT_TRUE(m.g.log().contains(eng::LogLevel::error, "BONOUS CASH  1200"));

  m.press("SelectLevel6");  // one past the open ones
  EXPECT_EQ(Constants::selectedLevel, 5);
  EXPECT_EQ(m.store().get_int("CurrentLevel"), 5);
  EXPECT_EQ(m.text("bonusCashText").text, "1200");
}

// Nineteen cleared levels open all twenty, so every briefing can be picked in turn without closing
// the panel.
TEST(LevelSelection, PickingAnotherLevelReplacesTheBriefingInPlace) {
  MenuWorld m;
  m.store().set_int("UnlockedLevels", 19);
  m.open();
  const int bonuses[] = {700,  900,  1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700,
                         1800, 1900, 2000, 2000, 2000, 2200, 2400, 2600, 2800, 3000};
  const game::StoryTable& story = *game::story_table(m.g.world());
  for (int level = 1; level <= 20; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    m.press("SelectLevel" + std::to_string(level));
    EXPECT_TRUE(m.shown("MissionsPanel"));
    EXPECT_EQ(m.text("bonusCashText").text, std::to_string(bonuses[level - 1]));
    EXPECT_EQ(m.element("MissionsPanel").find_descendant("descriptionText")->get_component<eng::Text>()->text,
              story.briefing(level));
    // currentLevel is an index: picking level 5 leaves 4 in it.
    EXPECT_EQ(game::MissionsPanelScript::Instance->currentLevel, level - 1);
  }
  // The panel still carries the component that Instance names, so the picks changed its contents
  // and did not put another panel in its place.
  EXPECT_EQ(m.element("MissionsPanel").get_component<game::MissionsPanelScript>(),
            game::MissionsPanelScript::Instance.get());

  m.silence();
  m.press("CloseMissionsPanel");
  EXPECT_TRUE(m.playing("back"));
  EXPECT_FALSE(m.shown("MissionsPanel"));
  m.press("ShowMissionsPanel");  // reopens the last level picked
  EXPECT_TRUE(m.shown("MissionsPanel"));
  EXPECT_EQ(m.text("bonusCashText").text, "3000");
}

// No button exists for these numbers, so the listener is called directly. Every level is unlocked,
// which means the refusal comes from the story's range and not from a lock.
TEST(LevelSelection, NoLevelBeyondTheStoryCanBePicked) {
  MenuWorld m;
  m.store().set_int("UnlockedLevels", 19);
  m.store().set_int("CurrentLevel", 4);
  m.open();
  for (int level : {0, -1, 21, 40}) {
    m.listener().SelectLevel(level);
    EXPECT_EQ(Constants::selectedLevel, 4) << level;
    EXPECT_EQ(m.store().get_int("CurrentLevel"), 4) << level;
  }
  EXPECT_FALSE(m.shown("MissionsPanel"));
}

// Follows a mission from the pick to the loaded scene. A fresh store holds 10 units, the mission
// costs one, and the label therefore goes to 8/10. Exactly one scene request is expected, so a
// second load started by the ad or the button would fail the test.
TEST(LevelSelection, StartingAMissionChargesEnergyRequestsAnInterstitialAndLoadsGameplay) {
  MenuWorld m;
  Constants::sceneToLoad = 1;
  m.store().set_int("UnlockedLevels", 2);
  m.ads.video->ready = true;
  m.open();
  EXPECT_EQ(m.store().get_int("totalenergy"), 10);
  m.press("SelectLevel3");
  m.press("StartMission");
  EXPECT_EQ(Constants::energyToReduce, 1);
  EXPECT_EQ(m.store().get_int("totalenergy"), 9);
  EXPECT_EQ(m.text("energyText").text, "8/10");  // the panel follows the charge at once
  EXPECT_EQ(m.ads.video->shown, 1);
  EXPECT_EQ(m.g.scene_loader().requests(), std::vector<std::string>{"Gameplay"});

  // The request is only carried out by later frames, so the scene and the closed menu are checked
  // after these.
  m.g.frames(2);
  EXPECT_EQ(m.g.world().scene_name(), "Gameplay");
  EXPECT_EQ(Constants::sceneToLoad, 1);
  EXPECT_EQ(Constants::selectedLevel, 3);
  // The level-clear menu pays from the story's table, which outlives the menu.
  ASSERT_NE(game::story_table(m.g.world()), nullptr);
  EXPECT_EQ(game::story_table(m.g.world())->bonus(3), 1000);
  EXPECT_EQ(m.g.world().find_with_tag(game::tags::ModeMenu), nullptr);
}

// The ready video has first call on the ad; here none is ready, so the loaded interstitial must be
// shown once and the video not at all. The scene is requested either way.
TEST(LevelSelection, WithoutAReadyVideoTheInterstitialComesFromTheDisplayNetwork) {
  MenuWorld m;
  game::AdsManager::Instance->initDisplayNetworkInterstitial("interstitial-unit");
  auto interstitial =
      std::dynamic_pointer_cast<platform::FakeDisplayInterstitial>(game::AdsManager::Instance->interstitial);
  ASSERT_NE(interstitial, nullptr);
  interstitial->loaded = true;
  m.open();
  m.listener().InitializeMission();
  EXPECT_EQ(interstitial->shown, 1);
  EXPECT_EQ(m.ads.video->shown, 0);
  EXPECT_EQ(m.g.scene_loader().requests(), std::vector<std::string>{"Gameplay"});
}

// The shown energy, one less than the stored, is compared with the cost of 1. A stored 2 shows 1
// and starts; a stored 1 shows 0 and is refused.
TEST(LevelSelection, AMissionNeedsTheShownEnergyAtLeastItsCost) {
  struct Case {
    int stored;
    bool starts;
  };
  for (const Case c : {Case{0, false}, Case{1, false}, Case{-4, false}, Case{2, true}, Case{11, true}}) {
    SCOPED_TRACE("totalenergy " + std::to_string(c.stored));
    MenuWorld m;
    m.store().set_int("totalenergy", c.stored);
    // With no time since the last quit the catch-up grants nothing, so the stored number is the
    // one tested.
    m.last_quit_ago(std::chrono::seconds(0));
    m.open();
    m.press("SelectLevel1");
    // Drops the ad calls made while the menu opened, so that an empty journal below proves the
    // refused start made none.
    m.ads.journal->clear();
    m.press("StartMission");
    if (c.starts) {
      EXPECT_EQ(m.store().get_int("totalenergy"), c.stored - 1);
      EXPECT_EQ(m.g.scene_loader().requests().size(), 1u);
      continue;
    }
    EXPECT_EQ(m.store().get_int("totalenergy"), c.stored);
    EXPECT_TRUE(m.g.scene_loader().requests().empty());
    EXPECT_TRUE(m.ads.journal->calls().empty());
    ASSERT_TRUE(m.shown("messageBox"));
    EXPECT_EQ(m.text("Message").text, "Not Enough Energy");
    // The message hides itself within this time, without a press.
    m.g.seconds(2.5);
    EXPECT_FALSE(m.shown("messageBox"));
    EXPECT_EQ(m.g.world().scene_name(), "Main_Menu");
  }
}

// The check belongs to starting a mission, not to the charge itself: 3 less 5 is stored as -2 and
// shown as -3/10.
TEST(LevelSelection, ReduceEnergyChargesTheRecordedCostWithoutACheck) {
  MenuWorld m;
  m.store().set_int("totalenergy", 3);
  m.last_quit_ago(std::chrono::seconds(0));
  m.open();
  m.listener().SelectEnergy(5);
  m.listener().ReduceEnergy();
  EXPECT_EQ(m.store().get_int("totalenergy"), -2);
  EXPECT_EQ(m.text("energyText").text, "-3/10");
}

TEST(LevelSelection, StoyLoadMarksAReloadAndOpensTheLoadingPanel) {
  MenuWorld m;
  Constants::sceneToLoad = 1;
  m.open();
  m.press("StoyLoad");
  EXPECT_EQ(Constants::sceneToLoad, 3);
  EXPECT_NE(m.g.world().find("Loading(Clone)"), nullptr);
  m.g.frames(2);
  EXPECT_EQ(m.g.world().scene_name(), "Gameplay");
  EXPECT_TRUE(m.g.scene_loader().requests().empty());  // a direct load, not the loading screen
}

// Entering mode 1 leads back to the level list, with no scene loaded; it only sets sceneToLoad and
// swaps the two sub-panels.
TEST(LevelSelection, TheModeSubPanelDescribesTheModeAndEntersIt) {
  MenuWorld m;
  m.open();
  m.press("BacktoModeSelectionfromStory");
  ASSERT_TRUE(m.shown("modeSelectionPanel"));
  EXPECT_FALSE(m.shown("levelSelection"));
  EXPECT_TRUE(m.shown("modeDemoText"));

  m.press("SelectMode2");
  EXPECT_EQ(Constants::selectedMode, 2);
  EXPECT_FALSE(m.shown("modeDemoText"));
  ASSERT_TRUE(m.shown("ModeDescriptionPanel"));
  const auto& modes = game::story_table(m.g.world())->mode_descriptions();
  // The label is looked up once and read again after the second pick, which works because the same
  // label is refilled.
  eng::Text& description =
      *m.element("ModeDescriptionPanel").find_descendant("descriptionText")->get_component<eng::Text>();
  EXPECT_EQ(description.text, modes[1]);
  m.press("SelectMode1");  // replaced in place
  EXPECT_EQ(description.text, modes[0]);
  EXPECT_EQ(game::ModeDescription::Instance->currentChapter, 0);

  m.press("InitializeMode");
  EXPECT_EQ(Constants::sceneToLoad, 1);
  EXPECT_TRUE(m.shown("levelSelection"));
  EXPECT_FALSE(m.shown("modeSelectionPanel"));
}

// The two visible buttons show that the sub-panel is open, so the third is hidden on its own
// account.
TEST(LevelSelection, TheThirdModeWhichHasNothingToPlayIsHidden) {
  MenuWorld m;
  m.open();
  m.press("BacktoModeSelectionfromStory");
  EXPECT_TRUE(m.shown("SelectMode1"));
  EXPECT_TRUE(m.shown("SelectMode2"));
  EXPECT_FALSE(m.shown("SelectMode3"));
}

// Mode 3 has no visible button, so it is selected through the listener. InitializeMode must then
// leave sceneToLoad at 1 and request nothing, whereas mode 2 sets it to 2 and requests gameplay at
// once.
TEST(LevelSelection, ModeThreeOnlyClicksAndSurvivalLoadsGameplayWithoutAnAd) {
  MenuWorld m;
  Constants::sceneToLoad = 1;
  m.open();
  m.listener().SelectMode(3);
  // Comes after SelectMode, so the click checked next belongs to InitializeMode.
  m.silence();
  m.listener().InitializeMode();
  EXPECT_TRUE(m.playing("buttonclick"));
  EXPECT_EQ(Constants::sceneToLoad, 1);
  EXPECT_TRUE(m.g.scene_loader().requests().empty());

  m.ads.journal->clear();
  m.listener().SelectMode(2);
  m.listener().InitializeMode();
  EXPECT_TRUE(m.g.log().contains(eng::LogLevel::info, "thiis"));
  EXPECT_EQ(Constants::sceneToLoad, 2);
  EXPECT_EQ(m.g.scene_loader().requests(), std::vector<std::string>{"Gameplay"});
  EXPECT_TRUE(m.ads.journal->shows().empty());
}

// The values 0 and 5 lie just outside the valid range and must stay silent. Even the valid
// chapters only click: selectedChapter is still 0 at the end.
TEST(LevelSelection, ChapterButtonsClickForTheFourChaptersOnly) {
  MenuWorld m;
  m.open();
  for (int chapter : {1, 2, 3, 4, 0, 5}) {
    m.silence();
    m.listener().ChapterSelection(chapter);
    EXPECT_EQ(m.playing("buttonclick"), chapter >= 1 && chapter <= 4) << chapter;
  }
  EXPECT_EQ(Constants::selectedChapter, 0);
  EXPECT_EQ(m.element("ChaptersDescriptionPanel").find_descendant("descriptionText")->get_component<eng::Text>()->text,
            "");
}

// Chapter 3 is set before open() and reads entry 2 of the descriptions, because the table counts
// from 0.
TEST(LevelSelection, TheChapterDescriptionShowsTheSelectedChapter) {
  MenuWorld m;
  Constants::selectedChapter = 3;
  m.open();
  EXPECT_EQ(m.element("ChaptersDescriptionPanel").find_descendant("descriptionText")->get_component<eng::Text>()->text,
            game::story_table(m.g.world())->chapter_descriptions()[2]);
}

// currentWeapon is set before open(), since the image and the name are expected as soon as the
// menu is up. The whole array is searched for empty entries, so no gun is handed on without an
// image name.
TEST(LevelSelection, TheMenuShowsTheChosenGunAndHandsTheGunImagesToTheHud) {
  MenuWorld m;
  Constants::currentWeapon = 2;
  m.open();
  EXPECT_EQ(m.element("weaponImg").get_component<eng::Image>()->sprite, "Pump Shotgun");
  EXPECT_EQ(m.text("weaponName").text, "Pump Shotgun");
  EXPECT_EQ(Constants::gunsImagesArray[0], "Service Pistol");
  EXPECT_TRUE(std::none_of(Constants::gunsImagesArray.begin(), Constants::gunsImagesArray.end(),
                           [](const std::string& s) { return s.empty(); }));
}

// Back works in two steps, first from the levels to the mode sub-panel and then out to the
// inventory. sceneToLoad must come through both unchanged.
TEST(LevelSelection, BackGoesToTheModeSubPanelThenToTheInventoryAndReplaysTheOpeningAnimation) {
  MenuWorld m;
  Constants::sceneToLoad = 1;
  m.open();
  auto* animator = m.menu->get_component<game::MenuAnimator>();
  // The opening animation has to finish first, or the restart checked below could not be told from
  // one still near its start.
  m.g.seconds(1.0);
  EXPECT_FLOAT_EQ(animator->progress(), 1.0f);
  m.press("BacktoModeSelectionfromStory");
  EXPECT_EQ(m.element("modeSelectionPanel").get_component<game::ModeAnimStart>()->anim.get(), animator);
  // No frame runs between the press and this check, so a restarted animation stands at exactly
  // zero.
  EXPECT_FLOAT_EQ(animator->elapsed(), 0.0f);

  m.silence();
  m.press("BacktoMainMenu");
  EXPECT_TRUE(m.playing("back"));
  m.g.frames(1);
  EXPECT_EQ(m.g.world().find_with_tag(game::tags::ModeMenu), nullptr);
  EXPECT_NE(m.g.world().find_with_tag(game::tags::InventoryMenu), nullptr);
  EXPECT_EQ(Constants::sceneToLoad, 1);
}

// Holds the menu to a naming rule on which the presses in the other tests rely: a button is called
// after its operation, followed by the whole-number argument if it has one. SelectLevel with 5
// must therefore sit on "SelectLevel5".
TEST(LevelSelectionMenu, EveryButtonCallsAnOperationOfItsNameAndFitsTheScreen) {
  MenuWorld m;
  m.open();
  ASSERT_EQ(m.menu->tag(), "ModeMenu");
  ASSERT_EQ(m.menu->name(), "LevelSelectionMenu(Clone)");
  int buttons = 0;
  for (eng::Button* button : m.menu->get_components_in_children<eng::Button>(true)) {
    ++buttons;
    ASSERT_EQ(button->on_click.size(), 1u) << button->object().name();
    const eng::Binding& binding = button->on_click[0];
    std::string expected = binding.operation;
    if (const int* argument = std::get_if<int>(&binding.argument)) expected += std::to_string(*argument);
    EXPECT_EQ(button->object().name(), expected);
    ASSERT_TRUE(binding.target);
    // The target must really offer the operation, so a misspelt binding fails here and not at a
    // player's press.
    EXPECT_TRUE(binding.target->operations()->contains(binding.operation)) << binding.operation;
  }
  // Twenty levels, four chapters, three modes and seven single buttons make at least 34. The lower
  // bound also keeps the loop above from passing on an empty menu.
  EXPECT_GE(buttons, 20 + 4 + 3 + 7);
  for (auto* layout : m.menu->get_components_in_children<eng::RectLayout>(true)) {
    const eng::Rect r = layout->rect();
    // The screen is 1280 by 720, and half a unit is allowed on each side for rounding.
    EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= 1280.5f && r.y + r.height <= 720.5f)
        << layout->object().name() << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
  }
  // Tests look these objects up by name, so renaming one breaks them; this list reports which is
  // absent.
  for (std::string_view field :
       {"energyText", "timer", "progressText", "progressFillImage", "bonusCashText", "weaponImg", "weaponName",
        "modeDemoText", "MissionsPanel", "ModeDescriptionPanel", "levelSelection", "modeSelectionPanel"}) {
    EXPECT_NE(m.menu->find_descendant(field), nullptr) << field;
  }
}

}  // namespace

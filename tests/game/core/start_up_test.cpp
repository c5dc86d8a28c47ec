/*
 * Checks the game's start-up, its menu panels and scene changes, and the static Constants shared
 * between scenes. Most tests build a GameWorld, run a few frames so that the start scene can open
 * its menus, act, and run frames again before looking at the result. Objects belong to a scene and
 * go with it, while Constants and the audio manager carry over. Because Constants is static, tests
 * plant unusual values to see whether a step resets or keeps them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string_view>

#include "content/menus/menu_templates.h"
#include "engine/audio/audio_backend.h"
#include "engine/core/object.h"
#include "game/audio/audio_manager.h"
#include "game/core/constants.h"
#include "game/core/panels.h"
#include "support/game_world.h"
#include "support/require.h"

namespace {

using game::Constants;
using testing_support::GameWorld;

// Collects the visible root objects as "name [tag]", with empty brackets for an untagged one.
// Objects already marked destroyed are skipped, as the world may still list them. Being a set, it
// does not show duplicates.
std::set<std::string> active_roots(eng::World& world) {
  std::set<std::string> names;
  for (eng::Object* root : world.roots()) {
    if (root->active_self() && !root->is_destroyed()) names.insert(root->name() + " [" + root->tag() + "]");
  }
  return names;
}

// Stops with a named failure if the manager or its "mainmenu" sound is missing. The reference
// points into the manager, so it is looked up anew at each use.
game::Sound& music() {
  game::AudioManager& audio = testing_support::require(game::AudioManager::Instance.get(), "AudioManager::Instance");
  return testing_support::require(audio.find("mainmenu"), "the sound \"mainmenu\"");
}

TEST(StartUp, TheStartSceneResetsTheModeStartsTheMusicAndOpensTheMainMenuAndDailyRewards) {
  GameWorld g;
  // Neither planted value is the expected one: 2 must come back as 0, and a time scale of 0 as 1,
  // so a start scene that reset nothing would fail.
  Constants::sceneToLoad = 2;
  g.world().time().time_scale = 0.0f;
  g.frames(3);
  EXPECT_EQ(Constants::sceneToLoad, 0);
  EXPECT_EQ(g.world().time().time_scale, 1.0f);
  ASSERT_TRUE(game::AudioManager::Instance);
  EXPECT_TRUE(music().source->is_playing());
  EXPECT_FLOAT_EQ(music().source->volume(), 1.0f);
  auto roots = active_roots(g.world());
  EXPECT_TRUE(roots.contains("MainMenu(Clone) [MainMenu]"));
  EXPECT_TRUE(roots.contains("DailyRewardsLandscapeCustom(Clone) []"));
  EXPECT_EQ(g.world().scene_name(), "Main_Menu");
  EXPECT_EQ(g.world().scene_index(), 0);
}

TEST(StartUp, ReturningToTheMenuFromAPausedGameRestartsTimeAndTheMusicFromTheBeginning) {
  GameWorld g;
  g.frames(2);
  Constants::sceneToLoad = 1;
  Constants::selectedLevel = 4;
  // Turned down to 0.045 so that the full volume expected after the return can only come from the
  // menu scene starting the music afresh.
  game::AudioManager::Instance->SetBgMusicVolume("mainmenu", 0.045f);
  g.world().load_scene("Gameplay");
  g.frames(2);
  g.world().time().time_scale = 0.0f;  // paused
  // The load must go through although the time scale is 0; a paused game would otherwise never get
  // back to the menu.
  g.world().load_scene("Main_Menu");
  g.frames(2);
  EXPECT_EQ(Constants::sceneToLoad, 0);
  EXPECT_EQ(Constants::selectedLevel, 4);  // the last choice is kept
  EXPECT_EQ(g.world().time().time_scale, 1.0f);
  EXPECT_FLOAT_EQ(music().source->volume(), 1.0f);
  // Exactly one main menu: returning must not leave an older one beside the new.
  EXPECT_EQ(g.world().find_all_with_tag(game::tags::MainMenu).size(), 1u);
}

TEST(LoadingPanel, ReloadsTheGameplaySceneKeepingTheGameState) {
  GameWorld g;
  g.frames(2);
  g.world().load_scene("Gameplay");
  g.frames(2);
  // Values other than the initial ones, so that a reload which reset the state would show up
  // below.
  Constants::sceneToLoad = 2;
  Constants::selectedLevel = 7;
  Constants::currentWeapon = 3;
  const double game_time_before = g.world().time().game_time;
  ASSERT_NE(game::open_panel(g.world(), game::menus::Loading), nullptr);
  g.frames(1);  // the panel starts in the frame after it was made, and asks for the load
  EXPECT_EQ(g.world().scene_name(), "Gameplay");
  EXPECT_EQ(g.world().find("Loading(Clone)"), nullptr);  // replaced with the scene
  // Level time starts again with the reloaded scene while game time runs on. As the scene name is
  // the same before and after, this and the vanished panel are the proof that a reload took place.
  EXPECT_LT(g.world().time().level_time, 1e-9);
  EXPECT_GT(g.world().time().game_time, game_time_before);
  EXPECT_EQ(Constants::sceneToLoad, 2);
  EXPECT_EQ(Constants::selectedLevel, 7);
  EXPECT_EQ(Constants::currentWeapon, 3);
  EXPECT_TRUE(g.scene_loader().requests().empty());  // direct load, not through the loading screen
}

// The game's menu templates, written out here rather than taken from the table the content
// registers from, so a template dropped or retagged there shows up as a failure.
struct ExpectedTemplate {
  std::string_view path;
  std::string_view tag;  // empty where the panel has no root tag
};
// The order does not matter to the tests. A tag may appear twice, as "MainMenu" does for the main
// menu and the mode selection, but each path must be listed once.
constexpr ExpectedTemplate kExpectedTemplates[] = {
    {"Menus/MainMenu", "MainMenu"},
    {"Menus/DailyRewardsLandscapeCustom", ""},
    {"Menus/modeselections", "MainMenu"},
    {"Menus/Inventory", "InventoryMenu"},
    {"Menus/LevelSelectionMenu", "ModeMenu"},
    {"Menus/QuitMenu", "QuitMenu"},
    {"Menus/MoreGamesMenu", ""},
    {"Menus/SettingsMenu", "SettingsMenu"},
    {"Menus/ControlsMenu", "ControlsMenu"},
    {"Menus/TouchLayoutMenu", "TouchLayoutMenu"},
    {"Menus/GamePauseMenu", "PausedMenu"},
    {"Menus/MedikitPanel", "MedikitMenu"},
    {"Menus/GranadePanel", "GranadeMenu"},
    {"Menus/OtherOptions", "OtherOptionsPanel"},
    {"Menus/LevelClearMenu", "ClearMenu"},
    {"Menus/LevelFailMenu", "FailedMenu"},
    {"Menus/Loading", ""},
};

TEST(MenuTemplates, EveryPathIsRegisteredWithItsRootNameAndTag) {
  GameWorld g;
  for (const ExpectedTemplate& expected : kExpectedTemplates) {
    SCOPED_TRACE(std::string(expected.path));
    ASSERT_TRUE(g.world().templates().contains(expected.path));
    eng::Object* panel = g.world().instantiate(expected.path);
    ASSERT_NE(panel, nullptr);
    // Takes the part after the last slash: for "Menus/QuitMenu" the slash is at 5, the name starts
    // at 6, and the object is expected to be called "QuitMenu(Clone)".
    const std::string name(expected.path.substr(expected.path.rfind('/') + 1));
    EXPECT_EQ(panel->name(), name + "(Clone)");
    EXPECT_EQ(panel->tag(), expected.tag);
    EXPECT_EQ(panel->parent(), nullptr);
    // Destroyed, then given a frame to go, so that each panel is out of the way before the next is
    // made.
    g.world().destroy(*panel);
    g.frames(1);
  }
}

TEST(MenuTemplates, TheContentRegistersNoTemplateBeyondTheExpectedOnes) {
  const auto& table = content::menu_template_table();
  // The size check also catches a path registered twice, which the search below would accept. A
  // new template must be added to both tables.
  EXPECT_EQ(table.size(), std::size(kExpectedTemplates));
  for (const auto& info : table) {
    const bool expected = std::any_of(std::begin(kExpectedTemplates), std::end(kExpectedTemplates),
                                      [&](const ExpectedTemplate& e) { return e.path == info.path; });
    EXPECT_TRUE(expected) << "unexpected template " << info.path;
  }
}

TEST(Panels, ReplacingThroughASharedTagClosesWhicheverOfTheTwoIsOpen) {
  GameWorld g;
  g.frames(2);
  // The main menu and the mode selection share the tag "MainMenu".
  eng::Object* modes = game::replace_panel(g.world(), game::tags::MainMenu, game::menus::modeselections);
  ASSERT_NE(modes, nullptr);
  // The tag already finds the new panel before any frame has run, so the old one no longer answers
  // to it; the frame below then removes the old object itself.
  EXPECT_EQ(g.world().find_with_tag(game::tags::MainMenu), modes);
  g.frames(1);
  EXPECT_EQ(g.world().find("MainMenu(Clone)"), nullptr);
  game::replace_panel(g.world(), game::tags::MainMenu, game::menus::MainMenu);
  g.frames(1);
  EXPECT_EQ(g.world().find("modeselections(Clone)"), nullptr);
  EXPECT_NE(g.world().find("MainMenu(Clone)"), nullptr);
  // Closing a panel that is not open is no error; it just returns false.
  EXPECT_FALSE(game::close_panel(g.world(), game::tags::QuitMenu));
}

TEST(Panels, SceneLoadsByNameGoThroughTheSceneLoader) {
  GameWorld g;
  g.frames(1);
  game::load_scene_by_name(g.world(), game::scenes::kGameplay);
  g.frames(1);
  // One request is recorded, in contrast to the loading panel's reload, which leaves this list
  // empty. The assertion also protects the index below.
  ASSERT_EQ(g.scene_loader().requests().size(), 1u);
  EXPECT_EQ(g.scene_loader().requests()[0], "Gameplay");
  EXPECT_EQ(g.world().scene_name(), "Gameplay");
  // Only the audio manager came along; the menus went with the old scene.
  EXPECT_EQ(g.world().find_with_tag(game::tags::MainMenu), nullptr);
  EXPECT_TRUE(game::AudioManager::Instance);
}

TEST(Constants, StartFromTheirInitialValuesAndSurviveSceneLoads) {
  GameWorld g;
  g.frames(1);
  EXPECT_EQ(Constants::selectedChapter, 0);
  EXPECT_EQ(Constants::selectedLevel, 0);
  EXPECT_EQ(Constants::enemiesLeft, 0);
  EXPECT_FALSE(Constants::allEnemiesDead);
  for (const auto& image : Constants::gunsImagesArray) EXPECT_TRUE(image.empty());
  // Planted before the load and looked for after it; both differ from what a reset would leave,
  // judging allEnemiesDead by the check above.
  Constants::allEnemiesDead = true;
  Constants::energyToReduce = 2;
  Constants::sceneToLoad = 2;  // survival: the story controller steps aside and resets nothing
  g.world().load_scene("Gameplay");
  g.frames(2);
  EXPECT_TRUE(Constants::allEnemiesDead);
  EXPECT_EQ(Constants::energyToReduce, 2);
}

TEST(Constants, ConsoleFieldsReadAndWriteInDeclaredOrder) {
  // No GameWorld is made here, so the test sets the statics to a known state itself.
  Constants::reset_to_initial();
  const auto& fields = game::constants_fields();
  std::vector<std::string> names;
  for (const auto& f : fields) names.emplace_back(f.name);
  // Names and order are both fixed: adding, renaming or moving a field means changing this list.
  EXPECT_EQ(names, (std::vector<std::string>{"gunsImagesArray", "energyToReduce", "selectedMode", "selectedChapter",
                                             "allEnemiesDead", "enemiesLeft", "sceneToLoad", "selectedLevel",
                                             "currentWeapon"}));
  struct Case {
    std::string_view field;
    std::string_view text;
    bool accepted;
  };
  // An int field takes a whole number, negative ones included, but no word and no fraction. A bool
  // field takes "true" but not "1", and the image array cannot be written from text.
  for (const Case& c :
       {Case{"sceneToLoad", "2", true}, Case{"sceneToLoad", "two", false}, Case{"sceneToLoad", "2.5", false},
        Case{"allEnemiesDead", "true", true}, Case{"allEnemiesDead", "1", false}, Case{"selectedLevel", "-3", true},
        Case{"gunsImagesArray", "x", false}}) {
    SCOPED_TRACE(std::string(c.field) + " " + std::string(c.text));
    for (const auto& f : fields) {
      // A misspelt field name in a case would match nothing and pass unnoticed, so each name must
      // be one from the list checked above.
      if (f.name != c.field) continue;
      EXPECT_EQ(f.write(c.text), c.accepted);
      if (c.accepted) {
        // An accepted text must read back unchanged: "-3" written gives "-3", not some other
        // spelling of the number.
        EXPECT_EQ(f.read(), c.text);
      }
    }
  }
  // Puts the statics back, or values such as selectedLevel -3 would leak into whatever runs next
  // in this process.
  Constants::reset_to_initial();
}

}  // namespace

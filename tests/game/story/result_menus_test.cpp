// The level result menus: progress and bonus on a clear, Restart through "Menus/Loading", Menu
// with an interstitial back to the start scene, Next to the following level (not offered after
// the last level), and the fail menu stopping the menu music.

#include <gtest/gtest.h>

#include "engine/store/memory_store.h"
#include "game/audio/audio_manager.h"
#include "game/core/game_services.h"
#include "story_world.h"
#include "support/require.h"

namespace {

using game::Constants;
using story_test::StoryWorld;

// Clears the running level by killing its enemies and waits for the clear menu.
game::LevelClearMenuScript& clear(StoryWorld& s) {
  // An end request is ignored while another sequence runs, so call this only on a level that is
  // not yet ending, or the wait below times out.
  s.kill_all_enemies();
  // ASSERT_TRUE works only in functions returning void, so a timeout is recorded here and the
  // lookup below still runs. Six seconds covers the 5.5 the sequence takes.
  EXPECT_TRUE(s.run_until([&] { return s.clear_menu_open(); }, 6.0));
  s.frames(1);  // the panel starts before its first frame
  eng::Object& menu = testing_support::require(s.world().find_with_tag(game::tags::ClearMenu), "the level clear menu");
  return testing_support::require(menu.get_component<game::LevelClearMenuScript>(), "the LevelClearMenuScript");
}

// Kills the player through the same damage path as a fight, so the death hook, the fail sequence
// and the panel all take part. The player is the one play() found, so call this after play() and
// before any other ending.
game::LevelFailMenuScript& fail(StoryWorld& s) {
  s.player().damage(1000.0f);
  EXPECT_TRUE(s.run_until([&] { return s.fail_menu_open(); }, 6.0));
  s.frames(1);
  eng::Object& menu = testing_support::require(s.world().find_with_tag(game::tags::FailedMenu), "the level fail menu");
  return testing_support::require(menu.get_component<game::LevelFailMenuScript>(), "the LevelFailMenuScript");
}

// Read from the published story table, so the expected cash follows the level data when a bonus
// changes.
int bonus(StoryWorld& s, int level) { return game::story_table(s.world())->bonus(level); }

TEST(LevelClearMenu, ReplayingAnEarlierLevelKeepsTheProgressAndPaysTheBonusAgain) {
  StoryWorld s;
  s.store().set_int("UnlockedLevels", 5);
  s.store().set_int("TotalCash", 50);
  s.play(2);
  clear(s);
  // Level 2 lies below the stored 5, so the progress must not drop to 2, while the cash still
  // grows from 50 by the bonus of level 2.
  EXPECT_EQ(s.store().get_int("UnlockedLevels"), 5);
  EXPECT_EQ(s.store().get_int("TotalCash"), 50 + bonus(s, 2));
  eng::Object* label = s.world().find_with_tag(game::tags::ClearMenu)->find_descendant("bonusCashText");
  ASSERT_NE(label, nullptr);
  // The label shows the bonus alone, not the new total.
  EXPECT_EQ(label->get_component<eng::Text>()->text, std::to_string(bonus(s, 2)));
}

TEST(LevelClearMenu, TheUnlockAndTheBonusAreSavedTogether) {
  StoryWorld s;
  // Level 3 is the one right after the stored progress, so clearing it writes both keys.
  s.store().set_int("UnlockedLevels", 2);
  s.play(3);
  clear(s);
  EXPECT_EQ(s.store().get_int("UnlockedLevels"), 3);
  // Two separate saves could leave an unlock without its bonus, or the reverse, if the game
  // stopped between them. The cast to a reference throws if the store is of another type, which
  // fails the test.
  EXPECT_TRUE(dynamic_cast<eng::MemoryStore&>(s.store()).saved_together({"UnlockedLevels", "TotalCash"}));
}

TEST(LevelClearMenu, NextAfterTheHighestLevelPlaysTheFollowingOneWhichThenRaisesTheProgress) {
  StoryWorld s;
  s.store().set_int("UnlockedLevels", 2);
  s.play(3);
  game::LevelClearMenuScript& menu = clear(s);
  EXPECT_EQ(s.store().get_int("UnlockedLevels"), 3);
  // Counted after clear(), whose sequence has already shown its own ad, so the comparison below
  // sees only what Next() adds.
  const std::size_t ads = s.interstitials();
  menu.Next();
  EXPECT_EQ(Constants::sceneToLoad, 1);
  EXPECT_EQ(Constants::selectedLevel, 4);
  EXPECT_EQ(s.store().get_int("CurrentLevel"), 4);
  // Stops here when nothing was requested, since back() on an empty vector is undefined.
  ASSERT_FALSE(s.game().scene_loader().requests().empty());
  EXPECT_EQ(s.game().scene_loader().requests().back(), "Gameplay");
  // Next() only asks for the scene; the load itself happens in the frames that follow.
  s.frames(2);
  EXPECT_NE(s.world().find("Level4(Clone)"), nullptr);
  EXPECT_EQ(s.interstitials(), ads);  // no ad on the way to the next level
  // play() did this for level 3, but Next() loads level 4 without it. player() also still returns
  // what play() found, so go on with clear(), which looks the enemies up afresh, and not with
  // fail().
  s.fakes().video->ready = true;
  clear(s);
  EXPECT_EQ(s.store().get_int("UnlockedLevels"), 4);
}

TEST(LevelClearMenu, TheLastLevelOffersNoNext) {
  StoryWorld s;
  s.store().set_int("UnlockedLevels", 19);
  s.play(20);
  game::LevelClearMenuScript& menu = clear(s);
  eng::Object* next = s.world().find_with_tag(game::tags::ClearMenu)->find_descendant("Next");
  ASSERT_NE(next, nullptr);
  EXPECT_FALSE(next->active_self());
  // An inactive button refuses the press and returns false.
  EXPECT_FALSE(next->get_component<eng::Button>()->press());
  // Called directly, past the hidden button: the method must itself refuse to go beyond level 20,
  // leaving the selection alone and requesting no scene.
  menu.Next();
  EXPECT_EQ(Constants::selectedLevel, 20);
  EXPECT_TRUE(s.game().scene_loader().requests().empty());
  EXPECT_EQ(s.store().get_int("UnlockedLevels"), 20);
}

TEST(LevelClearMenu, NextIsOfferedBeforeTheLastLevel) {
  StoryWorld s;
  s.store().set_int("UnlockedLevels", 18);
  s.play(19);
  clear(s);
  // The upper edge of the rule: level 20 still follows level 19, and this clear has just opened
  // it.
  EXPECT_TRUE(s.world().find_with_tag(game::tags::ClearMenu)->find_descendant("Next")->active_self());
}

TEST(LevelClearMenu, NextPressedTwiceBeforeTheLoadPlaysOnlyTheFollowingLevel) {
  StoryWorld s;
  s.store().set_int("UnlockedLevels", 2);
  s.play(3);
  game::LevelClearMenuScript& menu = clear(s);
  menu.Next();
  // If this call counted, level 5 would be selected, and the Menu() after it would request a
  // second scene. The first choice wins until the load is done.
  menu.Next();
  menu.Menu();
  EXPECT_EQ(Constants::selectedLevel, 4);
  EXPECT_EQ(s.store().get_int("CurrentLevel"), 4);
  EXPECT_EQ(s.game().scene_loader().requests().size(), 1u);
  s.frames(2);
  EXPECT_NE(s.world().find("Level4(Clone)"), nullptr);
}

TEST(LevelClearMenu, ALevelTheProgressHasNotOpenedIsNotOfferedAsNext) {
  // Level 5 played with only level 1 cleared (an old save, or the console): clearing it opens
  // level 2, not level 6.
  StoryWorld s;
  s.store().set_int("UnlockedLevels", 0);
  s.play(5);
  game::LevelClearMenuScript& menu = clear(s);
  // A clear beyond the progress raises it by one, 0 to 1, and does not jump to 5. Level 6
  // therefore stays closed and Next is hidden.
  EXPECT_EQ(s.store().get_int("UnlockedLevels"), 1);
  EXPECT_FALSE(s.world().find_with_tag(game::tags::ClearMenu)->find_descendant("Next")->active_self());
  menu.Next();
  EXPECT_EQ(Constants::selectedLevel, 5);
  EXPECT_TRUE(s.game().scene_loader().requests().empty());
}

TEST(LevelResultMenus, RestartReloadsTheSameLevelThroughLoadingWithoutAnAd) {
  // Both panels must restart alike. Each pass builds its own world, as a level has only one
  // ending.
  for (bool cleared : {true, false}) {
    SCOPED_TRACE(cleared ? "clear menu" : "fail menu");
    StoryWorld s;
    s.play(6);
    if (cleared) {
      clear(s).Restart();
    } else {
      fail(s).Restart();
    }
    const std::size_t ads = s.interstitials();
    // The loading panel is there as soon as Restart() returns; the reload follows within the next
    // three frames.
    EXPECT_NE(s.world().find("Loading(Clone)"), nullptr);
    s.frames(3);
    EXPECT_EQ(s.world().scene_name(), "Gameplay");
    EXPECT_EQ(Constants::sceneToLoad, 1);
    EXPECT_EQ(Constants::selectedLevel, 6);
    EXPECT_NE(s.world().find("Level6(Clone)"), nullptr);
    EXPECT_FALSE(s.clear_menu_open());
    EXPECT_FALSE(s.fail_menu_open());
    EXPECT_EQ(s.interstitials(), ads);
    // The restart does not go through the scene loader, unlike Next() and Menu(), which leave a
    // request there.
    EXPECT_TRUE(s.game().scene_loader().requests().empty());
  }
}

TEST(LevelResultMenus, RestartWorksWhenThePanelCanNoLongerBeFound) {
  StoryWorld s;
  s.play(1);
  game::LevelFailMenuScript& menu = fail(s);
  // fail() finds the panel by its tag, so the tag is cleared only afterwards. From here a lookup
  // by tag comes back empty, and Restart() must work without it.
  menu.object().set_tag("");
  menu.Restart();
  s.frames(3);
  EXPECT_EQ(s.world().scene_name(), "Gameplay");
  EXPECT_NE(s.world().find("Level1(Clone)"), nullptr);
}

TEST(LevelResultMenus, MenuRequestsAnInterstitialAndLoadsTheStartScene) {
  for (bool cleared : {true, false}) {
    SCOPED_TRACE(cleared ? "clear menu" : "fail menu");
    StoryWorld s;
    s.play(1);
    if (cleared) {
      clear(s);
    } else {
      fail(s);
    }
    // The end sequence has already shown one ad, so a video is made ready again for the one Menu
    // asks for.
    s.fakes().video->ready = true;
    const std::size_t ads = s.interstitials();
    auto* target = s.world().find_with_tag(cleared ? game::tags::ClearMenu : game::tags::FailedMenu);
    ASSERT_NE(target, nullptr);
    eng::Object* button = target->find_descendant("Menu");
    ASSERT_NE(button, nullptr);
    // Pressing the button, and not calling Menu(), also checks that the panel connects the two.
    EXPECT_TRUE(button->get_component<eng::Button>()->press());
    EXPECT_EQ(Constants::sceneToLoad, 0);
    EXPECT_EQ(s.interstitials(), ads + 1);
    ASSERT_EQ(s.game().scene_loader().requests().size(), 1u);
    EXPECT_EQ(s.game().scene_loader().requests().back(), "Main_Menu");
    s.frames(2);
    EXPECT_EQ(s.world().scene_name(), "Main_Menu");
  }
}

TEST(LevelFailMenu, StopsTheMenuMusicAndPaysNothing) {
  StoryWorld s;
  s.store().set_int("TotalCash", 10);
  s.store().set_int("UnlockedLevels", 0);
  s.play(1);
  game::Sound* music = game::AudioManager::Instance->find("mainmenu");
  ASSERT_NE(music, nullptr);
  game::AudioManager::Instance->Play("mainmenu");
  s.frames(1);
  // These two checks prove that the music was audible before the death; without them the silence
  // below would prove nothing.
  EXPECT_FLOAT_EQ(music->source->volume(), 0.045f);
  EXPECT_TRUE(music->source->is_playing());
  fail(s);
  s.frames(1);
  EXPECT_FALSE(music->source->is_playing());
  // Neither the cash nor the progress moves from the values stored before the level.
  EXPECT_EQ(s.store().get_int("TotalCash"), 10);
  EXPECT_EQ(s.store().get_int("UnlockedLevels"), 0);
}

}  // namespace

/*
 * Checks the mode selection panel: the progress and survival time it shows, the mode it sets
 * before the inventory opens, the delayed way back to the main menu, and its button for the daily
 * reward panel. The tests reach the panel through open_mode_selection, and those that need saved
 * values write them to the store before that call. The chosen mode lives in the static
 * game::Constants::sceneToLoad, which is not part of any one world.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/store/store.h"
#include "front_end_world.h"
#include "game/audio/audio_manager.h"
#include "game/core/constants.h"
#include "game/core/panels.h"
#include "platform/rewards/calendar_panel.h"

namespace {

using frontend_testing::FrontEndWorld;

// Two frames let the main menu open, and two more let the mode selection replace it. ASSERT_EQ
// needs a function returning void, and a failure there leaves only this helper, not the calling
// test.
void open_mode_selection(FrontEndWorld& f) {
  f.frames(2);
  f.press("playbtn");
  f.frames(2);
  ASSERT_EQ(f.count_open("modeselections"), 1);
}

TEST(ModeSelection, AFreshSaveShowsTheFirstLevelOpenAndZeroSeconds) {
  FrontEndWorld f;
  open_mode_selection(f);
  EXPECT_EQ(f.text_of("missionsProgress"), "1/20");
  EXPECT_EQ(f.text_of("longestSurvivalTime"), "0 Sec");
}

TEST(ModeSelection, ProgressAndSurvivalTimeComeFromTheStoreRoundedHalfToEven) {
  struct Case {
    int unlocked;
    float survival;
    const char* progress;
    const char* time;
  };
  // Progress is the unlocked count plus one, capped at 20: 7 gives 8/20, while 19, 20 and 25 all
  // give 20/20. Times that end in exactly .5 go to the even neighbour, so 72.5 shows 72, 73.5
  // shows 74 and 2.5 shows 2; rounding halves up would give 73 and 3 for the first and last.
  const Case cases[] = {{7, 72.5f, "8/20", "72 Sec"},
                        {0, 73.5f, "1/20", "74 Sec"},
                        {19, 73.4f, "20/20", "73 Sec"},
                        {20, 1.0f, "20/20", "1 Sec"},  // every level cleared
                        {25, 1.2f, "20/20", "1 Sec"},
                        {3, 2.5f, "4/20", "2 Sec"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    FrontEndWorld f;
    f.world().store().set_int("UnlockedLevels", c.unlocked);
    f.world().store().set_float("survivalTime", c.survival);
    open_mode_selection(f);
    EXPECT_EQ(f.text_of("missionsProgress"), c.progress);
    EXPECT_EQ(f.text_of("longestSurvivalTime"), c.time);
  }
}

TEST(ModeSelection, StoryAndSurvivalSetTheModeBeforeTheInventoryOpens) {
  const std::pair<const char*, int> cases[] = {{"MissionsSelection", 1}, {"SurvivalMode", 2}};
  for (const auto& [button, mode] : cases) {
    SCOPED_TRACE(button);
    FrontEndWorld f;
    open_mode_selection(f);
    // Opening the panel pressed playbtn, which plays the same cue, so it is stopped before the
    // button under test.
    for (auto& sound : game::AudioManager::Instance->sounds) sound.source->stop();
    f.press(button);
    // Read before the next frame runs, so the mode is already set when the inventory opens.
    EXPECT_EQ(game::Constants::sceneToLoad, mode);
    EXPECT_TRUE(f.cue_playing("buttonclick"));
    f.frames(1);
    EXPECT_EQ(f.count_open("modeselections"), 0);
    EXPECT_EQ(f.count_open("Inventory"), 1);
    EXPECT_EQ(f.count_tagged(game::tags::MainMenu), 0);
  }
}

TEST(ModeSelection, BackPlaysTheBackCueAndReturnsToTheMainMenuAfterThreeTenthsOfASecond) {
  FrontEndWorld f;
  open_mode_selection(f);
  f.press("BacktomainMenu");
  EXPECT_TRUE(f.cue_playing("back"));
  // The two waits straddle the delay of 0.3 seconds: at 0.25 the old panel must still be there,
  // and at 0.35 the swap must be done.
  f.seconds(0.25);
  EXPECT_EQ(f.count_open("modeselections"), 1);
  EXPECT_EQ(f.count_open("MainMenu"), 0);
  f.seconds(0.1);
  EXPECT_EQ(f.count_open("modeselections"), 0);
  EXPECT_EQ(f.count_open("MainMenu"), 1);
}

TEST(ModeSelection, BackPressedTwiceStillLeavesOneMainMenu) {
  FrontEndWorld f;
  open_mode_selection(f);
  f.press("BacktomainMenu");
  f.press("BacktomainMenu");
  // Long enough for the delays of both presses to run out, so a second main menu would have
  // appeared by now. The tag count also shows that the mode selection is gone, as it shares the
  // tag.
  f.seconds(0.5);
  EXPECT_EQ(f.count_open("MainMenu"), 1);
  EXPECT_EQ(f.count_tagged(game::tags::MainMenu), 1);
}

TEST(ModeSelection, DailyRewardShowsTheCalendarsPanelAgain) {
  FrontEndWorld f;
  open_mode_selection(f);
  platform::CalendarPanel* panel = platform::reward_calendar(f.world())->panel();
  ASSERT_NE(panel, nullptr);
  // Hidden first and checked as hidden, so the press is what makes it visible again.
  panel->Hide();
  ASSERT_FALSE(panel->surface->active_self());
  f.press("DailyReward");
  EXPECT_TRUE(f.cue_playing("buttonclick"));
  EXPECT_TRUE(panel->surface->active_self());
}

TEST(ModeSelection, DailyRewardOpensANewCalendarPanelWhenTheOldOneIsGone) {
  FrontEndWorld f;
  open_mode_selection(f);
  f.world().destroy(*f.world().find("DailyRewardsLandscapeCustom(Clone)"));
  f.frames(1);
  f.press("DailyReward");
  // Fetched only after the press, because a pointer taken earlier would refer to the destroyed
  // panel.
  platform::CalendarPanel* panel = platform::reward_calendar(f.world())->panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->surface->active_self());
}

}  // namespace

#include "game/menus/mode_selections.h"

#include <algorithm>

#include "engine/core/saturating.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "engine/text/format.h"
#include "game/audio/audio_manager.h"
#include "game/core/constants.h"
#include "game/core/game_services.h"
#include "game/core/panels.h"
#include "game/story/story_table.h"
#include "platform/rewards/reward_calendar.h"

namespace game {

namespace {

constexpr float kBackDelay = 0.3f;
constexpr int kStoryLevels = 20;  // without the story's table

void play(const char* cue) {
  if (AudioManager* audio = AudioManager::Instance.get()) audio->Play(cue);
}

}  // namespace

void modeselections::bind_operations(eng::OperationTable& ops) {
  ops.add("MissionsSelection", &modeselections::MissionsSelection);
  ops.add("SurvivalMode", &modeselections::SurvivalMode);
  ops.add("DailyReward", &modeselections::DailyReward);
  ops.add("BacktomainMenu", &modeselections::BacktomainMenu);
  ops.add("BackToMenuAfterWait", &modeselections::BackToMenuAfterWait);
}

void modeselections::start() {
  if (missionsProgress) {
    // The level the story goes on with; once every level is cleared, the last one. A tampered
    // count shows as the nearest real progress.
    const StoryTable* story = story_table(world());
    const int levels = story && story->level_count() > 0 ? story->level_count() : kStoryLevels;
    const int next = std::clamp(eng::saturating_add(store().get_int("UnlockedLevels", 0), 1), 1, levels);
    missionsProgress->text = std::to_string(next) + "/" + std::to_string(levels);
  }
  if (longestSurvivalTime) {
    longestSurvivalTime->text = std::to_string(eng::round_to_int(store().get_float("survivalTime", 0.0f))) + " Sec";
  }
}

void modeselections::choose_mode(int scene_to_load) {
  play("buttonclick");
  // Set before the inventory is created in this same step: it reads the mode when it starts.
  Constants::sceneToLoad = scene_to_load;
  replace_panel(world(), tags::MainMenu, menus::Inventory);
}

void modeselections::MissionsSelection() { choose_mode(1); }

void modeselections::SurvivalMode() { choose_mode(2); }

void modeselections::DailyReward() {
  play("buttonclick");
  platform::RewardCalendar* calendar = platform::reward_calendar(world());
  if (!calendar) return;
  // The calendar's panel belongs to the start scene; should it be gone, a new one is opened.
  if (!calendar->show_panel()) {
    open_panel(world(), menus::DailyRewardsLandscapeCustom);
    calendar->show_panel();
  }
}

void modeselections::BacktomainMenu() {
  play("back");
  if (returning_) return;
  returning_ = true;
  invoke([this] { BackToMenuAfterWait(); }, kBackDelay);
}

void modeselections::BackToMenuAfterWait() { replace_panel(world(), tags::MainMenu, menus::MainMenu); }

}  // namespace game

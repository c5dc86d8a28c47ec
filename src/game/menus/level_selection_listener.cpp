/*
 * Takes the player from stored progress to the gameplay scene. start() first brings the stored
 * level and cleared count into range, since the later checks build on them. SelectLevel then puts
 * the choice in both the store and Constants::selectedLevel, and StartMission reads the latter,
 * tests the energy, charges it and loads the scene. Mode choice runs beside this: SelectMode
 * records a number that has no effect until InitializeMode acts on it. Panels are reached through
 * handles tested at each use, so an absent one skips its step.
 */
#include "game/menus/level_selection_listener.h"

#include <algorithm>

#include "engine/core/saturating.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/store.h"
#include "game/ads/ads_manager.h"
#include "game/audio/audio_manager.h"
#include "game/core/game_services.h"
#include "game/core/panels.h"
#include "game/menus/description_panels.h"
#include "game/menus/energy_manager.h"
#include "game/story/story_table.h"

namespace game {

namespace {

constexpr std::string_view kCurrentLevel = "CurrentLevel";
constexpr std::string_view kUnlockedLevels = "UnlockedLevels";
constexpr std::string_view kTotalEnergy = "totalenergy";
constexpr std::string_view kStoryMenuTag = "StoryMenu";
constexpr int kChapterCount = 4;

// Does nothing when the handle resolves to null, so callers need no test of their own.
void set_active(const eng::Handle<eng::Object>& object, bool active) {
  if (eng::Object* o = object.get()) o->set_active(active);
}

}  // namespace

// Each operation is registered under a string of its own, so renaming a method does not change the
// name it is called by.
void LevelSelectionListener::bind_operations(eng::OperationTable& ops) {
  ops.add("SelectLevel", &LevelSelectionListener::SelectLevel);
  ops.add("ShowMissionsPanel", &LevelSelectionListener::ShowMissionsPanel);
  ops.add("CloseMissionsPanel", &LevelSelectionListener::CloseMissionsPanel);
  ops.add("SelectEnergy", &LevelSelectionListener::SelectEnergy);
  ops.add("ReduceEnergy", &LevelSelectionListener::ReduceEnergy);
  ops.add("InitializeMission", &LevelSelectionListener::InitializeMission);
  ops.add("StartMission", &LevelSelectionListener::StartMission);
  ops.add("StoyLoad", &LevelSelectionListener::StoyLoad);
  ops.add("ChapterSelection", &LevelSelectionListener::ChapterSelection);
  ops.add("SelectMode", &LevelSelectionListener::SelectMode);
  ops.add("ShowModessDesPanel", &LevelSelectionListener::ShowModessDesPanel);
  ops.add("InitializeMode", &LevelSelectionListener::InitializeMode);
  ops.add("BacktoModeSelectionfromStory", &LevelSelectionListener::BacktoModeSelectionfromStory);
  ops.add("BacktoMainMenu", &LevelSelectionListener::BacktoMainMenu);
}

void LevelSelectionListener::start() {
  const auto weapon = static_cast<std::size_t>(Constants::currentWeapon);
  // The signed test has to stand beside the size test: a negative weapon number becomes a huge
  // value in the cast above.
  if (Constants::currentWeapon >= 0 && weapon < realWeaponsImges.size()) {
    if (eng::Image* image = weaponImg.get()) image->sprite = realWeaponsImges[weapon];
    if (eng::Text* name = weaponName.get()) name->text = realWeaponsImges[weapon];
  }
  // The shorter list sets the count, so neither array is overrun; slots beyond it keep what they
  // held.
  const std::size_t guns = std::min(weaponsImgesArray.size(), Constants::gunsImagesArray.size());
  std::copy_n(weaponsImgesArray.begin(), guns, Constants::gunsImagesArray.begin());

  eng::Store& saved = store();
  const int stored_level = saved.get_int(kCurrentLevel, 0);
  // With 20 levels, a stored 20 is kept, while 0 or 21 becomes 1 in both the store and the game
  // state.
  if (stored_level >= 1 && stored_level <= level_count()) {
    Constants::selectedLevel = stored_level;
  } else {
    // 0 on a fresh install; anything else outside the story has no level to play either.
    saved.set_int(kCurrentLevel, 1);
    Constants::selectedLevel = 1;
  }

  // The count of cleared levels, at most the whole story: clearing the last level makes it 20,
  // which the completion bar shows as 100 %.
  const int most_cleared = level_count();
  if (saved.get_int(kUnlockedLevels, 0) > most_cleared) saved.set_int(kUnlockedLevels, most_cleared);

  // The bound is inclusive because i counts from 0: with 3 levels cleared, indexes 0 to 3 lose
  // their lock, which are levels 1 to 4. The size test ends the loop when all are cleared and no
  // next button exists.
  for (std::size_t i = 0; i < lockArray.size() && static_cast<int>(i) <= saved.get_int(kUnlockedLevels, 0); ++i) {
    eng::Object* button = lockArray[i].get();
    if (button && button->children().size() > 1) button->children()[1]->set_active(false);
  }
}

void LevelSelectionListener::SelectLevel(int lvlNo) {
  play("buttonclick");
  const bool in_story = lvlNo >= 1 && lvlNo <= level_count();
  // With 3 levels cleared, level 4 passes and level 5 is refused. A refused level has already made
  // its click but changes nothing.
  if (!in_story || lvlNo >= store().get_int(kUnlockedLevels, 0) + 2) return;
  store().set_int(kCurrentLevel, lvlNo);
  Constants::selectedLevel = lvlNo;
  // Comes after both writes, so code that runs as the panel activates already finds the new level.
  ShowMissionsPanel();
}

void LevelSelectionListener::ShowMissionsPanel() {
  play("buttonclick");
  eng::Object* panel = MissionsPanel.get();
  if (!panel) return;
  // A panel that is already showing gets no new activation, so its briefing is told to reload
  // instead.
  if (!panel->active_in_hierarchy()) {
    panel->set_active(true);
  } else if (MissionsPanelScript* briefing = MissionsPanelScript::Instance.get()) {
    briefing->Refresh();
  }
}

void LevelSelectionListener::CloseMissionsPanel() {
  play("back");
  set_active(MissionsPanel, false);
}

// Only records the cost; the store is untouched until ReduceEnergy.
void LevelSelectionListener::SelectEnergy(int energy) { Constants::energyToReduce = energy; }

// Charges the cost SelectEnergy last recorded, so that call has to come first. Whether the player
// can afford it is decided in StartMission.
void LevelSelectionListener::ReduceEnergy() {
  store().set_int(kTotalEnergy, eng::saturating_sub(store().get_int(kTotalEnergy, 0), Constants::energyToReduce));
  // Follows the store write, so the refresh comes when the new amount is in place.
  if (EnergyManager* energy = EnergyManager::instance.get()) energy->UpdateEnergy();
}

// Charges nothing itself; StartMission has done so by the time it calls this.
void LevelSelectionListener::InitializeMission() {
  if (AdsManager* ads = AdsManager::Instance.get()) ads->showVideoNetworkDisplayNetworkAds();
  load_scene_by_name(world(), scenes::kGameplay);
}

void LevelSelectionListener::StartMission() {
  const int level = Constants::selectedLevel;
  // Without a playable level it leaves before any cost is recorded, and shows no message.
  if (level < 1 || level > level_count()) return;
  SelectEnergy(energy_cost(level));
  // The count on screen is one below the stored count.
  const int shown = eng::saturating_sub(store().get_int(kTotalEnergy, 0), 1);
  // With 5 stored the player sees 4: a cost of 4 passes and leaves 1 stored, a cost of 5 is
  // refused.
  if (shown < Constants::energyToReduce) {
    show_message(kNotEnoughEnergy);
    return;
  }
  ReduceEnergy();
  InitializeMission();
}

void LevelSelectionListener::StoyLoad() {
  // Set before the panel opens, so anything the panel runs on creation finds the scene number in
  // place.
  Constants::sceneToLoad = 3;
  open_panel(world(), menus::Loading);
}

void LevelSelectionListener::ChapterSelection(int chapNo) {
  if (chapNo >= 1 && chapNo <= kChapterCount) play("buttonclick");
}

void LevelSelectionListener::SelectMode(int modeNo) {
  play("buttonclick");
  Constants::selectedMode = modeNo;
  ShowModessDesPanel();
}

void LevelSelectionListener::ShowModessDesPanel() {
  play("buttonclick");
  // Done ahead of the panel test, so the demo text goes away even when there is no description
  // panel.
  if (eng::Object* demo = modeDemoText.get(); demo && demo->active_self()) demo->set_active(false);
  eng::Object* panel = ModeDescriptionPanel.get();
  if (!panel) return;
  if (!panel->active_in_hierarchy()) {
    panel->set_active(true);
  } else if (ModeDescription* description = ModeDescription::Instance.get()) {
    description->Refresh();
  }
}

void LevelSelectionListener::InitializeMode() {
  play("buttonclick");
  // Mode 1 stays in this menu and swaps panels, mode 2 goes straight to gameplay, and other
  // numbers do nothing beyond the click.
  switch (Constants::selectedMode) {
    case 1:
      Constants::sceneToLoad = 1;
      set_active(levelSelection, true);
      set_active(modeSelectionPanel, false);
      break;
    case 2:
      log().info("thiis");
      Constants::sceneToLoad = 2;
      load_scene_by_name(world(), scenes::kGameplay);
      break;
    default: break;
  }
}

void LevelSelectionListener::BacktoModeSelectionfromStory() {
  play("back");
  // The story menu is only hidden, not destroyed. The next line undoes the hiding of the mode
  // panel done in InitializeMode.
  if (eng::Object* story = world().find_with_tag(kStoryMenuTag)) story->set_active(false);
  set_active(modeSelectionPanel, true);
}

void LevelSelectionListener::BacktoMainMenu() {
  play("back");
  replace_panel(world(), tags::ModeMenu, menus::Inventory);
}

// The upper bound shared by start, SelectLevel and StartMission. With neither a table nor buttons
// it is 0, and no level can be picked or started.
int LevelSelectionListener::level_count() const {
  if (const StoryTable* story = story_table(world())) return story->level_count();
  // Without the story's table the level buttons are the levels on offer.
  return static_cast<int>(lockArray.size());
}

// Expects a level already checked against level_count(); without the table each level costs 1.
int LevelSelectionListener::energy_cost(int level) const {
  const StoryTable* story = story_table(world());
  return story ? story->energy_cost(level) : 1;
}

void LevelSelectionListener::play(const std::string& cue) {
  if (AudioManager* audio = AudioManager::Instance.get()) audio->Play(cue);
}

void LevelSelectionListener::show_message(std::string_view message) {
  eng::Object* box = messageBox.get();
  if (!box) return;
  box->set_active(true);
  if (eng::Text* text = box->get_component_in_children<eng::Text>(true)) text->text = std::string(message);
  // Drops the pending hide so the new message gets its full time: a second refusal 1.5 s after the
  // first would otherwise vanish after 0.5 s.
  if (message_ != 0) stop_routine(message_);
  message_ = start_routine(hide_message_later(messageSeconds));
}

eng::Routine LevelSelectionListener::hide_message_later(float delay) {
  co_await eng::seconds(delay);
  set_active(messageBox, false);
  // 0 means no hide is pending, so show_message will not try to stop a routine that has finished.
  message_ = 0;
}

}  // namespace game

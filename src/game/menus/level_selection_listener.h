#pragma once
// The level selection menu's controller: picks an open story level and shows its briefing,
// starts the mission (energy, interstitial, gameplay scene), serves the mode sub-panel and the
// chapter buttons, and leads back to the weapon inventory.
//
// Level n is open when n <= "UnlockedLevels" + 1; only the story's levels (1 to its level count)
// can ever be picked, so the gameplay scene always finds a level template.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/widgets.h"
#include "game/core/constants.h"

namespace game {

class LevelSelectionListener : public eng::Script<LevelSelectionListener> {
 public:
  static constexpr std::string_view kClassName = "LevelSelectionListener";
  static void bind_operations(eng::OperationTable& ops);

  static constexpr std::string_view kNotEnoughEnergy = "Not Enough Energy";

  eng::Handle<eng::Object> modeSelectionPanel;
  eng::Handle<eng::Object> levelSelection;
  std::vector<Sprite> weaponsImgesArray;  // HUD gun images, copied into the game state
  std::vector<Sprite> realWeaponsImges;   // by gun position; a picture's name is the gun's name
  eng::Handle<eng::Image> weaponImg;
  eng::Handle<eng::Text> weaponName;
  eng::Handle<eng::Object> MissionsPanel;
  eng::Handle<eng::Object> ModeDescriptionPanel;
  std::vector<eng::Handle<eng::Object>> lockArray;  // level buttons 1..20; child 1 is the lock
  eng::Handle<eng::Object> modeDemoText;
  // The message box whose first label tells the player why a mission did not start.
  eng::Handle<eng::Object> messageBox;
  float messageSeconds = 2.0f;  // game time

  void start() override;

  void SelectLevel(int lvlNo);
  void ShowMissionsPanel();
  void CloseMissionsPanel();
  void SelectEnergy(int energy);
  void ReduceEnergy();
  void InitializeMission();
  // The mission start button: charges the selected level's energy cost and starts the mission,
  // or shows "Not Enough Energy" and charges nothing when the energy shown is below the cost.
  void StartMission();
  void StoyLoad();
  void ChapterSelection(int chapNo);
  void SelectMode(int modeNo);
  void ShowModessDesPanel();
  void InitializeMode();
  void BacktoModeSelectionfromStory();
  void BacktoMainMenu();

 private:
  // The number of levels the story has; level numbers beyond it have no template.
  int level_count() const;
  int energy_cost(int level) const;
  void play(const std::string& cue);
  void show_message(std::string_view message);
  eng::Routine hide_message_later(float delay);

  eng::RoutineId message_ = 0;
};

}  // namespace game

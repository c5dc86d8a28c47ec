#pragma once
// Mode selection: shows story progress and the last survival time, chooses story or survival
// (through sceneToLoad), shows the daily rewards on demand and goes back to the main menu.

#include <string_view>

#include "engine/core/component.h"
#include "engine/ui/widgets.h"

namespace game {

class modeselections : public eng::Script<modeselections> {
 public:
  static constexpr std::string_view kClassName = "modeselections";
  static void bind_operations(eng::OperationTable& ops);

  eng::Handle<eng::Text> missionsProgress;
  eng::Handle<eng::Text> longestSurvivalTime;

  // Fills "8/20" and "72 Sec" from the store.
  void start() override;

  void MissionsSelection();
  void SurvivalMode();
  void DailyReward();
  // Plays "back" and returns to the main menu 0.3 s of game time later.
  void BacktomainMenu();
  void BackToMenuAfterWait();

 private:
  void choose_mode(int scene_to_load);
  bool returning_ = false;  // a return is scheduled; further back presses wait for it
};

}  // namespace game

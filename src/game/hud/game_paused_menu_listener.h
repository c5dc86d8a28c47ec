#pragma once
// The pause menu ("Menus/GamePauseMenu", tag "PausedMenu") that the HUD's pause sequence opens
// with the clock stopped: resume, main menu, restart, settings and the two shops on top.

#include <string_view>

#include "engine/core/component.h"

namespace game {

class GamePausedMenuListener : public eng::Script<GamePausedMenuListener> {
 public:
  static constexpr std::string_view kClassName = "GamePausedMenuListener";
  static void bind_operations(eng::OperationTable& ops);

  // Writes the time scale to the log every frame.
  void update() override;

  // Back to play: the HUD shows again, the panel closes, the clock runs.
  void Resume();
  // Interstitial, then back to the start scene; the start-up there restarts the clock.
  void Menu();
  // Plays the same level or survival run again through "Menus/Loading".
  void Restart();
  // Opens the settings panel on top.
  void ShowSettings();
  // Opens the medikit shop on top.
  void ShowMedikitPanel();
  // Opens the grenade shop on top.
  void ShowGrandesPanel();
};

}  // namespace game

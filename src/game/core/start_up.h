#pragma once
// The start scene's start-up script, the panel that restarts the gameplay scene, and the empty
// script the scenes carry where a loading placeholder sits.

#include <string_view>

#include "engine/core/component.h"

namespace game {

// Resets the front end each time the start scene begins: mode 0, menu music from the start at
// full volume, time running, then the main menu and the daily-rewards panel.
class StartGame : public eng::Script<StartGame> {
 public:
  static constexpr std::string_view kClassName = "StartGame";
  void start() override;
};

// Loads the gameplay scene (build position 1) directly, without the loading screen. It leaves
// the game state alone, so the level or survival run starts again as it was chosen.
class Loading : public eng::Script<Loading> {
 public:
  static constexpr std::string_view kClassName = "Loading";
  void start() override;
};

class FakeLoadingScript : public eng::Script<FakeLoadingScript> {
 public:
  static constexpr std::string_view kClassName = "FakeLoadingScript";
};

}  // namespace game

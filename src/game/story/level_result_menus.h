#pragma once
// The two panels that end a story level. The level-clear menu records the story progress, pays
// the level's mission bonus and offers restart, next level and main menu; the level-fail menu
// silences the menu music and offers restart and main menu. Neither plays a click cue.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Text;
}

namespace game {

class LevelClearMenuScript : public eng::Script<LevelClearMenuScript> {
 public:
  static constexpr std::string_view kClassName = "LevelClearMenuScript";
  static void bind_operations(eng::OperationTable& ops);

  eng::Handle<eng::Text> bonusCashText;

  // Unlocks the next level when the cleared one was the highest open one; pays the bonus in story
  // mode. Hides the "Next" control when the following level has no template or is locked.
  void start() override;
  // Plays the same level again through "Menus/Loading".
  void Restart();
  // Interstitial, then back to the start scene.
  void Menu();
  // Plays the following story level; does nothing when it has no template or is still locked,
  // and once any of the three has been pressed (a second press would skip a level).
  void Next();

 private:
  bool leaving_ = false;
};

class LevelFailMenuScript : public eng::Script<LevelFailMenuScript> {
 public:
  static constexpr std::string_view kClassName = "LevelFailMenuScript";
  static void bind_operations(eng::OperationTable& ops);

  // Stops the menu music.
  void start() override;
  // Plays the same level or survival run again through "Menus/Loading".
  void Restart();
  // Interstitial, then back to the start scene.
  void Menu();

 private:
  bool leaving_ = false;
};

// Whether story level `level` can be played: the running story controller has its template.
bool story_level_playable(eng::World& world, int level);

}  // namespace game

#pragma once
// The story level controller of the gameplay scene. When the scene is created it decides the
// mode: survival hands over to the survival components; a story level is created from its level
// template with the player at the level's spawn point, the chosen gun in hand and one enemy per
// enemy spawn point; any other mode (a reload request) shows a notice for 2 seconds and goes
// back to the menus. The combat hooks count the enemies down and ask it to check the objective;
// the player's death and a killed hostage ask it to fail. Each ending tears the fight down over
// 5.5 seconds of game time, with an interstitial 4 seconds in, and opens one result panel.
// A killed hostage loses the level for good: no clear starts after it, and a clear already under
// way (its panel not yet open) is called off so the fail that follows the HUD's message wins.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "kit/characters/enemy_ai.h"

namespace eng {
class Image;
class Object;
}  // namespace eng

namespace kit {
class Camera;
}

namespace game {

// Optional settings on an enemy spawn point: how the enemy created there fights.
class EnemySpawnSettings : public eng::Script<EnemySpawnSettings> {
 public:
  static constexpr std::string_view kClassName = "EnemySpawnSettings";
  kit::EnemyTuning tuning{};
  float hit_points = 100.0f;
};

class GameManager : public eng::Script<GameManager> {
 public:
  static constexpr std::string_view kClassName = "GameManager";
  static void bind_operations(eng::OperationTable& ops);

  static inline eng::Handle<GameManager> Instance;
  eng::Handle<eng::Object> Environment;
  eng::Handle<kit::Camera> Cam;
  int xx = 1280;
  int yy = 720;
  // Template paths, one per story level: entry n - 1 is level n.
  std::vector<std::string> Levels;
  eng::Handle<eng::Object> Player;
  eng::Handle<eng::Object> PlayerObj;
  eng::Handle<eng::Object> PlayerSpawner;
  eng::Handle<eng::Object> hudMenu;
  eng::Handle<eng::Object> loadingPanel;
  std::string enemyTemplate;  // template path
  std::vector<eng::Handle<eng::Object>> enemySpawnPoint;
  eng::Handle<eng::Object> survivalComponents;
  eng::Handle<eng::Image> hudMenuWeaponImage;

  // Creation step: the mode decision.
  void awake() override;
  // Activation step (story): level, player and gun.
  void on_enable() override;
  // Start step (story): screen, audio, enemies, objective counters.
  void start() override;
  // The fight's music stops with the level it played under.
  void on_destroy() override;

  // Starts the clear sequence when every counted enemy is dead.
  void UpdateGameStatus();
  // Fails the level: sound off, gun and hostages gone, player hidden, then the fail sequence.
  void FailMenu();
  // Hides the HUD if it is shown.
  void HideEveryThing();
  // Shows the HUD if it is hidden.
  void ShowEveryThing();
  // Shows the image of the chosen gun on the HUD.
  void UpdateGunStatus();

  // A hostage died: the level can no longer be cleared. Calls off a clear sequence whose panel
  // has not opened; the fail follows through FailMenu.
  void hostage_killed();
  bool hostage_lost() const { return hostage_lost_; }

  // True when level has a template among Levels (levels count from 1).
  bool has_level_template(int level) const;
  // True from the start of an end sequence on; further end requests are ignored.
  bool ending() const { return ending_; }

 private:
  eng::Routine Clear();
  eng::Routine Fail();
  eng::Routine DisableCloneMesh();
  eng::Routine NothingToPlay();
  void destroy_camera_rig();

  bool set_up_ = false;
  bool no_level_ = false;         // the selected level has no template: back to the menu
  bool nothing_to_play_ = false;  // neither a story level nor survival: a notice, then the menu
  bool ending_ = false;
  bool started_ = false;  // the level began, and with it its music
  bool failing_ = false;
  bool hostage_lost_ = false;
  bool result_shown_ = false;
  eng::RoutineId clear_routine_ = 0;
};

// The object carrying tag, active or not (the camera sits inside the player, who may be hidden).
eng::Object* find_with_tag_including_inactive(eng::World& world, std::string_view tag);

}  // namespace game

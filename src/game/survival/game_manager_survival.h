#pragma once
// The survival controller of the gameplay scene. It lives in the survival components, which the
// story controller activates when sceneToLoad is 2: it brings the player rig in with the chosen
// gun, sets up screen and sound, and ends the run when the player dies. The waves themselves are
// the wave spawner's; a run has no other ending than the player's death.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace eng {
class Image;
class Object;
}  // namespace eng

namespace kit {
class Camera;
}

namespace game {

class GameManagerSurvival : public eng::Script<GameManagerSurvival> {
 public:
  static constexpr std::string_view kClassName = "GameManagerSurvival";
  static void bind_operations(eng::OperationTable& ops);

  static inline eng::Handle<GameManagerSurvival> Instance;
  eng::Handle<eng::Object> Environment;
  eng::Handle<kit::Camera> Cam;
  int xx = 1280;
  int yy = 720;
  eng::Handle<eng::Object> Player;
  eng::Handle<eng::Object> hudMenu;
  eng::Handle<eng::Image> hudMenuWeaponImage;
  eng::Handle<eng::Object> playerObj;
  eng::Handle<eng::Object> loadingPanel;

  // Creation step: brings the player rig in.
  void awake() override;
  // Activation step: finds the player and arms the chosen gun.
  void on_enable() override;
  // Start step: publishes the controller, screen and sound set-up, reports deaths to it.
  void start() override;
  // The fight's music stops with the level it played under.
  void on_destroy() override;

  // Ends the run: sound off, gun and hostages gone, player hidden, then the fail sequence.
  void FailMenu();
  // Hides the HUD if it is shown.
  void HideEveryThing();
  // Shows the HUD if it is hidden.
  void ShowEveryThing();
  // Shows the image of the chosen gun on the HUD.
  void UpdateGunStatus();

  // True once the run has ended; further fail requests are ignored.
  bool ending() const { return ending_; }

 private:
  eng::Routine Fail();
  eng::Routine DisableCloneMesh();

  bool set_up_ = false;
  bool ending_ = false;
  bool started_ = false;  // the level began, and with it its music
};

}  // namespace game

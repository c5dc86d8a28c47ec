#pragma once
// The in-game HUD of the gameplay scene, in story and survival levels alike: pause, medikit use,
// grenade throws, the two consumable shops, the auto-fire switch, the rescue options panel and
// short timed messages. It keeps the stored medikit and grenade counts, their buttons and the
// kit's grenade weapon in step, heals the player through the kit, and fails a story level when a
// hostage is killed.
//
// Its routines (heal, pause sequence, messages) run on a companion object that stays active
// while the HUD root is hidden: the pause sequence ends by hiding the HUD, and a heal or a
// hostage message still waiting then must finish once play resumes, not vanish with the HUD.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace eng {
class Object;
class Text;
class World;
}  // namespace eng

namespace kit {
class PlayerStatus;
class ScreenFlash;
class WeaponList;
}  // namespace kit

namespace game {

class HudMenuListener : public eng::Script<HudMenuListener> {
 public:
  static constexpr std::string_view kClassName = "HudMenuListener";
  static void bind_operations(eng::OperationTable& ops);

  static inline eng::Handle<HudMenuListener> Instance;
  eng::Handle<eng::Object> player;
  eng::Handle<eng::Object> miniMapPanel;
  eng::Handle<eng::Object> canvasPanel;
  eng::Handle<kit::PlayerStatus> playerHealth;
  eng::Handle<eng::Text> granadesLeftText;
  eng::Handle<eng::Text> medikitsLeftText;
  eng::Handle<eng::Object> dialogPanel;
  eng::Handle<eng::Object> buyGrenadeBtn;
  eng::Handle<eng::Object> useGrenadeBtn;
  eng::Handle<eng::Object> buyMedikitBtn;
  eng::Handle<eng::Object> useMedikitBtn;
  eng::Handle<eng::Object> healEffect;
  eng::Handle<eng::Object> AutoOn;
  eng::Handle<eng::Object> AutoOff;
  eng::Handle<kit::ScreenFlash> healEffectComponent;

  // Publishes Instance, finds the player, applies the stored auto-fire setting, shows the stored
  // counts, feeds the health bars and listens for killed hostages.
  void start() override;
  void on_destroy() override;
  // While the fight runs, the grenade key throws one and the back and pause keys pause.
  void update() override;

  // Starts the pause sequence: the fight freezes at once, a cover shows for 3.5 seconds of real
  // time and then the pause menu opens. Ignored once an ending has begun.
  void PauseGame();
  // Stops the clock and opens the medikit shop.
  void ShowMedikitMenu();
  // Stops the clock and opens the grenade shop.
  void ShowGranadesMenu();
  // Uses one stored medikit: the player heals 30 hit points 1.25 seconds later.
  void ConsumeAndUpdateMedikitStatus();
  // Throws one grenade through the kit and counts it as used; nothing while none is left or the
  // last throw's cooldown runs.
  void ConsumeAndUpdateGranadesStatus();
  // Shows the stored medikit count and the matching use or buy button.
  void BuyAndUpdateMedikitStatus();
  // Shows the stored grenade count and the matching use or buy button, and gives the kit's grenade
  // weapon that many.
  void BuyAndUpdateGranadesStatus();
  // A routine for the caller to start: msg in the message box for 2 seconds of game time, then
  // func when given.
  eng::Routine ShowDialogue(std::string msg, std::function<void()> func);
  // "A Hostage has been Killed", then the level fails.
  void ShowDialogAndFail();
  // Asks the story level controller to fail the level; nothing when there is none.
  void Fail();
  // Hides a story panel and restarts the clock.
  void CloseDialogPanel(eng::Object* storyPaneltoclose);
  // The bindable form: the panel by its object name.
  void CloseDialogPanel(const std::string& storyPaneltoclose);
  // Stops the clock and opens the rescue options panel.
  void MoreOptions();
  // Turns auto-fire off.
  void AutoOnFunc();
  // Turns auto-fire on.
  void AutoOffFunc();
  // Offers nothing yet.
  void WatchVideoButton();

  // True from the pause button until the pause menu has opened.
  bool pausing() const { return pausing_; }

 private:
  eng::Routine WaitAndHeal();
  eng::Routine GamePausedCoro();
  void connect_health_bars();
  void connect_level_content();
  void show_auto_fire(bool on);
  eng::Component& runner();
  kit::WeaponList* weapon_list();
  void follow_grenades_thrown_by_kit();

  eng::Handle<eng::Component> runner_;
  eng::Handle<kit::WeaponList> weapons_;
  bool pausing_ = false;
};

class GameManager;
class GameManagerSurvival;

// What the HUD and the pause menu use of the running mode's controller: the script (one of its
// two Instance handles) and its loading cover. Empty for other modes.
struct ModeController {
  eng::Component* script = nullptr;
  GameManager* story = nullptr;             // set in story
  GameManagerSurvival* survival = nullptr;  // set in survival
  eng::Object* loading_panel = nullptr;
  bool ending = false;  // a clear or fail sequence has begun
};
ModeController mode_controller(eng::World& world);
// Calls the mode controller's ShowEveryThing (shown) or HideEveryThing, if there is one.
void show_every_thing(eng::World& world, bool shown);

// Shows box and writes msg into the first text label on it or below it.
void show_message(eng::Object& box, std::string_view msg);

}  // namespace game

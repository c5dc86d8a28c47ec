/*
 * Carries one survival run from the player's entrance to its fail panel. Waking the rig, finding
 * and arming the player, and starting screen and sound happen in that order, each step relying on
 * the one before. FailMenu then sets a flag that is not cleared again, tears the fight down at
 * once and leaves the timed part to the Fail routine. Objects are reached through handles that are
 * checked at each use, so a missing cover, camera or rig skips its step and the ending still
 * reaches the panel.
 */
#include "game/survival/game_manager_survival.h"

#include "game/story/fight_steps.h"

#include <string>

#include "engine/audio/audio_backend.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "game/audio/audio_manager.h"
#include "game/audio/fight_music.h"
#include "game/core/constants.h"
#include "game/core/panels.h"
#include "game/story/combat_hooks.h"
#include "game/story/game_manager.h"
#include "kit/player/camera.h"

namespace game {

namespace {

constexpr float kMenuMusicUnderLevel = 0.045f;
constexpr float kAspect16By9 = 1.7777778f;

}  // namespace

void GameManagerSurvival::bind_operations(eng::OperationTable& ops) {
  ops.add("FailMenu", &GameManagerSurvival::FailMenu);
  ops.add("HideEveryThing", &GameManagerSurvival::HideEveryThing);
  ops.add("ShowEveryThing", &GameManagerSurvival::ShowEveryThing);
  ops.add("UpdateGunStatus", &GameManagerSurvival::UpdateGunStatus);
}

// The rig has to be active before on_enable looks for the tagged player inside it.
void GameManagerSurvival::awake() {
  if (eng::Object* rig = playerObj.get()) rig->set_active(true);
}

void GameManagerSurvival::on_enable() {
  // The player and gun are set up once; showing the group again changes nothing.
  if (set_up_) return;
  set_up_ = true;
  Player = world().find_with_tag("Player");
  arm_chosen_gun(world());
}

void GameManagerSurvival::start() {
  Instance = this;
  // Lets on_destroy stop the loops only if this controller got as far as starting them.
  started_ = true;
  world().audio().set_master_volume(1.0f);
  world().screen().requested_width = xx;
  world().screen().requested_height = yy;
  if (kit::Camera* cam = Cam.get()) cam->aspect = kAspect16By9;
  start_routine(DisableCloneMesh());
  if (AudioManager* audio = AudioManager::Instance.get()) audio->SetBgMusicVolume("mainmenu", kMenuMusicUnderLevel);
  fight_music::start_loop(fight_music::kSurvivalLoop);
  if (eng::Object* environment = Environment.get()) environment->set_active(true);
  hudMenu = world().find_with_tag(tags::HudMenu);
  UpdateGunStatus();  // the HUD's picture shows the gun the run starts with
}

void GameManagerSurvival::FailMenu() {
  // One ending per run: a second request would open a second fail menu.
  if (ending_) return;
  ending_ = true;
  fight_music::stop_loops();
  // Runs before the routine starts, because Fail expects the player to be hidden already.
  tear_down_failed_fight(world(), Player.get());
  start_routine(Fail());
}

void GameManagerSurvival::on_destroy() {
  if (started_) fight_music::stop_loops();
}

void GameManagerSurvival::HideEveryThing() { set_hud_shown(hudMenu.get(), false); }

void GameManagerSurvival::ShowEveryThing() { set_hud_shown(hudMenu.get(), true); }

void GameManagerSurvival::UpdateGunStatus() { show_gun_in_hand(hudMenuWeaponImage.get()); }

eng::Routine GameManagerSurvival::Fail() {
  HideEveryThing();
  // The player is hidden by now, and the camera rig with it: search inactive objects too.
  eng::Object* camera = find_with_tag_including_inactive(world(), "MainCamera");
  if (eng::Object* rig = camera ? camera->parent() : nullptr) world().destroy(*rig);
  if (eng::Object* cover = loadingPanel.get()) cover->set_active(true);
  // The two waits add up: the cover stays for 2.0 + 1.5 = 3.5 seconds before the panel opens.
  co_await eng::seconds(2.0f);
  co_await eng::seconds(1.5f);
  if (eng::Object* cover = loadingPanel.get()) cover->set_active(false);
  open_panel(world(), menus::LevelFailMenu);
}

// Waits a second, then hides the third child (index 2) of the clone. With two children or fewer,
// or no clone by then, nothing changes, and there is no second try.
eng::Routine GameManagerSurvival::DisableCloneMesh() {
  co_await eng::seconds(1.0f);
  eng::Object* clone = world().find("Girl(Clone)");
  if (clone && clone->children().size() > 2) clone->children()[2]->set_active(false);
}

}  // namespace game

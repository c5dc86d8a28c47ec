/*
 * Carries out the pause menu's buttons, which reach these methods through the operation names
 * bound here. Resume undoes the pause in place, Menu and Restart leave the running scene, and the
 * remaining operations open a further panel while the pause menu stays open. Of these operations
 * only Resume sets the time scale itself.
 */
#include "game/hud/game_paused_menu_listener.h"

#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/text/format.h"
#include "game/ads/ads_manager.h"
#include "game/audio/audio_manager.h"
#include "game/core/constants.h"
#include "game/core/panels.h"
#include "game/hud/hud_menu_listener.h"

namespace game {

namespace {
void click() {
  if (AudioManager* audio = AudioManager::Instance.get()) audio->Play("buttonclick");
}
}  // namespace

// The names are the keys by which an operation is found, so renaming a method must leave its
// string as it is.
void GamePausedMenuListener::bind_operations(eng::OperationTable& ops) {
  ops.add("Resume", &GamePausedMenuListener::Resume);
  ops.add("Menu", &GamePausedMenuListener::Menu);
  ops.add("Restart", &GamePausedMenuListener::Restart);
  ops.add("ShowSettings", &GamePausedMenuListener::ShowSettings);
  ops.add("ShowMedikitPanel", &GamePausedMenuListener::ShowMedikitPanel);
  ops.add("ShowGrandesPanel", &GamePausedMenuListener::ShowGrandesPanel);
}

void GamePausedMenuListener::update() { log().info("TIME  SCALEE    " + eng::format_float(time().time_scale)); }

void GamePausedMenuListener::Resume() {
  show_every_thing(world(), true);
  // The instance is process-wide, so its world is compared first; a HUD that belongs to another
  // world is left alone.
  if (HudMenuListener* hud = HudMenuListener::Instance.get(); hud && &hud->world() == &world()) {
    if (eng::Object* canvas = hud->canvasPanel.get()) canvas->set_active(true);
    if (eng::Object* minimap = hud->miniMapPanel.get()) minimap->set_active(true);
  }
  close_panel(world(), tags::PausedMenu);
  // The clock goes to normal speed, not to whatever scale ran before the pause.
  time().time_scale = 1.0f;
}

void GamePausedMenuListener::Menu() {
  Constants::sceneToLoad = 0;
  if (AdsManager* ads = AdsManager::find_instance(world())) ads->showVideoNetworkDisplayNetworkAds();
  load_scene_by_name(world(), scenes::kMainMenu);
}

void GamePausedMenuListener::Restart() {
  close_panel(world(), tags::PausedMenu);
  // The loading panel's script loads the gameplay scene when it starts. The chosen mode and level
  // in Constants are not touched here, so the same run begins again.
  open_panel(world(), menus::Loading);
}

void GamePausedMenuListener::ShowSettings() {
  click();
  open_panel(world(), menus::SettingsMenu);
}

void GamePausedMenuListener::ShowMedikitPanel() {
  click();
  open_panel(world(), menus::MedikitPanel);
}

void GamePausedMenuListener::ShowGrandesPanel() {
  click();
  open_panel(world(), menus::GranadePanel);
}

}  // namespace game

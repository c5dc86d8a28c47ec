/*
 * Handles the buttons of the controls panel, each bound by name in bind_operations(). Each handler
 * plays its sound first, if there is an audio manager, and then opens, resets or closes.
 */
#include "game/menus/controls_menu_listener.h"

#include "engine/core/world.h"
#include "engine/settings/settings.h"
#include "game/audio/audio_manager.h"
#include "game/core/panels.h"

namespace game {

void ControlsMenuListener::bind_operations(eng::OperationTable& ops) {
  ops.add("EditLayout", &ControlsMenuListener::EditLayout);
  ops.add("ResetControls", &ControlsMenuListener::ResetControls);
  ops.add("Close", &ControlsMenuListener::Close);
}

void ControlsMenuListener::EditLayout() {
  if (AudioManager* audio = AudioManager::Instance.get()) audio->Play("buttonclick");
  open_panel(world(), menus::TouchLayoutMenu);
}

void ControlsMenuListener::ResetControls() {
  if (AudioManager* audio = AudioManager::Instance.get()) audio->Play("buttonclick");
  eng::Settings* settings = world().settings();
  if (!settings) return;
  for (const eng::SettingDef& def : settings->defs()) {
    // The reset covers the world's whole settings list, not a list kept by this panel, so a new
    // setting is reset too unless its name starts with "touch.".
    if (!def.name.starts_with("touch.")) settings->reset(def.name);
  }
}

void ControlsMenuListener::Close() {
  if (AudioManager* audio = AudioManager::Instance.get()) audio->Play("back");
  close_panel(world(), tags::ControlsMenu);
}

}  // namespace game

/*
 * Brings up the front end when its scene starts, and reloads the gameplay scene from the loading
 * panel.
 */
#include "game/core/start_up.h"

#include "engine/core/world.h"
#include "game/audio/audio_manager.h"
#include "game/core/constants.h"
#include "game/core/panels.h"

namespace game {

void StartGame::start() {
  Constants::sceneToLoad = 0;
  if (AudioManager* audio = AudioManager::Instance.get()) {
    audio->Play("mainmenu");
    audio->SetBgMusicVolume("mainmenu", 1.0f);
  }
  // The pause menu's Menu operation does not restart a stopped clock itself.
  time().time_scale = 1.0f;
  open_panel(world(), menus::MainMenu);
  open_panel(world(), menus::DailyRewardsLandscapeCustom);
}

void Loading::start() { world().load_scene(scenes::kGameplayIndex); }

}  // namespace game

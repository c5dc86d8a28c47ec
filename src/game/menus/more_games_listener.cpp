/*
 * Opens whatever address the pressed control passes in, and closes by removing the panel's object
 * tree.
 */
#include "game/menus/more_games_listener.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "game/audio/audio_manager.h"
#include "platform/browser/browser.h"

namespace game {

void MoreGamesListener::bind_operations(eng::OperationTable& ops) {
  ops.add("CloseMoreGames", &MoreGamesListener::CloseMoreGames);
  ops.add("RateUsUrl", &MoreGamesListener::RateUsUrl);
}

// Destroys from the root, since removing only this script's object could leave the rest of the
// panel behind.
void MoreGamesListener::CloseMoreGames() { world().destroy(object().root()); }

void MoreGamesListener::RateUsUrl(const std::string& Url) {
  if (AudioManager* audio = AudioManager::Instance.get()) audio->Play("buttonclick");
  platform::open_in_browser(world(), Url);
}

}  // namespace game

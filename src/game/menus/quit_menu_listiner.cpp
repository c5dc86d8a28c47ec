/*
 * Turns the panel's two answers into a platform quit request or the removal of the whole panel,
 * from its root down.
 */
#include "game/menus/quit_menu_listiner.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "platform/browser/browser.h"

namespace game {

void QuitMenuListiner::bind_operations(eng::OperationTable& ops) {
  ops.add("Yes", &QuitMenuListiner::Yes);
  ops.add("No", &QuitMenuListiner::No);
}

void QuitMenuListiner::Yes() { platform::quit_app(world()); }

void QuitMenuListiner::No() { world().destroy(object().root()); }

}  // namespace game

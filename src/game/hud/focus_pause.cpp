#include "game/hud/focus_pause.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "game/core/panels.h"
#include "game/hud/hud_menu_listener.h"

namespace game {

void FocusPause::application_pause(bool paused) {
  eng::World& w = world();
  HudMenuListener* hud = HudMenuListener::Instance.get();
  if (paused) {
    const bool fighting = time().time_scale > 0.0f && !w.find_with_tag(tags::PausedMenu) && !(hud && hud->pausing()) &&
                          !mode_controller(w).ending;
    if (!fighting) return;
    time().time_scale = 0.0f;
    froze_fight_ = true;
    log().info("Paused: the game lost the focus");
    return;
  }
  if (!froze_fight_) return;
  froze_fight_ = false;
  if (w.find_with_tag(tags::PausedMenu) || mode_controller(w).ending) return;
  // The same screen as the pause button's, without its wait: the player is back and should see
  // the menu at once.
  if (hud) {
    if (eng::Object* canvas = hud->canvasPanel.get()) canvas->set_active(false);
    if (eng::Object* minimap = hud->miniMapPanel.get()) minimap->set_active(false);
  }
  show_every_thing(w, false);
  open_panel(w, menus::GamePauseMenu);
  time().time_scale = 0.0f;
}

}  // namespace game

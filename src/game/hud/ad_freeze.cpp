#include "game/hud/ad_freeze.h"

#include "engine/core/world.h"
#include "engine/time/time.h"
#include "game/hud/hud_menu_listener.h"
#include "platform/ads/ad_networks.h"

namespace game {

void AdFreeze::update() {
  eng::Time& clock = time();
  const bool covered = platform::full_screen_ad_showing(world());
  if (freezing_) {
    if (covered) return;
    freezing_ = false;
    clock.time_scale = resume_scale_;
    return;
  }
  // Only a running fight: a shop or the pause menu has stopped the clock already, and an ending
  // runs on to its result panel.
  const ModeController mode = mode_controller(world());
  if (!covered || !mode.script || mode.ending || clock.time_scale == 0.0f) return;
  freezing_ = true;
  resume_scale_ = clock.time_scale;
  clock.time_scale = 0.0f;
}

}  // namespace game

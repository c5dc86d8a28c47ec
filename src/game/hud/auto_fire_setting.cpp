/*
 * Reads and writes the auto-fire switch in one of two places, chosen on each call: the settings
 * when they define the key, otherwise the store.
 */
#include "game/hud/auto_fire_setting.h"

#include <string_view>

#include "engine/core/world.h"
#include "engine/settings/settings.h"
#include "engine/store/store.h"

namespace game {

namespace {
constexpr std::string_view kAutoOnKey = "AutoOn";
}

bool auto_fire_on(eng::World& world) {
  if (const eng::Settings* settings = world.settings(); settings && settings->def(kAutoOnKey)) {
    return settings->toggle(kAutoOnKey);
  }
  eng::Store& store = world.store();
  // Only a missing key gets the default, so a stored 0 stays off.
  if (!store.has_key(kAutoOnKey)) store.set_int(kAutoOnKey, 1);
  return store.get_int(kAutoOnKey, 0) == 1;
}

void set_auto_fire(eng::World& world, bool on) {
  if (eng::Settings* settings = world.settings(); settings && settings->def(kAutoOnKey)) {
    // The settings take the words "on" and "off", where the store takes 1 and 0.
    settings->set(kAutoOnKey, on ? "on" : "off");
    return;
  }
  world.store().set_int(kAutoOnKey, on ? 1 : 0);
}

}  // namespace game

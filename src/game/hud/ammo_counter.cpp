/*
 * Writes the state of the weapon in hand to the text each frame, taking it from the weapon list.
 */
#include "game/hud/ammo_counter.h"

#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "kit/kit.h"

namespace game {

void AmmoCounter::update() {
  // The search repeats while the handle is empty, so the weapons may appear after the HUD.
  if (!weapons_) {
    if (eng::Object* fps = world().find("FPS Weapons")) weapons_ = fps->get_component<kit::WeaponList>();
  }
  auto* text = object().get_component<eng::Text>();
  if (!text) return;
  const kit::WeaponList* list = weapons_.get();
  const kit::Weapon* weapon = list ? list->current() : nullptr;
  // The order matters: grenades are tested before the reload case, so none left reads "0". A gun
  // with both counts at zero falls through to "0 / 0".
  if (!weapon || !weapon->uses_ammo()) {
    text->text = "-";
  } else if (weapon->kind == kit::WeaponKind::grenade) {
    text->text = std::to_string(weapon->ammo);
  } else if (weapon->ammo <= 0 && weapon->reserve > 0) {
    text->text = "RELOAD";
  } else {
    text->text = std::to_string(weapon->ammo) + " / " + std::to_string(weapon->reserve);
  }
}

}  // namespace game

#include "game/story/fight_steps.h"

#include <string_view>

#include "engine/audio/audio_backend.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "game/core/constants.h"
#include "game/core/game_services.h"
#include "game/hud/gun_catalogue.h"
#include "kit/weapons/weapon_list.h"

namespace game {

void arm_chosen_gun(eng::World& world) {
  eng::Object* fps = world.find("FPS Weapons");
  auto* list = fps ? fps->get_component<kit::WeaponList>() : nullptr;
  if (!list) return;
  // Inventory gun p is the kit's weapon p + 1; the kit's weapon 0 is the knife.
  const int weapon = Constants::currentWeapon + 1;
  list->first_weapon = weapon;
  if (kit::Weapon* chosen = list->weapon(weapon)) chosen->owned = true;
}

void tear_down_failed_fight(eng::World& world, eng::Object* player) {
  world.audio().set_master_volume(0.0f);
  if (eng::Object* gun = world.find_with_tag("gun")) world.destroy(*gun);
  destroy_hostages(world);
  if (player) player->set_active(false);
}

void destroy_hostages(eng::World& world) {
  for (std::string_view name : {"Girl", "Girl(Clone)"}) {
    if (eng::Object* hostage = world.find(name)) world.destroy(*hostage);
  }
}

void set_hud_shown(eng::Object* hud, bool shown) {
  if (hud && hud->active_self() != shown) hud->set_active(shown);
}

void show_gun_in_hand(eng::Image* image) {
  const int index = Constants::currentWeapon;
  if (!image || index < 0 || index >= static_cast<int>(Constants::gunsImagesArray.size())) return;
  Sprite picture = Constants::gunsImagesArray[static_cast<std::size_t>(index)];
  // The level selection fills the pictures; a run that never passed it (survival from the mode
  // menu) shows the gun's own picture, named after the gun, instead of an empty white box.
  if (picture.empty()) {
    if (const GunCatalogue* guns = gun_catalogue(image->world())) {
      if (const GunCatalogueEntry* gun = guns->gun(index)) picture = gun->name;
    }
  }
  image->sprite = picture;
}

}  // namespace game

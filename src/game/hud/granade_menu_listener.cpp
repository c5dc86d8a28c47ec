/*
 * Sells packs of grenades for stored cash while the game clock is stopped. Opening the shop
 * freezes time, shows the stored totals and looks up the player's grenade weapon, whose handle
 * later purchases use. A purchase goes through the shared shop sale first, and only a completed
 * sale touches the weapon's ammo, the labels and the HUD. The labels are read back from the store,
 * so they show what was saved.
 */
#include "game/hud/granade_menu_listener.h"

#include <string>
#include <utility>

#include "engine/core/saturating.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "game/core/panels.h"
#include "game/hud/hud_menu_listener.h"
#include "game/hud/inventory_manager.h"
#include "game/hud/medikit_menu_listener.h"
#include "kit/player/camera.h"
#include "kit/player/player_status.h"

namespace game {

namespace {

// Both durations are in real time: the clock stands at zero here, so a wait in game time would not
// end.
constexpr float kNotEnoughCashSeconds = 2.0f;
constexpr float kPaymentSeconds = 1.5f;
constexpr std::string_view kMainCameraTag = "MainCamera";

}  // namespace

void GranadeMenuListener::bind_operations(eng::OperationTable& ops) {
  ops.add("BuyGranades", &GranadeMenuListener::BuyGranades);
  ops.add("HideGranadeMenu", &GranadeMenuListener::HideGranadeMenu);
}

void GranadeMenuListener::start() {
  time().time_scale = 0.0f;
  if (cashText) cashText->text = std::to_string(store().get_int("TotalCash", 0));
  if (granadesTotal) granadesTotal->text = std::to_string(store().get_int("TotalGranades", 0));
  find_grenade_weapon();
}

void GranadeMenuListener::find_grenade_weapon() {
  weaponObj = nullptr;
  if (playing_hud()) {
    // The pause menu may have hidden the player's view along with the HUD.
    if (eng::Object* camera = find_tagged_shown_or_hidden(world(), kMainCameraTag)) {
      if (const auto* view = camera->get_component<kit::Camera>()) weaponObj = view->weapon_root;
    }
  } else if (eng::Object* player = playerObjRef.get()) {
    if (const auto* status = player->get_component<kit::PlayerStatus>()) weaponObj = status->weapon_root;
  }
  // The list handle is overwritten only when a list is found, so one already assigned survives a
  // failed lookup.
  if (eng::Object* root = weaponObj.get()) {
    if (auto* list = root->get_component_in_children<kit::WeaponList>(true)) weaponListComponent = list;
  }
  // With no weapon list at all (the menus have no player) the purchase only counts in the store.
  kit::WeaponList* list = weaponListComponent.get();
  weaponObj = list ? list->weapon_object(kit::WeaponList::kGrenade) : nullptr;
  grenadeWeaponComponent = list ? list->weapon(kit::WeaponList::kGrenade) : nullptr;
}

void GranadeMenuListener::BuyGranades(int money) {
  const ShopSale sale = sell_shop_pack(kGranadePacks, money, "TotalGranades", "grenade", store(), log());
  // A refused sale leaves ammo and labels alone, and shows a box only if the sale supplied a
  // message.
  if (!sale.sold) {
    if (!sale.message.empty()) {
      // An earlier message still waiting would hide the box too soon: a 1.5 second one started a
      // second ago would cut this one to half a second.
      stop_all_routines();
      start_routine(ShowDialogue(std::string(sale.message), kNotEnoughCashSeconds));
    }
    return;
  }
  if (kit::Weapon* grenade = grenadeWeaponComponent.get())
    grenade->ammo = eng::saturating_add(grenade->ammo, sale.items);
  if (cashText) cashText->text = std::to_string(store().get_int("TotalCash", 0));
  if (granadesTotal) granadesTotal->text = std::to_string(store().get_int("TotalGranades", 0));

  // The HUD method named here sets the kit's grenade count from the store instead of adding to it,
  // so running it after the ammo change cannot count the pack twice.
  refresh_after_purchase(&HudMenuListener::BuyAndUpdateGranadesStatus);

  stop_all_routines();
  start_routine(ShowDialogue("Payment Successfull", kPaymentSeconds));
}

void GranadeMenuListener::HideGranadeMenu() { close_shop(world(), tags::GranadeMenu); }

eng::Routine GranadeMenuListener::ShowDialogue(std::string msg, float duration, std::function<void()> callMethord) {
  return show_shop_message(_DialoguePanel, std::move(msg), duration, std::move(callMethord));
}

}  // namespace game

/*
 * Sells medikits for stored cash, using steps that work for any pack table: matching a price to a
 * pack, saving the sale, refreshing the screen underneath, showing a message and closing. start()
 * stops the clock, so the message box has to wait in real time. A button's price runs through
 * BuyMedikits() into sell_shop_pack(), and the returned ShopSale decides whether the labels are
 * reread or only a message is shown. The store holds the cash and counts; the labels are copies,
 * rewritten after a sale.
 */
#include "game/hud/medikit_menu_listener.h"

#include <string>
#include <utility>

#include "engine/core/saturating.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/store.h"
#include "game/audio/audio_manager.h"
#include "game/core/panels.h"
#include "game/hud/hud_menu_listener.h"
#include "game/hud/inventory_manager.h"

namespace game {

namespace {

constexpr float kNotEnoughCashSeconds = 2.0f;
constexpr float kPaymentSeconds = 1.5f;

void play_cue(const std::string& cue) {
  if (AudioManager* audio = AudioManager::Instance.get()) audio->Play(cue);
}

bool live(const eng::Object& object) { return !object.is_destroyed(); }

template <class Visit>
eng::Object* find_in(eng::Object& object, const Visit& visit) {
  // Depth first, an object before its children. A destroyed object is skipped with its whole
  // subtree, while a hidden one is still visited, as nothing here asks whether it is active.
  if (!live(object)) return nullptr;
  if (visit(object)) return &object;
  for (eng::Object* child : object.children()) {
    if (eng::Object* found = find_in(*child, visit)) return found;
  }
  return nullptr;
}

template <class Visit>
eng::Object* find_anywhere(eng::World& world, const Visit& visit) {
  for (eng::Object* root : world.roots()) {
    if (eng::Object* found = find_in(*root, visit)) return found;
  }
  return nullptr;
}

}  // namespace

int shop_pack_items(std::span<const ShopPack> packs, int price) {
  for (const ShopPack& pack : packs) {
    if (pack.price == price) return pack.items;
  }
  return 0;
}

ShopSale sell_shop_pack(std::span<const ShopPack> packs, int price, const std::string& items_key, std::string_view item,
                        eng::Store& store, eng::Log& log) {
  const int items = shop_pack_items(packs, price);
  // Only the pack buttons' prices buy anything: any other amount (a negative one would pay the
  // player) is refused before the cash is looked at.
  if (items == 0) {
    log.error("No " + std::string(item) + " pack costs " + std::to_string(price));
    return {};
  }
  // Cash equal to the price is enough: exactly 1500 buys the first medikit pack and leaves 0.
  if (store.get_int("TotalCash", 0) < price) return {.message = "Not Enough Cash"};
  play_cue("buttonclick");
  // Cash and count change in one group, so a failed save cannot take the cash without giving the
  // items. With 4000 cash, the 2500 medikit pack leaves 1500 and adds 2.
  eng::StoreGroup purchase(store);
  store.set_int("TotalCash", eng::saturating_sub(store.get_int("TotalCash", 0), price));
  store.set_int(items_key, eng::saturating_add(store.get_int(items_key, 0), items));
  if (!purchase.commit_or_undo()) return {.message = kSavingStoppedMessage};
  return {.sold = true, .items = items, .message = {}};
}

HudMenuListener* playing_hud() {
  HudMenuListener* hud = HudMenuListener::Instance.get();
  // A HUD going away at the end of this frame has nothing left to refresh.
  return hud && !hud->is_destroyed() && !hud->object().is_destroyed() ? hud : nullptr;
}

// hud_refresh lets each shop name its own HUD update. The HUD is asked first, so the inventory is
// refreshed only when there is no live HUD; with neither, nothing happens.
void refresh_after_purchase(void (HudMenuListener::*hud_refresh)()) {
  if (HudMenuListener* hud = playing_hud()) {
    (hud->*hud_refresh)();
  } else if (InventoryManager* inventory = InventoryManager::Instance.get()) {
    inventory->show_stored_totals();
  }
}

eng::Object* find_tagged_shown_or_hidden(eng::World& world, std::string_view tag) {
  return find_anywhere(world, [tag](eng::Object& object) { return object.has_tag(tag); });
}

eng::Routine show_shop_message(eng::Handle<eng::Object> panel, std::string msg, float duration,
                               std::function<void()> done) {
  if (eng::Object* box = panel.get()) {
    box->set_active(true);
    if (auto* label = box->get_component_in_children<eng::Text>(true)) label->text = msg;
  }
  co_await eng::realtime_seconds(duration);
  // The panel may have gone during the wait, so the handle is asked again rather than box being
  // kept.
  if (eng::Object* box = panel.get()) box->set_active(false);
  if (done) done();
}

void MedikitMenuListener::bind_operations(eng::OperationTable& ops) {
  ops.add("BuyMedikits", &MedikitMenuListener::BuyMedikits);
  ops.add("HideMedikitMenu", &MedikitMenuListener::HideMedikitMenu);
}

void MedikitMenuListener::start() {
  time().time_scale = 0.0f;
  show_stored();
}

void MedikitMenuListener::show_stored() {
  if (cashText) cashText->text = std::to_string(store().get_int("TotalCash", 0));
  if (medikitsTotal) medikitsTotal->text = std::to_string(store().get_int("TotalMedikits", 0));
}

void MedikitMenuListener::BuyMedikits(int money) {
  const ShopSale sale = sell_shop_pack(kMedikitPacks, money, "TotalMedikits", "medikit", store(), log());
  if (!sale.sold) {
    if (!sale.message.empty()) {
      // Stopping the earlier message first keeps its pending hide from closing this one too soon.
      stop_all_routines();
      start_routine(ShowDialogue(std::string(sale.message), kNotEnoughCashSeconds));
    }
    return;
  }
  // The store has already changed, so the labels read the new totals.
  show_stored();

  refresh_after_purchase(&HudMenuListener::BuyAndUpdateMedikitStatus);

  stop_all_routines();
  start_routine(ShowDialogue("Payment Successfull", kPaymentSeconds));
}

void close_shop(eng::World& world, std::string_view tag) {
  // A shop opened from the pause menu leaves the game paused underneath it.
  world.time().time_scale = world.find_with_tag(tags::PausedMenu) ? 0.0f : 1.0f;
  play_cue("back");
  close_panel(world, tag);
}

void MedikitMenuListener::HideMedikitMenu() { close_shop(world(), tags::MedikitMenu); }

eng::Routine MedikitMenuListener::ShowDialogue(std::string msg, float duration, std::function<void()> callMethord) {
  return show_shop_message(_DialoguePanel, std::move(msg), duration, std::move(callMethord));
}

}  // namespace game

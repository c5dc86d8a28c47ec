#pragma once
// The medikit shop: three packs of medikits for cash, opened from the HUD, the pause menu and the
// weapon inventory. The game stands still while it is open. Also the pieces both consumable shops
// share: their pack tables, the HUD or inventory they refresh and their message box.

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/widgets.h"

namespace eng {
class Log;
class Store;
class World;
}  // namespace eng

namespace game {

struct ShopPack {
  int price = 0;  // cash, the argument the pack's button passes
  int items = 0;  // medikits or grenades added
};

inline constexpr ShopPack kMedikitPacks[] = {{1500, 1}, {2500, 2}, {3000, 3}};
inline constexpr ShopPack kGranadePacks[] = {{2500, 1}, {4000, 2}, {5000, 3}};

// Items of the pack sold at price; 0 when no pack of the table costs that.
int shop_pack_items(std::span<const ShopPack> packs, int price);

// What a shop's pack button did: sold the pack, or the message to show instead (none when the
// price matches no pack: the button is not one of the shop's and the shop only logs it).
struct ShopSale {
  bool sold = false;
  int items = 0;
  std::string_view message;
};

// Sells the pack of that price from packs: takes the cash and adds its items to the stored count
// items_key as one saved change, or takes nothing. item names the goods in the log.
ShopSale sell_shop_pack(std::span<const ShopPack> packs, int price, const std::string& items_key, std::string_view item,
                        eng::Store& store, eng::Log& log);

class HudMenuListener;

// The HUD's script during play, shown or hidden (the pause menu hides it); null in the menus.
HudMenuListener* playing_hud();
// After a purchase: the HUD refreshes its counters with hud_refresh during play, else the
// inventory (in the menus) shows the stored totals.
void refresh_after_purchase(void (HudMenuListener::*hud_refresh)());
// Closes the shop panel tagged tag with the back cue; the game stays paused under a pause menu.
void close_shop(eng::World& world, std::string_view tag);
// The first object carrying tag, shown or hidden, that is not being destroyed; null when none.
eng::Object* find_tagged_shown_or_hidden(eng::World& world, std::string_view tag);

// What a shop says instead of selling when the purchase could not be saved: nothing is taken.
inline constexpr std::string_view kSavingStoppedMessage = "Saving Has Stopped";

// The shops' message box: shows msg on the first text label of panel for duration seconds of
// real time (so it runs while the game stands still), hides it, then calls done if given.
eng::Routine show_shop_message(eng::Handle<eng::Object> panel, std::string msg, float duration,
                               std::function<void()> done);

class MedikitMenuListener : public eng::Script<MedikitMenuListener> {
 public:
  static constexpr std::string_view kClassName = "MedikitMenuListener";
  static void bind_operations(eng::OperationTable& ops);

  eng::Handle<eng::Text> cashText;
  eng::Handle<eng::Text> medikitsTotal;
  eng::Handle<eng::Object> _DialoguePanel;

  // Stops the clock and shows the stored cash and medikits.
  void start() override;

  // Buys the pack of that price if the stored cash covers it; a price no pack has buys nothing.
  void BuyMedikits(int money);
  // Restarts the clock unless the pause menu is underneath, then closes the shop.
  void HideMedikitMenu();
  // The message box for duration seconds of real time, then callMethord if given.
  eng::Routine ShowDialogue(std::string msg, float duration, std::function<void()> callMethord = {});

 private:
  void show_stored();
};

}  // namespace game

#pragma once
// The grenade shop: three packs of grenades for cash, opened from the HUD, the pause menu and the
// weapon inventory. A purchase adds to the stored count and to the kit's grenade weapon, so a
// grenade bought during play can be thrown at once. The game stands still while it is open.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/widgets.h"
#include "kit/weapons/weapon.h"
#include "kit/weapons/weapon_list.h"

namespace game {

class GranadeMenuListener : public eng::Script<GranadeMenuListener> {
 public:
  static constexpr std::string_view kClassName = "GranadeMenuListener";
  static void bind_operations(eng::OperationTable& ops);

  eng::Handle<eng::Object> weaponObj;  // the player's weapon root, then the grenade weapon's object
  eng::Handle<kit::Weapon> grenadeWeaponComponent;
  eng::Handle<kit::WeaponList> weaponListComponent;
  eng::Handle<eng::Text> cashText;
  eng::Handle<eng::Object> playerObjRef;  // the player object the content names, for the menus
  eng::Handle<eng::Text> granadesTotal;
  eng::Handle<eng::Object> _DialoguePanel;

  // Stops the clock, shows the stored cash and grenades and finds the grenade weapon.
  void start() override;

  // Buys the pack of that price if the stored cash covers it; a price no pack has buys nothing.
  void BuyGranades(int money);
  // Restarts the clock unless the pause menu is underneath, then closes the shop.
  void HideGranadeMenu();
  // The message box for duration seconds of real time, then callMethord if given.
  eng::Routine ShowDialogue(std::string msg, float duration, std::function<void()> callMethord = {});

 private:
  void find_grenade_weapon();
};

}  // namespace game

#pragma once
// The weapon inventory: the gun shop between the front-end menus and a level. The player browses
// the gun list, buys locked guns with cash and leaves with the last owned gun on show as the gun
// for the coming level (game state currentWeapon). It also opens the medikit and grenade shops.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/widgets.h"
#include "game/hud/store_element_properties.h"

namespace game {

class InventoryManager : public eng::Script<InventoryManager> {
 public:
  static constexpr std::string_view kClassName = "InventoryManager";
  static void bind_operations(eng::OperationTable& ops);

  // The open inventory; set when it starts.
  static inline eng::Handle<InventoryManager> Instance;

  float _TotalCash = 0.0f;  // a copy of the stored "TotalCash"
  int Index = 0;            // the selected gun's position in StoreElements
  int OldIndex = 0;         // the gun shown before the last change
  bool isBuy = false;       // the selected gun is locked, so the buy button buys
  eng::Handle<eng::Text> TotalCash;
  eng::Handle<eng::Text> _NameText;
  eng::Handle<eng::Text> _PriceText;
  eng::Handle<eng::Button> btnBuy;
  eng::Handle<eng::Image> LockImage;
  eng::Handle<eng::Object> _DialoguePanel;
  eng::Handle<eng::Text> totalGranadesText;
  eng::Handle<eng::Text> totalMedikitsText;
  eng::Handle<eng::Image> damageBar;
  eng::Handle<eng::Image> fireRateBar;
  eng::Handle<eng::Image> clipSizeBar;
  eng::Handle<eng::Image> reloadTimeBar;
  float fillRatio = 0.0f;               // game seconds since the gun on show was last refreshed
  std::int32_t watch_video_cash = 100;  // what a rewarded video watched to its end pays
  eng::Handle<eng::Image> Highlighter;
  std::vector<_StoreElementProperties> StoreElements;
  eng::Handle<eng::Object> Guns;

  // Publishes Instance, runs the clock, writes the first-run values, shows the labels and gun 0.
  void start() override;
  // Grows the stat bars towards the selected gun's values over one second of game time.
  void late_update() override;

  void Next();
  void Previous();
  // Selects the gun at gunNumber; a position outside the list is ignored.
  void ShowGun(int gunNumber);
  void Buy();
  void Play();
  void BackToMenu();
  void ShowMedikitPanel();
  void ShowGrandesPanel();
  void HideMedikitPanel();
  void HideGrandesPanel();
  // Shows a rewarded video through the ad orchestrator; the cash follows only once the network
  // reports it watched. "No Ad avalible" when no network has one.
  void AddCashWatchVideo();
  // Adds watch_video_cash to the stored cash and shows it.
  void RewardForWatchVideo();

  // Shows the gun at Index (hiding the one at OldIndex) and its buy state.
  void ShowStoreElement();
  // Price, buy button and lock for the gun at Index; an owned gun becomes currentWeapon.
  void CheckBuyStatus();
  // After 0.2 s of game time, snaps the gun list to the selected thumbnail and frames it.
  eng::Routine SetHighlighter();
  // The message box for 3 seconds of game time; watchVideo has no effect.
  eng::Routine ShowDialogue(std::string msg, bool watchVideo);

  // Reloads the cash copy and the cash, medikit and grenade labels from the store, as the shops
  // do after a purchase made from here.
  void show_stored_totals();

 private:
  bool has_gun(int position) const;
  void select(int position);
  void show_message(std::string msg);

  bool leaving_ = false;  // the play or back button has been pressed; further presses are ignored
};

}  // namespace game

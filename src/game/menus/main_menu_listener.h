#pragma once
// The main menu: shows the cash and leads to mode selection, the weapon inventory, settings, the
// more-games panel, the store and privacy pages and the quit confirmation.

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/ui/widgets.h"

namespace game {

class MainMenuListener : public eng::Script<MainMenuListener> {
 public:
  static constexpr std::string_view kClassName = "MainMenuListener";
  static void bind_operations(eng::OperationTable& ops);

  // The main menu last started; the daily reward claim refreshes its cash through it.
  static inline eng::Handle<MainMenuListener> instance;

  eng::Handle<eng::Text> totalCash;
  // Web addresses from the build's configuration, set by the panel's content.
  std::string storeListingUrl;
  std::string privacyPolicyUrl;

  // Publishes instance, writes the first-run cash, sets full output volume, shows and logs cash.
  void start() override;
  // The back key opens the quit panel unless one is open.
  void update() override;

  void playbtn();
  void Inventory();
  void Settings();
  void MoreGames();
  void RateUs();
  void privacypolicy();
  void ShowExitPanel();
  void Yes();
  void No();
  // Shows the stored "TotalCash".
  void UpdateCash();
  void UpdateCashStatus();
};

}  // namespace game

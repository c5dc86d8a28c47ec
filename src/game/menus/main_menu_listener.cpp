/*
 * Connects the main menu's buttons to panels and platform calls, and keeps the cash label in step
 * with the store. The amount lives only under "TotalCash"; the label is a copy, so code that
 * changes the amount has to call UpdateCash afterwards. Some buttons replace this menu, while
 * others open a panel and leave it in place.
 */
#include "game/menus/main_menu_listener.h"

#include "engine/audio/audio_backend.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/store.h"
#include "game/audio/audio_manager.h"
#include "game/core/constants.h"
#include "game/core/panels.h"
#include "platform/browser/browser.h"

namespace game {

namespace {

constexpr std::int32_t kFirstRunCash = 500;

void click() {
  if (AudioManager* audio = AudioManager::Instance.get()) audio->Play("buttonclick");
}

}  // namespace

void MainMenuListener::bind_operations(eng::OperationTable& ops) {
  ops.add("playbtn", &MainMenuListener::playbtn);
  ops.add("Inventory", &MainMenuListener::Inventory);
  ops.add("Settings", &MainMenuListener::Settings);
  ops.add("MoreGames", &MainMenuListener::MoreGames);
  ops.add("RateUs", &MainMenuListener::RateUs);
  ops.add("privacypolicy", &MainMenuListener::privacypolicy);
  ops.add("ShowExitPanel", &MainMenuListener::ShowExitPanel);
  ops.add("Yes", &MainMenuListener::Yes);
  ops.add("No", &MainMenuListener::No);
  ops.add("UpdateCash", &MainMenuListener::UpdateCash);
  ops.add("UpdateCashStatus", &MainMenuListener::UpdateCashStatus);
}

void MainMenuListener::start() {
  instance = this;
  // Only a missing key gets the grant: a player who spent down to 0 keeps 0.
  if (!store().has_key("TotalCash")) store().set_int("TotalCash", kFirstRunCash);
  world().audio().set_master_volume(1.0f);
  // Has to follow the grant above, or a first run would show 0 instead of 500.
  UpdateCash();
  log().error("Total Cash  " + std::to_string(store().get_int("TotalCash", 0)));
}

void MainMenuListener::update() {
  // An open quit panel is found by its tag, not by a flag kept here, so it counts however it was
  // opened or closed.
  if (world().input().key_down(eng::Key::back) && !world().find_with_tag(tags::QuitMenu)) {
    open_panel(world(), menus::QuitMenu);
  }
}

void MainMenuListener::playbtn() {
  click();
  replace_panel(world(), tags::MainMenu, menus::modeselections);
}

void MainMenuListener::Inventory() {
  click();
  // The armory opened from here has no mode yet, whatever an earlier visit chose.
  Constants::sceneToLoad = 0;
  replace_panel(world(), tags::MainMenu, menus::Inventory);
}

void MainMenuListener::Settings() {
  click();
  open_panel(world(), menus::SettingsMenu);
}

void MainMenuListener::MoreGames() {
  click();
  open_panel(world(), menus::MoreGamesMenu);
}

void MainMenuListener::RateUs() { platform::open_in_browser(world(), storeListingUrl); }

void MainMenuListener::privacypolicy() { platform::open_in_browser(world(), privacyPolicyUrl); }

void MainMenuListener::ShowExitPanel() {
  click();
  open_panel(world(), menus::QuitMenu);
}

void MainMenuListener::Yes() { platform::quit_app(world()); }

// Closes by tag because the quit panel is a separate object from this menu.
void MainMenuListener::No() { close_panel(world(), tags::QuitMenu); }

void MainMenuListener::UpdateCash() {
  // The label is optional; a missing key reads as 0.
  if (totalCash) totalCash->text = std::to_string(store().get_int("TotalCash", 0));
}

// A second operation name for the same refresh.
void MainMenuListener::UpdateCashStatus() { UpdateCash(); }

}  // namespace game

#include "game/hud/inventory_manager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <glm/vec2.hpp>

#include "engine/core/saturating.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/store.h"
#include "engine/ui/rect_layout.h"
#include "game/ads/ads_manager.h"
#include "game/audio/audio_manager.h"
#include "game/core/constants.h"
#include "game/core/panels.h"
#include "game/widgets/scroll_view_auto_scroll.h"

namespace game {

namespace {

constexpr std::int32_t kFirstRunCash = 4000;
constexpr std::string_view kWatchToGetCash = "Watch to Get Cash";
constexpr std::string_view kNoVideo = "No Ad avalible";
constexpr float kHighlighterDelay = 0.2f;
constexpr float kMessageSeconds = 3.0f;
constexpr float kBackDelay = 0.3f;

void play_cue(const std::string& cue) {
  if (AudioManager* audio = AudioManager::Instance.get()) audio->Play(cue);
}

std::string lock_key(int position) { return "PlayerLock" + std::to_string(position); }

// The store keeps whole cash; a price with a fraction costs its nearest whole amount.
std::int32_t whole_price(float price) { return static_cast<std::int32_t>(std::lround(price)); }

glm::vec2 pivot_point(const eng::RectLayout& layout) {
  const eng::Rect r = layout.rect();
  return {r.x + r.width * layout.pivot.x, r.y + r.height * layout.pivot.y};
}

void set_shown(eng::Object* object, bool shown) {
  if (object) object->set_active(shown);
}

}  // namespace

void InventoryManager::bind_operations(eng::OperationTable& ops) {
  ops.add("Next", &InventoryManager::Next);
  ops.add("Previous", &InventoryManager::Previous);
  ops.add("ShowGun", &InventoryManager::ShowGun);
  ops.add("Buy", &InventoryManager::Buy);
  ops.add("Play", &InventoryManager::Play);
  ops.add("BackToMenu", &InventoryManager::BackToMenu);
  ops.add("ShowMedikitPanel", &InventoryManager::ShowMedikitPanel);
  ops.add("ShowGrandesPanel", &InventoryManager::ShowGrandesPanel);
  ops.add("HideMedikitPanel", &InventoryManager::HideMedikitPanel);
  ops.add("HideGrandesPanel", &InventoryManager::HideGrandesPanel);
  ops.add("AddCashWatchVideo", &InventoryManager::AddCashWatchVideo);
  ops.add("RewardForWatchVideo", &InventoryManager::RewardForWatchVideo);
}

void InventoryManager::start() {
  Instance = this;
  time().time_scale = 1.0f;

  eng::Store& saved = store();
  // The first-run values are saved together: a kill part-way would leave the gun list half
  // written, or the free grenade given without the mark that it was.
  eng::StoreGroup first_run(saved);
  // The main menu grants its own first-run cash; this one applies only when the inventory is
  // the first to run.
  if (!saved.has_key("TotalCash")) saved.set_int("TotalCash", kFirstRunCash);
  if (!saved.has_key("PlayerLock0")) {
    // Every gun but the last gets a key of 0; the last stays absent, which reads as locked too.
    for (int i = 0; i < static_cast<int>(StoreElements.size()) - 1; ++i) saved.set_int(lock_key(i), 0);
    saved.set_int("PlayerLock0", 1);
  }
  if (!saved.has_key("SelectedPlayer")) saved.set_int("SelectedPlayer", 0);
  if (saved.get_int("FirstGranade", 0) == 0) {
    saved.set_int("TotalGranades", 1);
    saved.set_int("FirstGranade", 1);
  }
  first_run.commit();

  show_stored_totals();
  ShowStoreElement();
}

void InventoryManager::show_stored_totals() {
  const std::int32_t cash = store().get_int("TotalCash", 0);
  _TotalCash = static_cast<float>(cash);
  // The label shows the stored whole number, exact at any size a float would round.
  if (TotalCash) TotalCash->text = std::to_string(cash);
  if (totalGranadesText) totalGranadesText->text = std::to_string(store().get_int("TotalGranades", 0));
  if (totalMedikitsText) totalMedikitsText->text = std::to_string(store().get_int("TotalMedikits", 0));
}

void InventoryManager::late_update() {
  fillRatio += time().delta_time;
  if (!has_gun(Index)) return;
  const _StoreElementProperties& gun = StoreElements[static_cast<std::size_t>(Index)];
  const float t = std::clamp(fillRatio, 0.0f, 1.0f);
  const auto grow = [t](eng::Handle<eng::Image>& bar, float value) {
    if (bar) bar->set_fill_amount(value * t);
  };
  grow(damageBar, gun.Damage);
  grow(fireRateBar, gun.FireRate);
  grow(clipSizeBar, gun.ClipSize);
  grow(reloadTimeBar, gun.ReloadTime);
}

bool InventoryManager::has_gun(int position) const {
  return position >= 0 && position < static_cast<int>(StoreElements.size());
}

void InventoryManager::select(int position) {
  OldIndex = Index;
  Index = position;
  ShowStoreElement();
}

void InventoryManager::Next() {
  if (StoreElements.empty()) return;
  play_cue("buttonclick");
  select(Index >= static_cast<int>(StoreElements.size()) - 1 ? 0 : Index + 1);
}

void InventoryManager::Previous() {
  if (StoreElements.empty()) return;
  play_cue("buttonclick");
  select(Index > 0 ? Index - 1 : static_cast<int>(StoreElements.size()) - 1);
}

void InventoryManager::ShowGun(int gunNumber) {
  // Only a thumbnail's own position selects; anything else would read past the list.
  if (!has_gun(gunNumber)) return;
  play_cue("buttonclick");
  select(gunNumber);
}

void InventoryManager::ShowStoreElement() {
  if (!has_gun(Index)) return;
  if (has_gun(OldIndex)) set_shown(StoreElements[static_cast<std::size_t>(OldIndex)]._Element.get(), false);
  const _StoreElementProperties& gun = StoreElements[static_cast<std::size_t>(Index)];
  if (_NameText) _NameText->text = gun._Name;
  set_shown(gun._Element.get(), true);
  CheckBuyStatus();
}

void InventoryManager::CheckBuyStatus() {
  fillRatio = 0.0f;
  start_routine(SetHighlighter());
  const bool owned = store().get_int(lock_key(Index), 0) == 1;
  if (owned) {
    if (_PriceText) _PriceText->text.clear();
    isBuy = false;
    Constants::currentWeapon = Index;
  } else {
    if (_PriceText)
      _PriceText->text = std::to_string(whole_price(StoreElements[static_cast<std::size_t>(Index)]._Price));
    isBuy = true;
  }
  if (btnBuy) btnBuy->object().set_active(!owned);
  if (LockImage) LockImage->object().set_active(!owned);
}

eng::Routine InventoryManager::SetHighlighter() {
  co_await eng::seconds(kHighlighterDelay);
  if (!has_gun(Index)) co_return;
  eng::Object* thumbnail = StoreElements[static_cast<std::size_t>(Index)].GunImage.get();
  const eng::RectLayout* target = thumbnail ? thumbnail->get_component<eng::RectLayout>() : nullptr;
  if (!target) co_return;
  if (ScrollViewAutoScroll* scroll = ScrollViewAutoScroll::Instance.get()) scroll->SnapTo(target);
  if (eng::Image* frame = Highlighter.get()) {
    if (auto* layout = frame->object().get_component<eng::RectLayout>()) {
      layout->position += pivot_point(*target) - pivot_point(*layout);
    }
  }
}

void InventoryManager::Buy() {
  if (!has_gun(Index)) return;
  if (!isBuy) {
    store().set_int("SelectedPlayer", Index);
    return;
  }
  // Cash is reloaded from the store at every attempt, so a purchase made in a shop opened from
  // here (or a quick second purchase) is checked against what is really left.
  const std::int32_t cash = store().get_int("TotalCash", 0);
  _TotalCash = static_cast<float>(cash);
  const std::int32_t price = whole_price(StoreElements[static_cast<std::size_t>(Index)]._Price);
  if (cash < price) {
    show_message("Not Enough Money!");
    return;
  }
  const std::int32_t left = eng::saturating_sub(cash, price);
  eng::StoreGroup purchase(store());
  store().set_int("TotalCash", left);
  store().set_int(lock_key(Index), 1);
  if (!purchase.commit_or_undo()) {
    show_message("Saving Has Stopped!");
    return;
  }
  _TotalCash = static_cast<float>(left);
  if (TotalCash) TotalCash->text = std::to_string(left);
  ShowStoreElement();
  // This also cancels the highlighter move just started: a purchase moves neither list nor frame.
  show_message("Purchased!");
}

void InventoryManager::Play() {
  if (leaving_) return;
  const int mode = Constants::sceneToLoad;
  log().info("Weapon   " + std::to_string(Constants::currentWeapon));
  leaving_ = true;
  set_shown(Guns.get(), false);
  if (mode != 1 && mode != 2) {
    // Opened from the main menu, before any mode was chosen: the player picks one next.
    replace_panel(world(), tags::InventoryMenu, menus::modeselections);
  } else if (mode == 1) {
    replace_panel(world(), tags::InventoryMenu, menus::LevelSelectionMenu);
  } else {
    // The panel stays on screen until the new scene replaces it.
    load_scene_by_name(world(), scenes::kGameplay);
  }
}

void InventoryManager::BackToMenu() {
  if (leaving_) return;
  leaving_ = true;
  play_cue("back");
  invoke([this] { replace_panel(world(), tags::InventoryMenu, menus::MainMenu); }, kBackDelay);
}

void InventoryManager::ShowMedikitPanel() {
  play_cue("buttonclick");
  // One shop at a time: a second copy would stack over the first and outlive its close button.
  if (!world().find_with_tag(tags::MedikitMenu)) open_panel(world(), menus::MedikitPanel);
}

void InventoryManager::ShowGrandesPanel() {
  play_cue("buttonclick");
  if (!world().find_with_tag(tags::GranadeMenu)) open_panel(world(), menus::GranadePanel);
}

void InventoryManager::HideMedikitPanel() { close_panel(world(), tags::MedikitMenu); }

void InventoryManager::HideGrandesPanel() { close_panel(world(), tags::GranadeMenu); }

void InventoryManager::AddCashWatchVideo() {
  AdsManager* ads = AdsManager::find_instance(world());
  // The cash comes only when the network says the video was watched to its end.
  const eng::Handle<InventoryManager> self(this);
  const bool shown = ads && ads->show_rewarded_video([self] {
    if (InventoryManager* inventory = self.get()) inventory->RewardForWatchVideo();
  });
  show_message(std::string(shown ? kWatchToGetCash : kNoVideo));
}

void InventoryManager::RewardForWatchVideo() {
  const std::int32_t cash = eng::saturating_add(store().get_int("TotalCash", 0), watch_video_cash);
  store().set_int("TotalCash", cash);
  _TotalCash = static_cast<float>(cash);
  if (TotalCash) TotalCash->text = std::to_string(cash);
}

void InventoryManager::show_message(std::string msg) {
  // Only one message is ever pending: a new one replaces the old with a fresh three seconds.
  stop_all_routines();
  start_routine(ShowDialogue(std::move(msg), false));
}

eng::Routine InventoryManager::ShowDialogue(std::string msg, bool /*watchVideo*/) {
  if (eng::Object* box = _DialoguePanel.get()) {
    box->set_active(true);
    if (auto* label = box->get_component_in_children<eng::Text>(true)) label->text = msg;
  }
  co_await eng::seconds(kMessageSeconds);
  if (eng::Object* box = _DialoguePanel.get()) box->set_active(false);
}

}  // namespace game

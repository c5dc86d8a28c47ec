#include "game/hud/hud_menu_listener.h"

#include "game/hud/auto_fire_setting.h"

#include <glm/vec4.hpp>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/store/store.h"
#include "engine/ui/binding.h"
#include "engine/ui/widgets.h"
#include "game/audio/audio_manager.h"
#include "game/core/constants.h"
#include "game/core/panels.h"
#include "game/hud/ad_freeze.h"
#include "game/hud/image_health_script.h"
#include "game/story/game_manager.h"
#include "game/story/level_content.h"
#include "game/survival/game_manager_survival.h"
#include "kit/player/player_controller.h"
#include "kit/player/player_status.h"
#include "kit/player/screen_flash.h"
#include "kit/weapons/weapon_list.h"

namespace game {

namespace {

constexpr std::string_view kMedikitsKey = "TotalMedikits";
constexpr std::string_view kGranadesKey = "TotalGranades";
constexpr float kHealAmount = 30.0f;
constexpr float kFlashSeconds = 2.0f;
constexpr float kMessageSeconds = 2.0f;
constexpr std::string_view kHostageKilled = "A Hostage has been Killed";

// Carries the HUD's routines; a plain object beside the HUD, so hiding the HUD stops none.
class HudRoutineRunner : public eng::Component {
 public:
  std::string_view class_name() const override { return "HudRoutineRunner"; }
};

void set_shown(const eng::Handle<eng::Object>& object, bool shown) {
  if (eng::Object* o = object.get()) o->set_active(shown);
}

// The stored count of a consumable shown on its use button, or its buy button when none is left.
void show_count(int count, const eng::Handle<eng::Object>& use, const eng::Handle<eng::Object>& buy,
                const eng::Handle<eng::Text>& text) {
  if (count <= 0) {
    set_shown(use, false);
    set_shown(buy, true);
    return;
  }
  set_shown(buy, false);
  set_shown(use, true);
  if (eng::Text* label = text.get()) label->text = std::to_string(count);
}

// Takes one from a stored count; false (and nothing changes) when none is left.
bool consume(eng::Store& store, std::string_view key) {
  const std::int32_t count = store.get_int(key, 0);
  if (count <= 0) return false;
  store.set_int(key, count - 1);
  return true;
}

eng::Routine message_routine(eng::Handle<eng::Object> box, std::string msg, std::function<void()> func) {
  if (eng::Object* panel = box.get()) show_message(*panel, msg);
  co_await eng::seconds(kMessageSeconds);
  set_shown(box, false);
  if (func) func();
}

}  // namespace

void show_message(eng::Object& box, std::string_view msg) {
  box.set_active(true);
  if (eng::Text* text = box.get_component_in_children<eng::Text>(true)) text->text = std::string(msg);
}

ModeController mode_controller(eng::World& world) {
  if (Constants::sceneToLoad == 1) {
    GameManager* story = GameManager::Instance.get();
    if (story && &story->world() == &world) {
      return {.script = story, .story = story, .loading_panel = story->loadingPanel.get(), .ending = story->ending()};
    }
  }
  if (Constants::sceneToLoad == 2) {
    GameManagerSurvival* survival = GameManagerSurvival::Instance.get();
    if (survival && &survival->world() == &world) {
      return {.script = survival,
              .survival = survival,
              .loading_panel = survival->loadingPanel.get(),
              .ending = survival->ending()};
    }
  }
  return {};
}

void show_every_thing(eng::World& world, bool shown) {
  const ModeController mode = mode_controller(world);
  if (GameManager* story = mode.story) shown ? story->ShowEveryThing() : story->HideEveryThing();
  if (GameManagerSurvival* survival = mode.survival) shown ? survival->ShowEveryThing() : survival->HideEveryThing();
}

void HudMenuListener::bind_operations(eng::OperationTable& ops) {
  ops.add("PauseGame", &HudMenuListener::PauseGame);
  ops.add("ShowMedikitMenu", &HudMenuListener::ShowMedikitMenu);
  ops.add("ShowGranadesMenu", &HudMenuListener::ShowGranadesMenu);
  ops.add("ConsumeAndUpdateMedikitStatus", &HudMenuListener::ConsumeAndUpdateMedikitStatus);
  ops.add("ConsumeAndUpdateGranadesStatus", &HudMenuListener::ConsumeAndUpdateGranadesStatus);
  ops.add("BuyAndUpdateMedikitStatus", &HudMenuListener::BuyAndUpdateMedikitStatus);
  ops.add("BuyAndUpdateGranadesStatus", &HudMenuListener::BuyAndUpdateGranadesStatus);
  ops.add("ShowDialogAndFail", &HudMenuListener::ShowDialogAndFail);
  ops.add("Fail", &HudMenuListener::Fail);
  ops.add("CloseDialogPanel",
          static_cast<void (HudMenuListener::*)(const std::string&)>(&HudMenuListener::CloseDialogPanel));
  ops.add("MoreOptions", &HudMenuListener::MoreOptions);
  ops.add("AutoOnFunc", &HudMenuListener::AutoOnFunc);
  ops.add("AutoOffFunc", &HudMenuListener::AutoOffFunc);
  ops.add("WatchVideoButton", &HudMenuListener::WatchVideoButton);
}

void HudMenuListener::start() {
  Instance = this;
  player = world().find_with_tag("Player");
  playerHealth = player ? player->get_component<kit::PlayerStatus>() : nullptr;
  if (!healEffectComponent && player) healEffectComponent = player->get_component_in_children<kit::ScreenFlash>();

  show_auto_fire(auto_fire_on(world()));

  // Beside the HUD, so a full-screen ad freezes the fight even while the HUD is hidden.
  if (!runner().object().get_component<AdFreeze>()) runner().object().add_component<AdFreeze>();

  // The counters start from the store, not from whatever the panel content shows.
  BuyAndUpdateMedikitStatus();
  BuyAndUpdateGranadesStatus();
  connect_health_bars();
  connect_level_content();
}

void HudMenuListener::on_destroy() {
  if (eng::Component* r = runner_.get()) world().destroy(r->object());
}

eng::Component& HudMenuListener::runner() {
  if (eng::Component* r = runner_.get()) return *r;
  eng::Component& made = world().create("HudMenuRoutines").add_component<HudRoutineRunner>();
  runner_ = &made;
  return made;
}

void HudMenuListener::connect_health_bars() {
  kit::PlayerStatus* status = playerHealth.get();
  if (!status) return;
  for (ImageHealthScript* bar : object().get_components_in_children<ImageHealthScript>(true)) {
    status->add_health_listener([bar = eng::Handle<ImageHealthScript>(bar)](int whole_hit_points) {
      if (ImageHealthScript* b = bar.get()) b->healthScriptRef = static_cast<float>(whole_hit_points);
    });
  }
}

void HudMenuListener::connect_level_content() {
  // The level root is created by the story controller's activation step, which runs while the
  // scene is built, so it is there before any start step.
  for (LevelContent* content : world().find_components<LevelContent>()) {
    bool bound = false;
    for (const eng::Binding& b : content->onHostageKilled) {
      bound = bound || (b.target.get() == this && b.operation == "ShowDialogAndFail");
    }
    if (!bound) content->onHostageKilled.push_back({this, "ShowDialogAndFail", {}});
  }
}

void HudMenuListener::show_auto_fire(bool on) {
  set_shown(AutoOn, on);
  set_shown(AutoOff, !on);
  eng::Object* p = player.get();
  if (auto* controller = p ? p->get_component<kit::PlayerController>() : nullptr) controller->auto_fire = on;
}

void HudMenuListener::update() {
  follow_grenades_thrown_by_kit();
  // The settings panel may turn auto-fire on or off under the pause menu: the switch follows.
  if (eng::Object* on = AutoOn.get(); on && on->active_self() != auto_fire_on(world()))
    show_auto_fire(!on->active_self());
  // A shop, the rescue options or an ad has the fight frozen and the screen: no key acts then.
  if (time().time_scale == 0.0f) return;
  const eng::Input& input = world().input();
  if (input.key_down(eng::Key::grenade)) ConsumeAndUpdateGranadesStatus();
  if (input.key_down(eng::Key::back) || input.key_down(eng::Key::pause)) PauseGame();
}

void HudMenuListener::PauseGame() {
  // One pause at a time: a second press would open a second pause menu.
  if (pausing_ || world().find_with_tag(tags::PausedMenu)) return;
  // An ending owns the screen until its result panel: a pause would freeze it half-way and a
  // resume would bring the HUD back over the result.
  if (mode_controller(world()).ending) return;
  pausing_ = true;
  // Nothing may hit the player behind the cover.
  time().time_scale = 0.0f;
  runner().start_routine(GamePausedCoro());
}

eng::Routine HudMenuListener::GamePausedCoro() {
  eng::World& w = world();
  eng::Handle<HudMenuListener> self = this;
  set_shown(canvasPanel, false);
  set_shown(miniMapPanel, false);
  eng::Handle<eng::Object> cover = mode_controller(w).loading_panel;
  set_shown(cover, true);
  co_await eng::realtime_seconds(3.5f);
  set_shown(cover, false);
  show_every_thing(w, false);
  open_panel(w, menus::GamePauseMenu);
  w.time().time_scale = 0.0f;
  if (HudMenuListener* hud = self.get()) hud->pausing_ = false;
}

void HudMenuListener::ShowMedikitMenu() {
  time().time_scale = 0.0f;
  open_panel(world(), menus::MedikitPanel);
}

void HudMenuListener::ShowGranadesMenu() {
  time().time_scale = 0.0f;
  open_panel(world(), menus::GranadePanel);
}

void HudMenuListener::ConsumeAndUpdateMedikitStatus() {
  if (store().get_int(kMedikitsKey, 0) <= 0) return;
  runner().start_routine(WaitAndHeal());
  consume(store(), kMedikitsKey);
  const std::int32_t left = store().get_int(kMedikitsKey, 0);
  if (left <= 0) {
    // The last one: the buy button comes back and the counter keeps its old text.
    set_shown(useMedikitBtn, false);
    set_shown(buyMedikitBtn, true);
    return;
  }
  show_count(left, useMedikitBtn, buyMedikitBtn, medikitsLeftText);
}

kit::WeaponList* HudMenuListener::weapon_list() {
  if (!weapons_) {
    if (eng::Object* fps = world().find("FPS Weapons")) weapons_ = fps->get_component<kit::WeaponList>();
  }
  return weapons_.get();
}

void HudMenuListener::ConsumeAndUpdateGranadesStatus() {
  if (store().get_int(kGranadesKey, 0) <= 0) return;
  // A grenade is used only when one leaves the hand (not while the last throw's cooldown runs).
  kit::WeaponList* list = weapon_list();
  if (!list) return;
  list->set_grenade_count(store().get_int(kGranadesKey, 0));
  if (!list->throw_grenade()) return;
  if (!consume(store(), kGranadesKey)) return;
  const std::int32_t left = store().get_int(kGranadesKey, 0);
  if (left <= 0) {
    set_shown(useGrenadeBtn, false);
    set_shown(buyGrenadeBtn, true);
    return;
  }
  show_count(left, useGrenadeBtn, buyGrenadeBtn, granadesLeftText);
}

void HudMenuListener::BuyAndUpdateMedikitStatus() {
  show_count(store().get_int(kMedikitsKey, 0), useMedikitBtn, buyMedikitBtn, medikitsLeftText);
}

void HudMenuListener::BuyAndUpdateGranadesStatus() {
  const std::int32_t stored = store().get_int(kGranadesKey, 0);
  // The kit's grenade weapon carries exactly the grenades the player owns.
  if (kit::WeaponList* list = weapon_list()) list->set_grenade_count(stored);
  show_count(stored, useGrenadeBtn, buyGrenadeBtn, granadesLeftText);
}

void HudMenuListener::follow_grenades_thrown_by_kit() {
  // Grenades thrown through the kit's own controls (the touch pad's grenade area) are used too.
  kit::WeaponList* list = weapon_list();
  const std::int32_t stored = store().get_int(kGranadesKey, 0);
  if (!list || list->grenade_count() >= stored) return;
  store().set_int(kGranadesKey, list->grenade_count());
  show_count(list->grenade_count(), useGrenadeBtn, buyGrenadeBtn, granadesLeftText);
}

eng::Routine HudMenuListener::WaitAndHeal() {
  // Only the handle is used after a wait: the HUD may be gone by then.
  eng::Handle<HudMenuListener> self = this;
  co_await eng::seconds(0.5f);
  if (AudioManager* audio = AudioManager::Instance.get()) audio->Play("healthup");
  co_await eng::seconds(0.75f);
  HudMenuListener* hud = self.get();
  if (!hud) co_return;
  eng::Handle<eng::Object> effect = hud->healEffect;
  set_shown(effect, true);
  if (kit::ScreenFlash* flash = hud->healEffectComponent.get(); flash && flash->object().active_in_hierarchy()) {
    flash->start_routine(flash->fade_in(glm::vec4(1.0f), kFlashSeconds));
  }
  if (kit::PlayerStatus* status = hud->playerHealth.get()) status->heal(kHealAmount, false);
  co_await eng::seconds(1.0f);
  set_shown(effect, false);
}

eng::Routine HudMenuListener::ShowDialogue(std::string msg, std::function<void()> func) {
  return message_routine(dialogPanel, std::move(msg), std::move(func));
}

void HudMenuListener::ShowDialogAndFail() {
  eng::Handle<HudMenuListener> self = this;
  runner().start_routine(ShowDialogue(std::string(kHostageKilled), [self] {
    if (HudMenuListener* hud = self.get()) hud->Fail();
  }));
}

void HudMenuListener::Fail() {
  // Only a story level has a controller to fail; in survival the tagged object is inactive.
  eng::Object* controller = world().find_with_tag("GameManager");
  if (GameManager* story = controller ? controller->get_component<GameManager>() : nullptr) story->FailMenu();
}

void HudMenuListener::CloseDialogPanel(eng::Object* storyPaneltoclose) {
  if (storyPaneltoclose) storyPaneltoclose->set_active(false);
  time().time_scale = 1.0f;
}

void HudMenuListener::CloseDialogPanel(const std::string& storyPaneltoclose) {
  CloseDialogPanel(world().find(storyPaneltoclose));
}

void HudMenuListener::MoreOptions() {
  if (AudioManager* audio = AudioManager::Instance.get()) audio->Play("buttonclick");
  time().time_scale = 0.0f;
  open_panel(world(), menus::OtherOptions);
}

void HudMenuListener::AutoOnFunc() {
  set_auto_fire(world(), false);
  show_auto_fire(false);
}

void HudMenuListener::AutoOffFunc() {
  set_auto_fire(world(), true);
  show_auto_fire(true);
}

void HudMenuListener::WatchVideoButton() {}

}  // namespace game

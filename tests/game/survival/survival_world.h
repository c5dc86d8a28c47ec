#pragma once
// A headless survival run: the real content and scenes, fake ad networks (so interstitial
// requests can be counted), a fixed seed, stepped at 1/60 s. The constructor loads "Gameplay"
// with sceneToLoad 2 (or another mode, with a story level and a gun). After every frame it looks at the HUD's message
// box and keeps each message with the game time it appeared and went away.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "engine/ui/widgets.h"
#include "game/core/constants.h"
#include "game/core/panels.h"
#include "game/hud/hud_menu_listener.h"
#include "game/survival/game_manager_survival.h"
#include "game/survival/my_wave_manager.h"
#include "kit/kit.h"
#include "platform/ads/fake_ad_networks.h"
#include "support/game_world.h"
#include "support/require.h"

namespace survival_test {

constexpr std::uint32_t kSeed = 20240611;
constexpr double kFrame = testing_support::kFrame;

struct Message {
  std::string text;
  double shown = 0.0;
  double hidden = -1.0;  // still showing
};

class SurvivalWorld {
 public:
  explicit SurvivalWorld(int scene_to_load = 2, int gun = 0, int level = 0) : game_(-1) {
    fakes_ = game_.fakes().ads;
    world().random().reseed(kSeed);
    game::Constants::sceneToLoad = scene_to_load;
    game::Constants::currentWeapon = gun;
    game::Constants::selectedLevel = level;
    world().load_scene_now(game::scenes::kGameplayIndex);
    // A ready video ad: any interstitial request would show, and be counted.
    fakes_.video->ready = true;
    frames(1);
    player_ = world().find_component<kit::PlayerStatus>();
  }

  eng::World& world() { return game_.world(); }
  testing_support::GameWorld& game() { return game_; }
  eng::Store& store() { return world().store(); }

  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      game_.frames(1);
      watch_message_box();
    }
  }
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }
  // Game time since the gameplay scene was loaded.
  double now() { return world().time().level_time; }
  // Runs frames until done() holds or max_seconds of game time pass; true when done() held.
  bool run_until(const std::function<bool()>& done, double max_seconds) {
    const double until = now() + max_seconds;
    while (now() < until) {
      if (done()) return true;
      frames(1);
    }
    return done();
  }
  // Runs frames with the game paused (time scale 0) for real_seconds, then resumes.
  void pause_for(double real_seconds) {
    world().time().time_scale = 0.0f;
    seconds(real_seconds);
    world().time().time_scale = 1.0f;
  }

  // Runs until the running wave's spawn points have let all its enemies out (they come out a few
  // at a time); true when they have.
  bool wave_let_out(double max_seconds = 10.0) {
    return run_until([&] { return spawner().waiting_enemies() == 0; }, max_seconds);
  }

  game::MyWaveManager& spawner() {
    return testing_support::require(game::MyWaveManager::Instance.get(), "MyWaveManager::Instance");
  }
  game::GameManagerSurvival& controller() {
    return testing_support::require(game::GameManagerSurvival::Instance.get(), "GameManagerSurvival::Instance");
  }
  kit::PlayerStatus& player() {
    // Kept from the start: the fail request hides the player.
    return testing_support::require(player_.get(), "the player");
  }

  // Every enemy the waves created, living or dead.
  std::vector<eng::Object*> enemies() {
    std::vector<eng::Object*> out;
    for (eng::Object* root : world().roots()) {
      if (root->name() == "Enemy(Clone)" && !root->is_destroyed()) out.push_back(root);
    }
    return out;
  }
  std::vector<eng::Object*> living_enemies() {
    std::vector<eng::Object*> out;
    for (eng::Object* enemy : enemies()) {
      if (!enemy->get_component<kit::NpcDamage>()->dead()) out.push_back(enemy);
    }
    return out;
  }
  static void kill(eng::Object& character) { character.get_component<kit::NpcDamage>()->apply_damage(10000.0f); }
  void kill_living_enemies() {
    for (eng::Object* enemy : living_enemies()) kill(*enemy);
  }
  // A ragdoll character that belongs to no wave, killed where it stands.
  void kill_a_stranger() {
    eng::Object& stranger = kit::make_enemy(world(), {.position = {0, 0, 3}, .name = "Stranger"});
    frames(1);
    kill(stranger);
  }

  int cash() { return store().get_int("TotalCash"); }
  std::size_t interstitials() const { return fakes_.journal->shows().size(); }
  bool fail_menu_open() { return world().find_with_tag(game::tags::FailedMenu) != nullptr; }
  std::size_t fail_menus() { return world().find_all_with_tag(game::tags::FailedMenu).size(); }
  float master_volume() { return world().audio().master_volume(); }

  // The messages the HUD's message box showed with this text.
  std::vector<Message> messages_saying(const std::string& text) const {
    std::vector<Message> out;
    for (const Message& m : messages) {
      if (m.text == text) out.push_back(m);
    }
    return out;
  }
  std::vector<Message> messages;

 private:
  void watch_message_box() {
    game::HudMenuListener* hud = game::HudMenuListener::Instance.get();
    eng::Object* box = hud ? hud->dialogPanel.get() : nullptr;
    eng::Text* label = box ? box->get_component_in_children<eng::Text>(true) : nullptr;
    const bool shown = box && box->active_in_hierarchy();
    Message* last = messages.empty() ? nullptr : &messages.back();
    const bool last_showing = last && last->hidden < 0.0;
    if (shown && label && (!last_showing || last->text != label->text)) {
      if (last_showing) last->hidden = now();
      messages.push_back({label->text, now()});
    } else if (!shown && last_showing) {
      last->hidden = now();
    }
  }

  testing_support::GameWorld game_;
  platform::FakeAdNetworks fakes_;
  eng::Handle<kit::PlayerStatus> player_;
};

// Records the game time of every ragdoll death the enemy death hook hears, then passes it on.
class DeathRecorder {
 public:
  explicit DeathRecorder(SurvivalWorld& s) : s_(s) {
    kit::CombatHooks& hooks = kit::CombatHooks::of(s.world());
    auto original = hooks.npc_died_as_ragdoll;
    hooks.npc_died_as_ragdoll = [this, original](eng::Object& character) {
      times.push_back(s_.now());
      if (original) original(character);
    };
  }
  std::vector<double> times;

 private:
  SurvivalWorld& s_;
};

}  // namespace survival_test

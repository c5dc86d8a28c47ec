#pragma once
// A headless game with the weapon inventory and the two consumable shops registered over the
// placeholders, plus what the shops meet during play: the HUD's script with its counters, the
// pause menu's tagged root and the player's view with its weapon list.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "content/data/game_config.h"
#include "content/menus/menu_templates.h"
#include "content/menus/panels.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/store/memory_store.h"
#include "engine/store/store.h"
#include "engine/ui/widgets.h"
#include "game/audio/audio_manager.h"
#include "game/core/constants.h"
#include "game/core/panels.h"
#include "game/hud/granade_menu_listener.h"
#include "game/hud/hud_menu_listener.h"
#include "game/hud/inventory_manager.h"
#include "game/hud/medikit_menu_listener.h"
#include "kit/player/camera.h"
#include "kit/player/player_status.h"
#include "kit/weapons/weapon.h"
#include "kit/weapons/weapon_list.h"
#include "support/game_world.h"
#include "support/require.h"

namespace shops_test {

class ShopsWorld {
 public:
  // start_scene false: nothing has run yet, not even the main menu's first-run cash.
  explicit ShopsWorld(bool start_scene = true) : g(start_scene ? 0 : -1) {
    data_ = &g.data();
    add_template(game::menus::Inventory, game::tags::InventoryMenu, content::build_inventory_menu);
    add_template(game::menus::MedikitPanel, game::tags::MedikitMenu, content::build_medikit_panel);
    add_template(game::menus::GranadePanel, game::tags::GranadeMenu, content::build_granade_panel);
    if (start_scene) g.frames(2);  // the start scene opens the main menu, which grants its cash
  }

  eng::World& world() { return g.world(); }
  eng::Store& store() { return g.world().store(); }
  // The in-memory store the test world runs on, to refuse saves and see what was saved together.
  eng::MemoryStore& memory_store() { return dynamic_cast<eng::MemoryStore&>(store()); }
  void frames(int n) { g.frames(n); }
  void seconds(double s) { g.seconds(s); }

  // Opens a panel from its template as its callers do, and lets it start.
  eng::Object& open(std::string_view path) {
    eng::Object& panel = testing_support::require(game::open_panel(world(), path), "the panel " + std::string(path));
    g.frames(1);
    return panel;
  }
  game::InventoryManager& open_inventory() {
    return testing_support::require(open(game::menus::Inventory).get_component<game::InventoryManager>(),
                                    "the InventoryManager");
  }
  game::MedikitMenuListener& open_medikit_shop() {
    return testing_support::require(open(game::menus::MedikitPanel).get_component<game::MedikitMenuListener>(),
                                    "the MedikitMenuListener");
  }
  game::GranadeMenuListener& open_granade_shop() {
    return testing_support::require(open(game::menus::GranadePanel).get_component<game::GranadeMenuListener>(),
                                    "the GranadeMenuListener");
  }

  // The first object named name in the open panel tagged tag, shown or hidden.
  eng::Object& element(std::string_view tag, std::string_view name) {
    eng::Object* panel = world().find_with_tag(tag);
    eng::Object* found = panel ? panel->find_descendant(name) : nullptr;
    if (!found) {
      ADD_FAILURE() << "no object " << name << " in the panel tagged " << tag;
      if (!missing_) missing_ = &world().create("Missing");
      return *missing_;
    }
    return *found;
  }
  std::string text(std::string_view tag, std::string_view name) {
    auto* label = element(tag, name).get_component<eng::Text>();
    return label ? label->text : "<no label>";
  }
  // The message box's label when it is shown, else empty.
  std::string message(std::string_view tag) {
    eng::Object& box = element(tag, "_DialoguePanel");
    return box.active_in_hierarchy() ? box.get_component_in_children<eng::Text>(true)->text : "";
  }
  bool shown(std::string_view tag, std::string_view name) { return element(tag, name).active_in_hierarchy(); }
  void press(std::string_view tag, std::string_view name) {
    auto* button = element(tag, name).get_component<eng::Button>();
    ASSERT_NE(button, nullptr) << name;
    EXPECT_TRUE(button->press()) << name;
  }
  bool is_open(std::string_view tag) { return world().find_with_tag(tag) != nullptr; }

  // Stops every sound so the next check sees only what the next step plays.
  void silence() {
    for (auto& sound : game::AudioManager::Instance->sounds) sound.source->stop();
  }
  bool playing(const std::string& cue) { return game::AudioManager::Instance->find(cue)->source->is_playing(); }

  void set_cash(int cash) { store().set_int("TotalCash", cash); }
  int cash() { return store().get_int("TotalCash", -1); }

  // The HUD's script in the scene with its two counters and their use and buy buttons, started
  // while shown as during play, then hidden when the pause menu would have hidden it.
  game::HudMenuListener& add_hud(bool shown = true) {
    eng::Object& hud = world().create("HudMenu");
    hud.set_tag(std::string(game::tags::HudMenu));
    auto& script = hud.add_component<game::HudMenuListener>();
    script.medikitsLeftText = &hud.add_child("medikitsLeftText").add_component<eng::Text>();
    script.granadesLeftText = &hud.add_child("granadesLeftText").add_component<eng::Text>();
    script.useMedikitBtn = &hud.add_child("useMedikitBtn");
    script.buyMedikitBtn = &hud.add_child("buyMedikitBtn");
    script.useGrenadeBtn = &hud.add_child("useGrenadeBtn");
    script.buyGrenadeBtn = &hud.add_child("buyGrenadeBtn");
    g.frames(1);  // its start step publishes HudMenuListener::Instance
    hud.set_active(shown);
    return script;
  }
  // The pause menu's root, open underneath.
  eng::Object& add_pause_menu() {
    eng::Object& pause = world().create("GamePauseMenu");
    pause.set_tag(std::string(game::tags::PausedMenu));
    return pause;
  }
  // The player's view: a main camera naming a weapon root whose list holds the kit's thirteen
  // weapons, the grenade last with the given ammunition.
  kit::WeaponList& add_player_view(int grenades) {
    eng::Object& camera = world().create("MainCamera");
    camera.set_tag("MainCamera");
    eng::Object& root = camera.add_child("FPS Weapons");
    camera.add_component<kit::Camera>().weapon_root = &root;
    auto& list = root.add_component<kit::WeaponList>();
    list.set_enabled(false);  // only its contents matter here
    for (int i = 0; i < kit::WeaponList::kCount; ++i) {
      const auto kind = i == kit::WeaponList::kGrenade ? kit::WeaponKind::grenade : kit::WeaponKind::gun;
      auto& weapon = root.add_child("Weapon" + std::to_string(i)).add_component<kit::Weapon>(kind, kit::GunStats{});
      if (kind == kit::WeaponKind::grenade) weapon.ammo = grenades;
      list.weapons.emplace_back(&weapon);
    }
    return list;
  }

  const content::ContentData& data() const { return *data_; }

  testing_support::GameWorld g;

 private:
  using Builder = eng::Object& (*)(eng::World&, const content::MenuTemplateInfo&, const content::ContentData&);
  void add_template(std::string_view path, std::string_view tag, Builder build) {
    const content::ContentData* data = data_;
    const content::MenuTemplateInfo info{path, tag};
    world().templates().add(std::string(path),
                            [build, info, data](eng::World& w) -> eng::Object& { return build(w, info, *data); });
  }

  const content::ContentData* data_ = nullptr;
  eng::Object* missing_ = nullptr;
};

}  // namespace shops_test

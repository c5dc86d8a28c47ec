#include "content/scenes/hud_panel.h"

#include <string>

#include "content/data/game_config.h"
#include "content/ui/builders.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "game/core/panels.h"
#include "game/hud/ammo_counter.h"
#include "game/hud/crosshair.h"
#include "game/hud/damage_indicator.h"
#include "game/hud/enemies_left_counter.h"
#include "game/hud/focus_pause.h"
#include "game/hud/hit_marker.h"
#include "game/hud/hud_menu_listener.h"
#include "game/hud/image_health_script.h"
#include "game/hud/low_health_vignette.h"
#include "game/hud/mini_map.h"
#include "game/story/game_manager.h"
#include "kit/player/player_rig.h"
#include "kit/player/screen_flash.h"
#include "kit/player/touch_controls.h"

namespace content {

// Laid out for the 1280x720 landscape reference around the kit's touch controls: the move stick
// takes the lower left and the fire cluster the lower right, so the HUD keeps to the top edge.
// The controls canvas fills the widened canvas, so corner buttons follow the screen's corners. Buttons sit inside
// groups named after the fields that show and hide them.
namespace {

constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
constexpr glm::vec2 kTopRight{1.0f, 1.0f};
constexpr glm::vec2 kButtonSize{160.0f, 60.0f};
constexpr glm::vec4 kUseColour{0.16f, 0.36f, 0.22f, 0.9f};
constexpr glm::vec4 kBuyColour{0.36f, 0.28f, 0.1f, 0.9f};

// A group named after its field holding one button named after its operation.
eng::Object& button_group(eng::Object& parent, const std::string& field, glm::vec2 position, const std::string& label,
                          game::HudMenuListener& hud, const std::string& operation, glm::vec4 colour) {
  eng::Object& group = make_group(parent, {.name = field, .anchor = kTop, .position = position, .size = kButtonSize});
  make_button(group, {.name = operation,
                      .label = label,
                      .size = kButtonSize,
                      .target = &hud,
                      .on_click = operation,
                      .argument = {},
                      .colour = colour,
                      .font_size = 20});
  return group;
}

// The count in the corner of a use button.
eng::Text& counter(eng::Object& group, const std::string& field) {
  return make_text(group, {.name = field,
                           .text = "0",
                           .anchor = {1.0f, 1.0f},
                           .position = {-14.0f, -12.0f},
                           .size = {40.0f, 24.0f},
                           .font_size = 20,
                           .colour = {1.0f, 0.9f, 0.4f, 1.0f}});
}

}  // namespace

eng::Object& build_hud_panel(eng::World& world, const ContentData&, eng::Image*& weapon_image) {
  eng::Object& hud = make_panel(world, {.name = "HudMenu", .tag = std::string(game::tags::HudMenu), .sort_order = 20});
  // Played over: its keys and the gamepad's buttons are the fight's, not a menu focus's.
  hud.get_component<eng::Canvas>()->navigable = false;
  // Under everything else of the HUD: the low-health shade over the whole screen.
  eng::Image& vignette =
      make_image(hud, {.name = "LowHealthVignette", .sprite = "vignette", .size = {1280.0f, 720.0f}});
  eng::stretch_to_parent(*vignette.object().get_component<eng::RectLayout>());
  vignette.raycast_target = false;
  vignette.set_enabled(false);
  vignette.object().add_component<game::LowHealthVignette>();
  // The feedback round the screen's centre: the crosshair, the hit marker and the damage arrows.
  make_group(hud, {.name = "Crosshair", .size = {40.0f, 40.0f}}).add_component<game::Crosshair>();
  make_group(hud, {.name = "HitMarker", .size = {40.0f, 40.0f}}).add_component<game::HitMarker>();
  make_group(hud, {.name = "DamageIndicator", .size = {40.0f, 40.0f}}).add_component<game::DamageIndicator>();
  weapon_image = &make_image(hud, {.name = "hudMenuWeaponImage",
                                   .anchor = kTopLeft,
                                   .position = {130.0f, -60.0f},
                                   .size = {200.0f, 80.0f},
                                   .colour = {1.0f, 1.0f, 1.0f, 0.9f}});

  // The health bar under the gun picture; the glow behind it is the heal effect.
  eng::Image& glow = make_image(hud, {.name = "healEffect",
                                      .anchor = kTopLeft,
                                      .position = {170.0f, -125.0f},
                                      .size = {320.0f, 40.0f},
                                      .colour = {0.5f, 1.0f, 0.6f, 0.55f}});
  glow.object().set_active(false);
  make_image(hud, {.name = "HealthBarFrame",
                   .anchor = kTopLeft,
                   .position = {170.0f, -125.0f},
                   .size = {304.0f, 28.0f},
                   .colour = {0.05f, 0.05f, 0.05f, 0.8f}});
  eng::Image& bar = make_image(hud, {.name = "fillBar",
                                     .anchor = kTopLeft,
                                     .position = {170.0f, -125.0f},
                                     .size = {300.0f, 24.0f},
                                     .colour = {0.85f, 0.15f, 0.12f, 0.95f},
                                     .filled = true});
  // The full scale until the player's status writes its first value: the rig's full hit points.
  bar.object().add_component<game::ImageHealthScript>().healthScriptRef = kit::PlayerRigDef{}.hit_points;

  eng::Object& minimap = make_group(
      hud, {.name = "miniMapPanel", .anchor = kTopRight, .position = {-120.0f, -200.0f}, .size = {200.0f, 200.0f}});
  auto& map_back = minimap.add_component<eng::Image>();
  map_back.colour = {0.1f, 0.16f, 0.12f, 0.6f};
  map_back.raycast_target = false;
  minimap.add_component<game::MiniMap>();

  eng::Object& dialog = make_group(
      hud, {.name = "dialogPanel", .anchor = {0.5f, 0.5f}, .position = {0.0f, 140.0f}, .size = {760.0f, 90.0f}});
  dialog.add_component<eng::Image>().colour = {0.04f, 0.05f, 0.07f, 0.85f};
  make_text(dialog, {.name = "Message", .size = {740.0f, 80.0f}, .font_size = 32});
  dialog.set_active(false);

  // Added after the bar so the bar's start has taken its full scale when the HUD connects it.
  auto& script = hud.add_component<game::HudMenuListener>();
  hud.add_component<game::FocusPause>();
  script.dialogPanel = &dialog;
  script.miniMapPanel = &minimap;
  script.healEffect = &glow.object();
  if (eng::Object* camera = game::find_with_tag_including_inactive(world, "MainCamera")) {
    script.healEffectComponent = camera->get_component<kit::ScreenFlash>();
  }

  eng::Object& canvas = make_group(hud, {.name = "canvasPanel", .size = {1280.0f, 720.0f}});
  eng::stretch_to_parent(*canvas.get_component<eng::RectLayout>());
  script.canvasPanel = &canvas;
  make_button(canvas, {.name = "PauseGame",
                       .label = "II",
                       .anchor = kTopRight,
                       .position = {-55.0f, -50.0f},
                       .size = {80.0f, 70.0f},
                       .target = &script,
                       .on_click = "PauseGame",
                       .argument = {}});
  make_button(canvas, {.name = "MoreOptions",
                       .label = "+",
                       .anchor = kTopRight,
                       .position = {-150.0f, -50.0f},
                       .size = {80.0f, 70.0f},
                       .target = &script,
                       .on_click = "MoreOptions",
                       .argument = {}});

  eng::Object& use_medikit = button_group(canvas, "useMedikitBtn", {-260.0f, -50.0f}, "MEDIKIT", script,
                                          "ConsumeAndUpdateMedikitStatus", kUseColour);
  script.medikitsLeftText = &counter(use_medikit, "medikitsLeftText");
  script.useMedikitBtn = &use_medikit;
  script.buyMedikitBtn =
      &button_group(canvas, "buyMedikitBtn", {-260.0f, -50.0f}, "BUY MEDIKIT", script, "ShowMedikitMenu", kBuyColour);

  eng::Object& use_grenade = button_group(canvas, "useGrenadeBtn", {-80.0f, -50.0f}, "GRENADE", script,
                                          "ConsumeAndUpdateGranadesStatus", kUseColour);
  script.granadesLeftText = &counter(use_grenade, "granadesLeftText");
  script.useGrenadeBtn = &use_grenade;
  script.buyGrenadeBtn =
      &button_group(canvas, "buyGrenadeBtn", {-80.0f, -50.0f}, "BUY GRENADE", script, "ShowGranadesMenu", kBuyColour);

  script.AutoOn = &button_group(canvas, "AutoOn", {100.0f, -50.0f}, "AUTO ON", script, "AutoOnFunc", kUseColour);
  script.AutoOff =
      &button_group(canvas, "AutoOff", {100.0f, -50.0f}, "AUTO OFF", script, "AutoOffFunc", {0.3f, 0.3f, 0.32f, 0.9f});
  // Between the reload and jump buttons, wide enough for three-digit counts on one line.
  eng::Text& ammo = make_text(canvas, {.name = "ammoText",
                                       .text = "-",
                                       .anchor = {1.0f, 0.0f},
                                       .position = {-205.0f, 290.0f},
                                       .size = {150.0f, 40.0f},
                                       .font_size = 26,
                                       .colour = {1.0f, 0.95f, 0.8f, 1.0f}});
  ammo.object().add_component<game::AmmoCounter>();
  // Under the row of buttons at the top.
  make_text(canvas, {.name = "enemiesLeftText",
                     .text = "",
                     .anchor = kTop,
                     .position = {0.0f, -112.0f},
                     .size = {260.0f, 36.0f},
                     .font_size = 26,
                     .colour = {1.0f, 0.85f, 0.75f, 1.0f}})
      .object()
      .add_component<game::EnemiesLeftCounter>();
  // Drawn over the HUD; the HUD's buttons stay reachable through them.
  kit::build_touch_controls(canvas);

  // Until the HUD starts and reads the store: the buy buttons and auto-fire on.
  use_medikit.set_active(false);
  use_grenade.set_active(false);
  script.AutoOff->set_active(false);
  return hud;
}

}  // namespace content

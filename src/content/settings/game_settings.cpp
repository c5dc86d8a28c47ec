/*
 * Builds the list of setting definitions and carries stored values into the running world.
 * game_setting_defs joins a fixed table with entries generated from the engine's key actions and
 * the kit's touch controls. apply_settings walks those same two tables and looks the values up by
 * prefix plus name, so a name has to be composed the same way in both functions. Touch placements
 * are checked and applied with the same parser.
 */
#include "content/settings/game_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>

#include "content/frontend/frontend_config.h"
#include "engine/audio/audio_backend.h"
#include "engine/core/world.h"
#include "engine/input/input_router.h"
#include "kit/kit_services.h"
#include "kit/player/control_settings.h"
#include "platform/quality/quality_settings.h"

namespace content {

namespace {

using Kind = eng::SettingDef::Kind;

// Fills the fields that all kinds share. The helpers below add a range, choices or a predicate to
// the returned definition, and whatever they leave alone keeps SettingDef's own default.
eng::SettingDef def(std::string name, Kind kind, std::string fallback, std::string_view help) {
  eng::SettingDef d;
  d.name = std::move(name);
  d.kind = kind;
  d.fallback = std::move(fallback);
  d.help = help;
  return d;
}

eng::SettingDef toggle(std::string name, bool on, std::string_view help) {
  return def(std::move(name), Kind::toggle, on ? "on" : "off", help);
}

// Defaults are held as text whatever the kind, so the float is printed with %g: 60.0f becomes "60"
// and 0.5f becomes "0.5". This keeps at most six significant digits, which is enough for the
// defaults used below.
eng::SettingDef number(std::string name, float fallback, float min, float max, std::string_view help) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(fallback));
  eng::SettingDef d = def(std::move(name), Kind::number, text, help);
  d.min = min;
  d.max = max;
  return d;
}

eng::SettingDef choice(std::string name, std::string fallback, std::vector<std::string> choices,
                       std::string_view help) {
  eng::SettingDef d = def(std::move(name), Kind::choice, std::move(fallback), help);
  d.choices = std::move(choices);
  return d;
}

eng::SettingDef text(std::string name, std::string fallback, std::function<bool(std::string_view)> accepts,
                     std::string_view help) {
  eng::SettingDef d = def(std::move(name), Kind::text, std::move(fallback), help);
  d.accepts = std::move(accepts);
  return d;
}

}  // namespace

// Succeeds on exactly three conversions: number, one character, number. "1280x720" gives 3,
// "1280x" stops at 2, and "1280x720p" reaches 4 because the last %c catches trailing text. The
// separator must be a lower-case x. width and height are written only on success, so after a false
// the caller still has its earlier values.
bool parse_resolution(const std::string& text, int& width, int& height) {
  int w = 0;
  int h = 0;
  char x = 0;
  char extra = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x') return false;
  // Both limits are inclusive: 320x240 and 16384x16384 pass, 319x240 does not.
  if (w < 320 || h < 240 || w > 16384 || h > 16384) return false;
  width = w;
  height = h;
  return true;
}

std::vector<eng::SettingDef> game_setting_defs(const FrontEndConfig& frontend) {
  using namespace setting;
  std::vector<std::string> qualities;
  for (const auto& preset : frontend.quality_presets) qualities.push_back(preset.name);
  // An index outside the list is pulled to the nearest preset: with three presets, 5 picks index 2
  // and -1 picks index 0. The empty list is handled first, because clamp needs its upper bound,
  // here -1, to be no lower than 0.
  const std::string quality_default = qualities.empty()
                                          ? std::string()
                                          : qualities[static_cast<std::size_t>(std::clamp(
                                                frontend.default_quality, 0, static_cast<int>(qualities.size()) - 1))];
  std::vector<eng::SettingDef> defs = {
      number(kTouchSensitivity, 1.0f, 0.1f, 3.0f, "look speed of a finger on the look area"),
      number(kMouseSensitivity, 1.0f, 0.1f, 3.0f, "look speed of the mouse"),
      number(kPadSensitivity, 1.0f, 0.1f, 3.0f, "look speed of the gamepad's right stick"),
      toggle(kInvertY, false, "pushing up looks down"),
      number(kFieldOfView, 60.0f, 45.0f, 100.0f, "vertical field of view, degrees"),
      toggle(kAimAssist, true, "turning slows while the sight is on an enemy"),
      number(kAimAssistStrength, 0.5f, 0.0f, 1.0f, "how much aim assist slows turning"),
      toggle(kAutoFire, true, "the gun fires by itself at an enemy in the sight (the HUD's AUTO switch)"),
      number(kMusicVolume, 1.0f, 0.0f, 1.0f, "music volume"),
      number(kEffectsVolume, 1.0f, 0.0f, 1.0f, "sound effects volume"),
      choice(kQuality, quality_default, qualities, "graphics quality preset"),
      choice(kFrameRateCap, "60", {"30", "60", "off"}, "frames per second at most"),
      toggle(kFullscreen, false, "full screen (desktop)"),
      text(
          kResolution, "1280x720",
          [](std::string_view value) {
            // The parsed size is thrown away; the predicate needs just the verdict.
            int w = 0;
            int h = 0;
            return parse_resolution(std::string(value), w, h);
          },
          "window size in windowed mode, WIDTHxHEIGHT (desktop)"),
      number(kUiScale, 1.0f, 0.75f, 1.5f, "size of the on-screen controls"),
      toggle(kVibration, true, "the gamepad or phone shakes when the player is hit"),
      choice(kStick, "floating", {"floating", "fixed"}, "the move stick starts where the thumb lands, or stays put"),
  };
  for (const eng::KeyAction& action : eng::key_actions()) {
    if (!action.rebindable) continue;
    // The name is the prefix plus the action's name, the same string apply_settings builds to find
    // the binding. A key text is refused when it is empty or contains a space.
    defs.push_back(text(
        std::string(kKeyPrefix) + std::string(action.name), std::string(action.default_key),
        [](std::string_view key) { return !key.empty() && key.find(' ') == std::string::npos; },
        "the key of this action"));
  }
  for (const kit::TouchControlDef& control : kit::touch_control_defs()) {
    // The control's built-in place is written out as text to serve as the default, so it has the
    // same form as a value typed by the player.
    defs.push_back(text(
        std::string(kTouchPrefix) + std::string(control.name), kit::place_text(control.place),
        [](std::string_view value) {
          kit::TouchPlace place;
          return kit::parse_place(value, place);
        },
        "X Y SIZE OPACITY of this on-screen control"));
  }
  return defs;
}

// May be called again after a change: plain values are overwritten, while touch places and key
// bindings are emptied first and then refilled from the settings that are set.
void apply_settings(eng::World& world, const eng::Settings& settings) {
  using namespace setting;
  kit::ControlSettings* controls = &kit::services(world).controls;
  controls->touch_sensitivity = settings.number(kTouchSensitivity);
  controls->mouse_sensitivity = settings.number(kMouseSensitivity);
  controls->pad_sensitivity = settings.number(kPadSensitivity);
  controls->invert_y = settings.toggle(kInvertY);
  controls->field_of_view = settings.number(kFieldOfView);
  controls->aim_assist = settings.toggle(kAimAssist);
  controls->aim_assist_strength = settings.number(kAimAssistStrength);
  controls->floating_stick = settings.get(kStick) == "floating";
  controls->vibration = settings.toggle(kVibration);
  controls->ui_scale = settings.number(kUiScale);
  // Without this, a control whose setting has since been unset would keep its old place.
  controls->places.clear();
  for (const kit::TouchControlDef& control : kit::touch_control_defs()) {
    const std::string name = std::string(kTouchPrefix) + std::string(control.name);
    kit::TouchPlace place;
    // The map holds overrides only. A control that is not set, or whose text does not parse, gets
    // no entry.
    if (settings.is_set(name) && kit::parse_place(settings.get(name), place))
      controls->places[std::string(control.name)] = place;
  }

  // A world without an input router skips the key bindings; the other settings still apply.
  if (auto* router = world.input_router()) {
    // Starting from the defaults lets an unset action drop an earlier override, since the loop
    // binds just the keys that are set.
    router->bindings().reset();
    for (const eng::KeyAction& action : eng::key_actions()) {
      const std::string name = std::string(kKeyPrefix) + std::string(action.name);
      if (settings.is_set(name)) router->bindings().bind(action.key, settings.get(name));
    }
  }

  world.audio().set_bus_volume(eng::AudioBus::music, settings.number(kMusicVolume));
  world.audio().set_bus_volume(eng::AudioBus::effects, settings.number(kEffectsVolume));

  if (auto* quality = platform::quality_settings(world)) {
    // The setting stores a preset's name but the level is an index, so the name is searched for. A
    // name that matches no preset leaves the level as it is.
    const std::string wanted = settings.get(kQuality);
    for (std::size_t i = 0; i < quality->presets().size(); ++i) {
      // Skipping the level already in force means that changing an unrelated setting does not set
      // the quality again.
      if (quality->presets()[i].name == wanted && quality->level() != static_cast<int>(i)) {
        quality->set_level(static_cast<int>(i));
      }
    }
  }
}

}  // namespace content

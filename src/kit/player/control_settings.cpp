/*
 * Turns on-screen control places into text and back, and answers where a control sits. The table
 * of definitions holds the defaults; a moved place stored under the control's name overrides its
 * entry. Readers reach the settings through the world's services and fall back to one shared set
 * of defaults.
 */
#include "kit/player/control_settings.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/core/world.h"
#include "kit/kit_services.h"

namespace kit {

std::string place_text(const TouchPlace& place) {
  char text[96];
  // Six significant digits per number, so a place may come back very slightly rounded.
  std::snprintf(text, sizeof text, "%g %g %g %g", static_cast<double>(place.position.x),
                static_cast<double>(place.position.y), static_cast<double>(place.size),
                static_cast<double>(place.opacity));
  return text;
}

bool parse_place(std::string_view text, TouchPlace& place) {
  std::istringstream in{std::string(text)};
  TouchPlace p;
  if (!(in >> p.position.x >> p.position.y >> p.size >> p.opacity)) return false;
  // Anything but white space after the fourth number makes the text invalid.
  std::string rest;
  if (in >> rest) return false;
  if (p.size < 40.0f || p.size > 400.0f || p.opacity < 0.0f || p.opacity > 1.0f) return false;
  if (std::abs(p.position.x) > 4000.0f || std::abs(p.position.y) > 4000.0f) return false;
  // Written only once every check has passed, so a failed parse leaves the caller's place as it
  // was.
  place = p;
  return true;
}

const std::vector<TouchControlDef>& touch_control_defs() {
  // Right-thumb controls cluster round the fire button; the top band stays the HUD's.
  static const std::vector<TouchControlDef> defs = {
      {"MoveStick", "touch_stick", {0.0f, 0.0f}, {{210.0f, 190.0f}, 240.0f, 0.35f}},
      {"FireButton", "touch_fire", {1.0f, 0.0f}, {{-170.0f, 190.0f}, 150.0f, 0.55f}},
      {"AimButton", "touch_aim", {1.0f, 0.0f}, {{-335.0f, 115.0f}, 100.0f, 0.5f}},
      {"ReloadButton", "touch_reload", {1.0f, 0.0f}, {{-330.0f, 255.0f}, 90.0f, 0.5f}},
      {"JumpButton", "touch_jump", {1.0f, 0.0f}, {{-75.0f, 330.0f}, 100.0f, 0.5f}},
      {"CrouchButton", "touch_crouch", {1.0f, 0.0f}, {{-65.0f, 75.0f}, 90.0f, 0.5f}},
      {"GrenadeButton", "touch_grenade", {1.0f, 0.0f}, {{-215.0f, 365.0f}, 90.0f, 0.5f}},
      {"SwitchWeaponButton", "touch_switch", {1.0f, 0.0f}, {{-330.0f, 400.0f}, 80.0f, 0.5f}},
  };
  return defs;
}

const TouchControlDef* touch_control_def(std::string_view name) {
  for (const TouchControlDef& d : touch_control_defs()) {
    if (d.name == name) return &d;
  }
  return nullptr;
}

TouchPlace ControlSettings::place_of(const TouchControlDef& def) const {
  auto it = places.find(def.name);
  return it == places.end() ? def.place : it->second;
}

const ControlSettings& control_settings(const eng::World& world) {
  // Static, because the function returns a reference that must outlive the call.
  static const ControlSettings defaults;
  const Services* services = find_services(world);
  return services ? services->controls : defaults;
}

}  // namespace kit

#include "kit/player/control_settings.h"

#include "engine/core/world.h"

namespace kit {

const std::vector<TouchControlDef>& touch_control_defs() {
  // Right-thumb controls cluster round the fire button; the top band stays the HUD's.
  static const std::vector<TouchControlDef> defs = {
      {"MoveStick", "", {0.0f, 0.0f}, {{210.0f, 190.0f}, 240.0f, 0.35f}},
      {"FireButton", "FIRE", {1.0f, 0.0f}, {{-170.0f, 190.0f}, 150.0f, 0.55f}},
      {"AimButton", "AIM", {1.0f, 0.0f}, {{-335.0f, 115.0f}, 100.0f, 0.5f}},
      {"ReloadButton", "R", {1.0f, 0.0f}, {{-330.0f, 255.0f}, 90.0f, 0.5f}},
      {"JumpButton", "JUMP", {1.0f, 0.0f}, {{-75.0f, 330.0f}, 100.0f, 0.5f}},
      {"CrouchButton", "C", {1.0f, 0.0f}, {{-65.0f, 75.0f}, 90.0f, 0.5f}},
      {"GrenadeButton", "G", {1.0f, 0.0f}, {{-215.0f, 365.0f}, 90.0f, 0.5f}},
      {"SwitchWeaponButton", "SWAP", {1.0f, 0.0f}, {{-330.0f, 400.0f}, 80.0f, 0.5f}},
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
  static const ControlSettings defaults;
  const ControlSettings* provided = world.service<ControlSettings>();
  return provided ? *provided : defaults;
}

}  // namespace kit

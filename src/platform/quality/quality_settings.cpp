/*
 * Keeps a list of graphics presets and a level that is a valid index into it: the constructor
 * clamps the starting level and set_level refuses anything outside the list, so current() can
 * index without a check. The world's instance is reached through the platform service list.
 */
#include "platform/quality/quality_settings.h"

#include <algorithm>

#include "engine/core/world.h"
#include "platform/platform.h"

namespace platform {

QualitySettings::QualitySettings(std::vector<QualityPreset> presets, int initial) : presets_(std::move(presets)) {
  if (presets_.empty()) presets_ = default_quality_presets();
  // Relies on the fallback above: an empty list would give clamp an upper bound of -1, below its
  // lower one. With three presets an initial of 7 becomes 2.
  level_ = std::clamp(initial, 0, static_cast<int>(presets_.size()) - 1);
}

bool QualitySettings::set_level(int index) {
  if (index < 0 || index >= static_cast<int>(presets_.size())) return false;
  level_ = index;
  return true;
}

std::vector<QualityPreset> default_quality_presets() {
  return {{.name = "Low",
           .render_scale = 0.6f,
           .shadow_size = 0,
           .msaa_samples = 0,
           .effect_density = 0.35f,
           .draw_distance = 90.0f},
          {.name = "Medium",
           .render_scale = 0.75f,
           .shadow_size = 1024,
           .msaa_samples = 2,
           .effect_density = 0.7f,
           .draw_distance = 160.0f},
          {.name = "High",
           .render_scale = 1.0f,
           .shadow_size = 2048,
           .soft_shadows = true,
           .msaa_samples = 4,
           .effect_density = 1.0f,
           .draw_distance = 300.0f}};
}

QualitySettings* quality_settings(eng::World& world) {
  Services* list = services(world);
  return list ? list->quality.get() : nullptr;
}

}  // namespace platform

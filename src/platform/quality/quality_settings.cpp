#include "platform/quality/quality_settings.h"

#include <algorithm>

#include "engine/core/world.h"
#include "platform/platform.h"

namespace platform {

QualitySettings::QualitySettings(std::vector<QualityPreset> presets, int initial) : presets_(std::move(presets)) {
  if (presets_.empty()) presets_ = default_quality_presets();
  level_ = std::clamp(initial, 0, static_cast<int>(presets_.size()) - 1);
}

bool QualitySettings::set_level(int index) {
  if (index < 0 || index >= static_cast<int>(presets_.size())) return false;
  level_ = index;
  return true;
}

std::vector<QualityPreset> default_quality_presets() {
  return {{.name = "Low", .render_scale = 0.6f, .shadow_size = 0, .msaa_samples = 0},
          {.name = "Medium", .render_scale = 0.85f, .shadow_size = 1024, .msaa_samples = 2},
          {.name = "High", .render_scale = 1.0f, .shadow_size = 2048, .msaa_samples = 4}};
}

QualitySettings* quality_settings(eng::World& world) {
  Services* list = services(world);
  return list ? list->quality.get() : nullptr;
}

}  // namespace platform

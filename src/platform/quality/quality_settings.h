#pragma once
// The graphics quality presets and the one in use, for the renderer to read. The level lasts for
// the rest of the run; nothing stores it.

#include <string>
#include <vector>

namespace eng {
class World;
}

namespace platform {

struct QualityPreset {
  std::string name;
  float render_scale = 1.0f;  // fraction of the window's resolution drawn
  int shadow_size = 0;        // shadow map edge in pixels; 0 for no shadows
  bool soft_shadows = false;  // four shadow taps instead of one
  int msaa_samples = 0;
  float effect_density = 1.0f;   // share of each effect's particles that are spawned
  float draw_distance = 300.0f;  // metres the camera sees
};

class QualitySettings {
 public:
  // presets must not be empty; the current level starts at initial (clamped into the list).
  QualitySettings(std::vector<QualityPreset> presets, int initial);

  const std::vector<QualityPreset>& presets() const { return presets_; }
  int level() const { return level_; }
  const QualityPreset& current() const { return presets_[static_cast<std::size_t>(level_)]; }
  // Sets the level; false (level unchanged) when index is not a preset.
  bool set_level(int index);

 private:
  std::vector<QualityPreset> presets_;
  int level_ = 0;
};

// Three presets: "Low", "Medium", "High".
std::vector<QualityPreset> default_quality_presets();

// The world's quality settings (platform/platform.h); null when the app installed none.
QualitySettings* quality_settings(eng::World& world);

}  // namespace platform

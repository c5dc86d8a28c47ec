#pragma once
// The desktop's scene loader: a full-screen loading card.

#include <memory>
#include <string>
#include <vector>

#include "platform/scene_loader/scene_loader.h"

namespace platform {

struct LoadingScreenSettings {
  float min_seconds = 0.6f;       // real seconds the screen shows at least
  std::vector<std::string> tips;  // one is shown under the progress bar
};

// The desktop loader: a full-screen card with a progress bar and a tip that stays over the
// scene change and goes once the new scene has started.
std::unique_ptr<SceneLoader> make_desktop_scene_loader(eng::World& world, LoadingScreenSettings settings);

}  // namespace platform

#pragma once
// The scene loader: a loading screen that loads a scene by name. The game relies only on the
// named scene becoming the current one. The desktop's loader is in desktop_scene_loader.h, the
// tests' in fake_scene_loader.h.
// Threads: called on the main thread only; every event and callback reaches the game on the
// main thread (a backend answering from another thread posts through world.main_thread_queue();
// see platform/platform.h).

#include <string_view>

namespace eng {
class World;
}

namespace platform {

class SceneLoader {
 public:
  virtual ~SceneLoader() = default;
  // Shows the loading screen and loads the named scene, replacing the current one.
  virtual void load(std::string_view scene_name) = 0;
};

// The world's scene loader (platform/platform.h); null when the app installed none.
SceneLoader* scene_loader(eng::World& world);

}  // namespace platform

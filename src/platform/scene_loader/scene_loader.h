#pragma once
// The scene loader: a loading screen that loads a scene by name. The game relies only on the
// named scene becoming the current one.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// The loader the world provides; null when none was installed.
SceneLoader* scene_loader(eng::World& world);

struct LoadingScreenSettings {
  float min_seconds = 0.6f;       // real seconds the screen shows at least
  std::vector<std::string> tips;  // one is shown under the progress bar
};

// The desktop loader: a full-screen card with a progress bar and a tip that stays over the
// scene change and goes once the new scene has started.
std::unique_ptr<SceneLoader> make_desktop_scene_loader(eng::World& world, LoadingScreenSettings settings);

// For tests: loads at once and remembers every request.
class FakeSceneLoader : public SceneLoader {
 public:
  explicit FakeSceneLoader(eng::World& world) : world_(world) {}
  void load(std::string_view scene_name) override;
  const std::vector<std::string>& requests() const { return requests_; }

 private:
  eng::World& world_;
  std::vector<std::string> requests_;
};

}  // namespace platform

#pragma once
// The tests' scene loader.

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene_loader/scene_loader.h"

namespace eng {
class World;
}

namespace platform {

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

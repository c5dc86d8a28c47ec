/*
 * Records each requested name before loading, so refused scenes are listed too.
 */
#include "platform/scene_loader/fake_scene_loader.h"

#include "engine/core/world.h"

namespace platform {

void FakeSceneLoader::load(std::string_view scene_name) {
  requests_.emplace_back(scene_name);
  world_.load_scene(scene_name);
}

}  // namespace platform

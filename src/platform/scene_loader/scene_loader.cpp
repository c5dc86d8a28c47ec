/*
 * Looks up the world's scene loader; a world without services gives null.
 */
#include "platform/scene_loader/scene_loader.h"

#include "engine/core/world.h"
#include "platform/platform.h"

namespace platform {

SceneLoader* scene_loader(eng::World& world) {
  Services* list = services(world);
  return list ? list->scene_loader.get() : nullptr;
}

}  // namespace platform

/*
 * Opens and closes panels by template path and root tag, and sends scene changes through the
 * platform's loader, or straight to the world when there is none.
 */
#include "game/core/panels.h"

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "platform/scene_loader/scene_loader.h"

namespace game {

eng::Object* open_panel(eng::World& world, std::string_view path) { return world.instantiate(path); }

bool close_panel(eng::World& world, std::string_view tag) {
  eng::Object* panel = world.find_with_tag(tag);
  if (!panel) return false;
  world.destroy(*panel);
  return true;
}

eng::Object* replace_panel(eng::World& world, std::string_view own_tag, std::string_view next_path) {
  // The result is ignored on purpose: the next panel opens even if nothing carried own_tag.
  close_panel(world, own_tag);
  return open_panel(world, next_path);
}

void load_scene_by_name(eng::World& world, std::string_view scene_name) {
  if (platform::SceneLoader* loader = platform::scene_loader(world)) {
    loader->load(scene_name);
  } else {
    world.load_scene(scene_name);
  }
}

}  // namespace game

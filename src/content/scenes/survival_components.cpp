#include "content/scenes/survival_components.h"

#include "content/data/game_config.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace content {

eng::Object& build_survival_components(eng::World& world, const ContentData&) {
  eng::Object& group = world.create("survivalComponents");
  group.add_child("SurvivalSpawnPoints");
  group.set_active(false);
  return group;
}

}  // namespace content

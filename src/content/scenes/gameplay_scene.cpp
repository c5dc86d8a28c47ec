#include "content/scenes/gameplay_scene.h"

#include "content/ads/ad_objects.h"
#include "content/data/game_config.h"
#include "content/scenes/scenes.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "game/core/constants.h"

namespace content {

void build_gameplay_scene(eng::World& world, const ContentData& data) {
  add_audio_manager(world, data);
  add_ad_objects(world, data.ads);
  world.create("GameState").add_component<game::Constants>();
  world.create("Environment");
}

}  // namespace content

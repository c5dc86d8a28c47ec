/*
 * Fills a world's content services from the loaded data, then registers the scenes and menu
 * templates with that same data.
 */
#include "content/game_content.h"

#include "content/content_services.h"
#include "content/frontend/install_front_end.h"
#include "content/menus/menu_templates.h"
#include "content/scenes/scenes.h"
#include "content/story/story_data.h"
#include "engine/audio/audio_player.h"
#include "engine/core/world.h"

namespace content {

void install_game(eng::World& world, std::shared_ptr<const ContentData> data) {
  Services& content = services(world);
  // data must not be null, as it is dereferenced below. The services share its ownership, so it
  // can outlive this call.
  content.data = data;
  content.clips = std::make_unique<eng::ClipLibrary>(world.audio());
  install_front_end(world, data->frontend);
  install_story_data(world, data->story);
  install_gun_catalogue(world, data->gun_shop);
  register_scenes(world, *data);
  register_menu_templates(world, *data);
}

}  // namespace content

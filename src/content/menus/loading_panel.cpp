/*
 * Builds the loading screen: a dark backdrop with one line of centred text, and a game::Loading
 * component on the root; neither the template info nor the content data is used.
 */
#include "content/menus/menu_templates.h"
#include "content/menus/panels.h"
#include "content/ui/builders.h"
#include "engine/core/object.h"
#include "game/core/start_up.h"

namespace content {

eng::Object& build_loading_panel(eng::World& world, const MenuTemplateInfo&, const ContentData&) {
  eng::Object& root =
      make_panel(world, {.name = "Loading", .sort_order = 900, .backdrop = {0.03f, 0.04f, 0.05f, 1.0f}});
  make_text(root, {.name = "LoadingText", .text = "Loading...", .anchor = {0.5f, 0.5f}, .font_size = 36});
  root.add_component<game::Loading>();
  return root;
}

}  // namespace content

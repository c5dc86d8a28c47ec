#include "content/scenes/hud_panel.h"

#include <string>

#include "content/data/game_config.h"
#include "content/ui/builders.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "game/core/panels.h"

namespace content {

eng::Object& build_hud_panel(eng::World& world, const ContentData&, eng::Image*& weapon_image) {
  eng::Object& hud = make_panel(world, {.name = "HudMenu", .tag = std::string(game::tags::HudMenu), .sort_order = 20});
  weapon_image = &make_image(hud, {.name = "hudMenuWeaponImage", .anchor = {0.0f, 1.0f}, .position = {130.0f, -60.0f},
                                   .size = {200.0f, 80.0f}, .color = {1.0f, 1.0f, 1.0f, 0.9f}});
  return hud;
}

}  // namespace content

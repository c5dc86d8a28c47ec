#pragma once
// Every menu template of the game, registered under its resource path.

#include <string_view>
#include <vector>

namespace eng {
class World;
}

namespace content {

struct ContentData;

struct MenuTemplateInfo {
  std::string_view path;
  std::string_view tag;  // the panel root tag; empty where none is used
};

// The table of menu templates: path and panel root tag, in the game's order.
const std::vector<MenuTemplateInfo>& menu_template_table();

void register_menu_templates(eng::World& world, const ContentData& data);

}  // namespace content

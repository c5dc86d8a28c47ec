#pragma once
// Builders of the menu templates that are complete, one per panel.

namespace eng {
class Object;
class World;
}  // namespace eng

namespace content {

struct ContentData;
struct MenuTemplateInfo;

eng::Object& build_loading_panel(eng::World& world, const MenuTemplateInfo& info, const ContentData& data);

}  // namespace content

#pragma once
// Builders of the weapon inventory and the two consumable shops, laid out for 1280×720
// landscape. The inventory's gun list comes from the game::GunCatalogue world service (published
// from the gun table when the world has none yet) and its showcase models from the kit's stats.

namespace eng {
class Object;
class World;
}  // namespace eng

namespace content {

struct ContentData;
struct MenuTemplateInfo;

// "Menus/Inventory": the gun showcase, name, price, lock, stat bars, gun list and shop buttons.
eng::Object& build_inventory_menu(eng::World& world, const MenuTemplateInfo& info, const ContentData& data);
// "Menus/MedikitPanel": cash, medikits owned, three packs, close button and message box.
eng::Object& build_medikit_panel(eng::World& world, const MenuTemplateInfo& info, const ContentData& data);
// "Menus/GranadePanel": cash, grenades owned, three packs, close button and message box.
eng::Object& build_granade_panel(eng::World& world, const MenuTemplateInfo& info, const ContentData& data);

}  // namespace content

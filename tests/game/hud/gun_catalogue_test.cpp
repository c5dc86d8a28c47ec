// The gun list of the weapon inventory: the build's gun table gives the shop its eleven guns in
// the kit's order, and the menu templates are complete and fit the 1280×720 screen.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/data/data_file.h"
#include "content/guns/gun_data.h"
#include "engine/render/mesh.h"
#include "engine/ui/rect_layout.h"
#include "game/core/game_services.h"
#include "game/hud/gun_catalogue.h"
#include "game/widgets/rotate_go.h"
#include "game/widgets/scroll_view_auto_scroll.h"
#include "game/widgets/spinner.h"
#include "shops_world.h"
#include "support/bad_data_file.h"

namespace shops_test {
namespace {

// Both loaders read the same directory and are compared index by index, so an entry that moves in
// one list but not in the other fails here. Prices must rise strictly: two guns at the same price
// fail too. Each bar must be above 0 and may reach 1, so a full bar passes and an empty one does
// not.
TEST(GunCatalogue, TheBuildsTableSellsTheKitsGunsInOrderFromAFreeFirstGunAtRisingPrices) {
  const auto dir = content::default_assets_dir();
  const auto shop = content::load_gun_shop(dir);
  const auto kit_guns = content::load_gun_stats(dir);
  ASSERT_EQ(shop.size(), 11u);
  ASSERT_EQ(kit_guns.size(), 11u);
  EXPECT_EQ(shop[0].price, 0);
  for (std::size_t i = 0; i < shop.size(); ++i) {
    SCOPED_TRACE(shop[i].name);
    EXPECT_EQ(shop[i].name, kit_guns[i].name);
    if (i > 0) {
      EXPECT_GT(shop[i].price, shop[i - 1].price);
    }
    for (float bar : {shop[i].damage_bar, shop[i].fire_rate_bar, shop[i].clip_size_bar, shop[i].reload_time_bar}) {
      EXPECT_GT(bar, 0.0f);
      EXPECT_LE(bar, 1.0f);
    }
  }
  // The bars follow the guns' numbers: the sniper hits hardest, the machine gun holds most.
  EXPECT_GT(shop[10].damage_bar, shop[0].damage_bar);
  EXPECT_GT(shop[9].clip_size_bar, shop[0].clip_size_bar);
}

// The field is the whole piece of JSON to look for, key and value together, and the value is the
// whole piece that takes its place, not just the new number. The message need only be a part of
// the refusal.
struct BadShopCase {
  const char* field;
  const char* value;
  const char* message;
};

TEST(GunCatalogue, ABadShopFieldIsRefusedNamingItsEntryWhileTheKitStillReadsTheTable) {
  const BadShopCase cases[] = {
      {"\"price\": 1500", "\"price\": -1", "field \"guns[1].price\""},
      {"\"price\": 1500", "\"price\": \"cheap\"", "field \"guns[1].price\""},
      {"\"damage_bar\": 0.18", "\"damage_bar\": 1.5", "field \"guns[0].damage_bar\""},
      {"\"reload_time_bar\": 0.28", "\"reload_time_bar\": -0.1", "field \"guns[0].reload_time_bar\""},
  };
  const testing_support::BadDataFile file("guns.json");
  for (const BadShopCase& c : cases) {
    SCOPED_TRACE(c.value);
    // Each case starts from a new copy of the shipped text, so it carries a single mistake and the
    // refusal can only be about that one.
    std::string text = file.shipped_text();
    // Only the first match is replaced, so the index in the expected message depends on where that
    // text first stands in the shipped table: the price 1500 in guns[1], the damage bar 0.18 in
    // guns[0]. When a shipped value changes, the assertion below stops the test until the case is
    // brought up to date.
    const auto at = text.find(c.field);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string(c.field).size(), c.value);
    const auto copy = file.write_text(text);
    const std::string refusal = testing_support::refusal_of([&] { content::load_gun_shop(copy, "guns.json"); });
    ASSERT_FALSE(refusal.empty()) << "accepted";
    EXPECT_NE(refusal.find(c.message), std::string::npos) << refusal;
    // The same broken copy still gives the kit all eleven guns, as its loader does not refuse a
    // table over the shop's fields.
    EXPECT_EQ(content::load_gun_stats(copy, "guns.json").size(), 11u);
  }
}

TEST(GunCatalogue, PublishedItIsTheListTheInventoryOffers) {
  ShopsWorld s;
  // Published before the inventory is opened, since the panel's elements are then compared with
  // this list one by one.
  content::install_gun_catalogue(s.world(), content::default_assets_dir());
  const game::GunCatalogue* catalogue = game::gun_catalogue(s.world());
  ASSERT_NE(catalogue, nullptr);
  ASSERT_EQ(catalogue->size(), 11);
  // Valid indices run from 0 to 10; one step outside at either end gives null.
  EXPECT_EQ(catalogue->gun(11), nullptr);
  EXPECT_EQ(catalogue->gun(-1), nullptr);

  auto& inventory = s.open_inventory();
  // An assertion that stops the test, because the loop below indexes up to 10.
  ASSERT_EQ(inventory.StoreElements.size(), 11u);
  for (int i = 0; i < 11; ++i) {
    SCOPED_TRACE(i);
    const auto& element = inventory.StoreElements[static_cast<std::size_t>(i)];
    const game::GunCatalogueEntry& gun = *catalogue->gun(i);
    EXPECT_EQ(element._Name, gun.name);
    EXPECT_FLOAT_EQ(element._Price, gun.price);
    EXPECT_FLOAT_EQ(element.Damage, gun.damage);
    EXPECT_FLOAT_EQ(element.FireRate, gun.fire_rate);
    EXPECT_FLOAT_EQ(element.ClipSize, gun.clip_size);
    EXPECT_FLOAT_EQ(element.ReloadTime, gun.reload_time);
    // A model to turn, made of shapes the renderer knows, under the showcase root.
    ASSERT_TRUE(element._Element);
    EXPECT_EQ(element._Element->parent(), inventory.Guns.get());
    EXPECT_NE(element._Element->get_component<game::rotateGO>(), nullptr);
    EXPECT_FALSE(element._Element->get_components_in_children<game::Spinner>(true).empty());
    EXPECT_GE(element._Element->get_components_in_children<eng::MeshDescription>(true).size(), 4u);
    // A thumbnail in the snapping list that selects this gun.
    ASSERT_TRUE(element.GunImage);
    // The thumbnail's name carries the gun's index, so gun 3 is ShowGun3; the template test below
    // finds its controls by the same names.
    EXPECT_EQ(element.GunImage->name(), "ShowGun" + std::to_string(i));
    EXPECT_NE(element.GunImage->get_component<eng::RectLayout>(), nullptr);
  }
  ASSERT_TRUE(game::ScrollViewAutoScroll::Instance);
  EXPECT_EQ(game::ScrollViewAutoScroll::Instance->contentPanel->object().name(), "GunListContent");
}

// Every element of a panel lies on the 1280×720 screen, except the scrolled list's contents.
void expect_on_screen(const eng::Object& object) {
  // Returning here skips the children as well, so no thumbnail in the list is measured, however
  // far the list runs past the edge.
  if (object.name() == "GunListContent") return;
  // An object without a layout is not measured itself, but its children still are.
  if (const auto* layout = object.get_component<eng::RectLayout>()) {
    const eng::Rect r = layout->rect();
    // Half a unit of slack on each side allows for rounding: a left edge at -0.4 passes, one at
    // -0.6 fails.
    EXPECT_GE(r.x, -0.5f) << object.name();
    EXPECT_GE(r.y, -0.5f) << object.name();
    EXPECT_LE(r.x + r.width, eng::kReferenceWidth + 0.5f) << object.name();
    EXPECT_LE(r.y + r.height, eng::kReferenceHeight + 0.5f) << object.name();
  }
  for (const eng::Object* child : object.children()) expect_on_screen(*child);
}

TEST(ShopTemplates, EachPanelCarriesItsTagScriptAndControlsAndFitsTheScreen) {
  struct Panel {
    std::string_view path;
    std::string_view tag;
    std::string_view script;
    std::vector<std::string> controls;
  };
  // Each row ties a template's path to the tag, the script and the buttons the game relies on.
  // Renaming any of them in a template means changing its row here.
  const Panel panels[] = {
      {game::menus::Inventory,
       game::tags::InventoryMenu,
       "InventoryManager",
       {"Next", "Previous", "ShowGun0", "ShowGun10", "Buy", "Play", "BackToMenu", "ShowMedikitPanel",
        "ShowGrandesPanel", "AddCashWatchVideo"}},
      {game::menus::MedikitPanel,
       game::tags::MedikitMenu,
       "MedikitMenuListener",
       {"BuyMedikits1500", "BuyMedikits2500", "BuyMedikits3000", "HideMedikitMenu"}},
      {game::menus::GranadePanel,
       game::tags::GranadeMenu,
       "GranadeMenuListener",
       {"BuyGranades2500", "BuyGranades4000", "BuyGranades5000", "HideGranadeMenu"}},
  };
  for (const Panel& p : panels) {
    SCOPED_TRACE(p.path);
    // A new world for each panel: the script is searched for in the whole world, so one left by an
    // earlier panel could otherwise answer for this one.
    ShopsWorld s;
    eng::Object& root = s.open(p.path);
    EXPECT_EQ(root.tag(), p.tag);
    // The name is the path without its first six characters, plus "(Clone)", so every path listed
    // must start with a prefix of that length.
    EXPECT_EQ(root.name(), std::string(p.path.substr(6)) + "(Clone)");
    EXPECT_NE(s.world().find_script(p.script), nullptr);
    for (const std::string& control : p.controls) {
      eng::Object* button = root.find_descendant(control);
      ASSERT_NE(button, nullptr) << control;
      ASSERT_NE(button->get_component<eng::Button>(), nullptr) << control;
      // Exactly one binding: with none, the index below would be out of range, and a second would
      // make one click do two things.
      ASSERT_EQ(button->get_component<eng::Button>()->on_click.size(), 1u) << control;
      const eng::Binding& binding = button->get_component<eng::Button>()->on_click[0];
      // Checks that the target knows the bound operation without clicking, so nothing is bought
      // and no panel closes during the loop.
      EXPECT_TRUE(binding.target->operations()->contains(binding.operation)) << control;
    }
    // The dialogue must exist in each template but start hidden.
    EXPECT_FALSE(root.find_descendant("_DialoguePanel")->active_self());
    expect_on_screen(root);
  }
}

}  // namespace
}  // namespace shops_test

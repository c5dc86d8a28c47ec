/*
 * Builds the armory: a top bar with stocks and cash, a 3D showcase of the selected gun, its stat
 * bars and a scrolling row of thumbnails. One InventoryManager on the root is the target of all
 * the buttons and holds references to the parts that change. The models and the manager's
 * StoreElements are made first, one per gun in catalogue order, and that index ties together
 * model, stats, thumbnail and button argument. The order matters: the showcase needs the Guns
 * object, and the gun list fills in entries that must already exist.
 */
#include <algorithm>
#include <string>

#include <glm/vec3.hpp>

#include "content/data/game_config.h"
#include "content/guns/gun_data.h"
#include "content/menus/menu_templates.h"
#include "content/menus/panels.h"
#include "content/ui/builders.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/mesh.h"
#include "engine/render/model_description.h"
#include "engine/render/model_viewport.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/widgets.h"
#include "game/core/game_services.h"
#include "game/hud/gun_catalogue.h"
#include "game/hud/inventory_manager.h"
#include "game/widgets/rotate_go.h"
#include "game/widgets/scroll_view_auto_scroll.h"
#include "game/widgets/spinner.h"
#include "kit/player/view_model.h"

namespace content {

namespace {

constexpr glm::vec4 kBackdrop{0.04f, 0.05f, 0.07f, 1.0f};
constexpr glm::vec4 kBoxColour{0.08f, 0.1f, 0.13f, 0.92f};
constexpr glm::vec4 kCaptionColour{0.7f, 0.75f, 0.8f, 1.0f};
constexpr glm::vec4 kBuyColour{0.12f, 0.42f, 0.18f, 0.95f};
constexpr glm::vec4 kLockColour{0.85f, 0.2f, 0.15f, 1.0f};
constexpr glm::vec4 kBarBackColour{0.2f, 0.22f, 0.25f, 1.0f};
constexpr glm::vec4 kBarColour{0.95f, 0.7f, 0.15f, 1.0f};
constexpr glm::vec4 kHighlightColour{1.0f, 0.8f, 0.2f, 0.9f};
constexpr glm::vec4 kMessageColour{0.3f, 0.06f, 0.06f, 1.0f};
// Distance between thumbnail centres. It also sets the width of the scrolled content, so the row
// and its content grow together.
constexpr float kThumbnailPitch = 120.0f;
// Leaves 12 between neighbours at a pitch of 120. The highlighter is 10 larger, 118, so it shows
// as a border of 5 and still stays within one pitch.
constexpr float kThumbnailSize = 108.0f;

// Uses the catalogue already in the world and installs one from the assets directory only when
// there is none. The second lookup is dereferenced directly, so install_gun_catalogue has to leave
// a catalogue behind.
const game::GunCatalogue& gun_catalogue(eng::World& world, const ContentData& data) {
  if (const game::GunCatalogue* catalogue = game::gun_catalogue(world)) return *catalogue;
  install_gun_catalogue(world, data.assets_dir);
  return *game::gun_catalogue(world);
}

// A group with a coloured image on the same object, so the box is both background and parent.
// Children given no anchor are placed from its centre, which is why the offsets inside a box are
// small.
eng::Object& make_box(eng::Object& parent, const ElementDef& def, glm::vec4 colour = kBoxColour) {
  eng::Object& box = make_group(parent, def);
  box.add_component<eng::Image>().colour = colour;
  return box;
}

// The size goes into the mesh and not into the transform's scale, so the scale of a part stays
// untouched. Angles are in degrees, with no rotation by default.
eng::Object& add_part(eng::Object& parent, std::string name, eng::PrimitiveShape shape, glm::vec3 size,
                      glm::vec3 position, glm::vec4 colour, glm::vec3 euler_degrees = glm::vec3(0.0f)) {
  eng::Object& part = parent.add_child(std::move(name));
  part.transform().position = position;
  part.transform().set_euler_degrees(euler_degrees);
  part.add_component<eng::MeshDescription>(shape, size, colour);
  return part;
}

// A showcase model made of primitives, shaped by the gun's numbers: longer for more range, a
// wider barrel for a shotgun, a deeper magazine for a bigger clip, a stock on rifles and
// automatics, a scope on the long-range precise guns. The finger turns it (rotateGO); the mouse
// drags it and it keeps an idle spin (Spinner, on the inner pivot so the two never fight).
// Shows the gun's own model on the stand: the primitive parts stay as stand-ins (they frame the
// view and catch the drag), the model is turned barrel right like them, centred on the pivot and
// as long as they are.
void show_gun_model(eng::Object& spin, const std::shared_ptr<const eng::Model>& art, float length) {
  // Size of the model in its own axes, where z runs along the gun.
  const glm::vec3 extent = art->bounds_max - art->bounds_min;
  if (extent.z <= 0.0f) return;
  // Visits only direct children, and runs before the model is added, so the child list does not
  // change while it is walked.
  for (eng::Object* part : spin.children()) {
    if (auto* shape = part->get_component<eng::MeshDescription>()) shape->stand_in = true;
  }
  eng::Object& model = spin.add_child("Model");
  // A gun in hand points along -z; a quarter turn points it along +x, as the stand's parts do.
  model.transform().set_euler_degrees({0.0f, -90.0f, 0.0f});
  // One factor for all axes keeps the proportions. A model 0.8 long that has to be 1.2 long gets
  // 1.5.
  const float scale = length / extent.z;
  model.transform().scale = glm::vec3(scale);
  // Turns and scales the middle of the bounds as the model itself will be, then moves by the
  // opposite. With z from -0.6 to 0.2 the middle is -0.2; turned it lies at x = 0.2, scaled by 1.5
  // at 0.3, so the model moves to x = -0.3. The rotation has to be set before this line, since it
  // is read here.
  model.transform().position = -(model.transform().rotation * ((art->bounds_min + art->bounds_max) * 0.5f)) * scale;
  model.add_component<eng::ModelDescription>(art);
}

// Builds two nested objects, the outer one for the drag and the inner one for the idle spin, and
// hangs the parts on the inner. Without stats the parts take default numbers; without art they are
// what the player sees.
eng::Object& build_model(eng::Object& guns, int position, const kit::GunStats* stats,
                         const std::shared_ptr<const eng::Model>& art) {
  // The number in the name is the catalogue index, counted from 0.
  eng::Object& model = guns.add_child("_Element" + std::to_string(position));
  model.add_component<game::rotateGO>();
  eng::Object& spin = model.add_child("Spin");
  spin.add_component<game::Spinner>();

  // The fallback describes a middling automatic: it gets a stock because it is automatic, no scope
  // because 60 is below 100, and a length of 0.59.
  const float range = stats ? stats->range : 60.0f;
  const int pellets = stats ? stats->pellets : 1;
  const int magazine = stats ? stats->magazine : 20;
  const bool automatic = stats ? stats->automatic : true;
  const float spread = stats ? stats->spread_degrees : 2.0f;
  // Shades repeat every five guns, from 0.18 to 0.34, so neighbours in the list differ.
  const float tint = 0.18f + 0.04f * static_cast<float>(position % 5);
  const glm::vec4 metal{tint, tint, tint + 0.03f, 1.0f};
  // Red grows by 0.03 per gun and does not repeat: position 0 gives 0.32 and position 22 gives
  // 0.98.
  const glm::vec4 trim{0.32f + 0.03f * static_cast<float>(position), 0.24f, 0.16f, 1.0f};

  // Range counts up to 200, so no gun outgrows the stand: 50 gives 0.55, and 200 or more gives
  // 1.15.
  const float length = 0.35f + 0.8f * std::min(range, 200.0f) / 200.0f;
  // More than one pellet per shot is what makes a gun a shotgun here.
  const float barrel = pellets > 1 ? 0.08f : 0.045f;
  add_part(spin, "Body", eng::PrimitiveShape::box, {length * 0.55f, 0.14f, 0.07f}, {0.0f, 0.0f, 0.0f}, metal);
  // The cylinder stands along y, so a quarter turn about z lays it along x. It covers 0.25 to 0.75
  // of the length and starts inside the body, which ends at 0.275, so there is no gap at the
  // joint.
  add_part(spin, "Barrel", eng::PrimitiveShape::cylinder, {barrel, length * 0.5f, barrel}, {length * 0.5f, 0.03f, 0.0f},
           metal, {0.0f, 0.0f, 90.0f});
  add_part(spin, "Grip", eng::PrimitiveShape::box, {0.06f, 0.16f, 0.06f}, {-length * 0.15f, -0.13f, 0.0f}, trim,
           {0.0f, 0.0f, -12.0f});
  // The clip counts up to 100: 20 rounds give 0.13 and 100 or more give 0.33. The float factor
  // comes first, so nothing is lost to integer division.
  const float depth = 0.08f + 0.25f * std::min(magazine, 100) / 100.0f;
  // The centre drops by half the depth, so the upper edge stays at -0.07, the underside of the
  // body, and a bigger clip grows only downwards.
  add_part(spin, "Magazine", eng::PrimitiveShape::box, {0.06f, depth, 0.05f},
           {length * 0.08f, -0.07f - depth * 0.5f, 0.0f}, metal);
  if (automatic || range >= 70.0f) {
    // The body ends at -0.275 of the length. A further 0.13, half of the stock's 0.26, makes the
    // two touch whatever the length is.
    add_part(spin, "Stock", eng::PrimitiveShape::box, {0.26f, 0.12f, 0.06f}, {-length * 0.275f - 0.13f, -0.02f, 0.0f},
             trim);
  }
  // Both conditions must hold. A range of exactly 100 qualifies, a spread of exactly 1 degree does
  // not.
  if (range >= 100.0f && spread < 1.0f) {
    add_part(spin, "Scope", eng::PrimitiveShape::cylinder, {0.05f, 0.28f, 0.05f}, {0.02f, 0.11f, 0.0f}, metal,
             {0.0f, 0.0f, 90.0f});
  }
  // As long as the parts reach from the stock to the muzzle, a little more for the model's thinner ends.
  if (art) show_gun_model(spin, art, (length + 0.26f) * 1.15f);
  // The inventory shows the selected gun's model itself; every model starts hidden.
  model.set_active(false);
  return model;
}

// One row at y = 315, placed from the centre of the root. The stock and cash texts start at "0"
// and are handed to the inventory through its fields.
void build_top_bar(eng::Object& root, game::InventoryManager& inventory) {
  make_button(root, {.name = "BackToMenu",
                     .label = "BACK",
                     .position = {-550.0f, 315.0f},
                     .size = {160.0f, 56.0f},
                     .target = &inventory,
                     .on_click = "BackToMenu",
                     .argument = {},
                     .cancel = true});
  make_text(
      root,
      {.name = "Title", .text = "ARMORY", .position = {-300.0f, 315.0f}, .size = {300.0f, 56.0f}, .font_size = 40});

  // The three boxes cover -75 to 115, 130 to 320 and 340 to 620, so widening one means moving its
  // neighbours.
  eng::Object& medikits =
      make_box(root, {.name = "MedikitStock", .position = {20.0f, 315.0f}, .size = {190.0f, 60.0f}});
  make_text(medikits, {.name = "Caption",
                       .text = "MEDIKITS",
                       .position = {-35.0f, 14.0f},
                       .size = {110.0f, 26.0f},
                       .font_size = 16,
                       .colour = kCaptionColour});
  inventory.totalMedikitsText = &make_text(medikits, {.name = "totalMedikitsText",
                                                      .text = "0",
                                                      .position = {-35.0f, -12.0f},
                                                      .size = {110.0f, 32.0f},
                                                      .font_size = 26});
  // Caption and count end at 20 from the box's centre and this button starts there, so they fill
  // the box side by side without overlapping.
  make_button(medikits, {.name = "ShowMedikitPanel",
                         .label = "BUY",
                         .position = {55.0f, 0.0f},
                         .size = {70.0f, 48.0f},
                         .target = &inventory,
                         .on_click = "ShowMedikitPanel",
                         .argument = {},
                         .colour = kBuyColour,
                         .font_size = 20});

  eng::Object& grenades =
      make_box(root, {.name = "GranadeStock", .position = {225.0f, 315.0f}, .size = {190.0f, 60.0f}});
  make_text(grenades, {.name = "Caption",
                       .text = "GRENADES",
                       .position = {-35.0f, 14.0f},
                       .size = {110.0f, 26.0f},
                       .font_size = 16,
                       .colour = kCaptionColour});
  inventory.totalGranadesText = &make_text(grenades, {.name = "totalGranadesText",
                                                      .text = "0",
                                                      .position = {-35.0f, -12.0f},
                                                      .size = {110.0f, 32.0f},
                                                      .font_size = 26});
  // Handler name with the same spelling as in the pause menu; the two stock buttons differ only in
  // which panel they ask for.
  make_button(grenades, {.name = "ShowGrandesPanel",
                         .label = "BUY",
                         .position = {55.0f, 0.0f},
                         .size = {70.0f, 48.0f},
                         .target = &inventory,
                         .on_click = "ShowGrandesPanel",
                         .argument = {},
                         .colour = kBuyColour,
                         .font_size = 20});

  eng::Object& cash = make_box(root, {.name = "CashStock", .position = {480.0f, 315.0f}, .size = {280.0f, 60.0f}});
  make_text(cash, {.name = "Caption",
                   .text = "CASH",
                   .position = {-90.0f, 0.0f},
                   .size = {80.0f, 32.0f},
                   .font_size = 20,
                   .colour = kCaptionColour});
  inventory.TotalCash = &make_text(
      cash, {.name = "TotalCash", .text = "0", .position = {40.0f, 0.0f}, .size = {180.0f, 44.0f}, .font_size = 32});
  // Hangs under the cash box and belongs to the root, not to the box: the box ends at 285 and the
  // button starts at 274.
  make_button(root, {.name = "AddCashWatchVideo",
                     .label = "FREE CASH",
                     .position = {480.0f, 250.0f},
                     .size = {200.0f, 48.0f},
                     .target = &inventory,
                     .on_click = "AddCashWatchVideo",
                     .argument = {},
                     .font_size = 20});
}

// Needs inventory.Guns to be set already, because the viewport takes its subject from it here.
void build_showcase(eng::Object& root, game::InventoryManager& inventory) {
  // Created without text, as are the prices below; both depend on which gun is selected.
  inventory._NameText =
      &make_text(root, {.name = "_NameText", .position = {-230.0f, 235.0f}, .size = {560.0f, 50.0f}, .font_size = 36});
  // The stand shows the selected gun's model itself, turned by a drag on it.
  eng::Object& stand = make_box(root, {.name = "Showcase", .position = {-230.0f, 40.0f}, .size = {560.0f, 320.0f}});
  // The subject is the parent of all the models and not one of them. Changing the selection is a
  // matter of which child is active, and the viewport needs no new subject.
  stand.add_component<eng::ModelViewport>().subject = inventory.Guns;
  // The stand covers -510 to 50, and the two arrows sit 10 outside it on either side.
  make_button(root, {.name = "Previous",
                     .label = "<",
                     .position = {-560.0f, 40.0f},
                     .size = {80.0f, 140.0f},
                     .target = &inventory,
                     .on_click = "Previous",
                     .argument = {},
                     .font_size = 48});
  make_button(root, {.name = "Next",
                     .label = ">",
                     .position = {100.0f, 40.0f},
                     .size = {80.0f, 140.0f},
                     .target = &inventory,
                     .on_click = "Next",
                     .argument = {},
                     .font_size = 48});

  // Lock, price and buy button share a row, and the inventory gets a reference to each, so it can
  // change them separately for owned and unowned guns.
  inventory.LockImage = &make_image(root, {.name = "LockImage",
                                           .sprite = "lock",
                                           .position = {-360.0f, -150.0f},
                                           .size = {48.0f, 48.0f},
                                           .colour = kLockColour});
  inventory._PriceText = &make_text(
      root, {.name = "_PriceText", .position = {-250.0f, -150.0f}, .size = {160.0f, 48.0f}, .font_size = 32});
  inventory.btnBuy = &make_button(root, {.name = "Buy",
                                         .label = "BUY",
                                         .position = {-80.0f, -150.0f},
                                         .size = {160.0f, 60.0f},
                                         .target = &inventory,
                                         .on_click = "Buy",
                                         .argument = {},
                                         .colour = kBuyColour});
}

// Builds the four bars from a table, so that caption, object name and inventory field of a bar
// stay together in one line.
void build_stats(eng::Object& root, game::InventoryManager& inventory) {
  eng::Object& stats = make_box(root, {.name = "StatsPanel", .position = {390.0f, 70.0f}, .size = {440.0f, 260.0f}});
  struct Row {
    const char* caption;
    const char* field;
    // Address of the handle inside the inventory, so the loop can fill a different field on each
    // pass.
    eng::Handle<eng::Image>* bar;
  };
  // The order is the order on screen, from the top down. The loop below counts to 4, so a new row
  // needs a new bound and a new spacing as well.
  const Row rows[] = {{"DAMAGE", "damageBar", &inventory.damageBar},
                      {"FIRE RATE", "fireRateBar", &inventory.fireRateBar},
                      {"CLIP SIZE", "clipSizeBar", &inventory.clipSizeBar},
                      {"RELOAD TIME", "reloadTimeBar", &inventory.reloadTimeBar}};
  for (int i = 0; i < 4; ++i) {
    // Gives 84, 28, -28 and -84, four rows spread evenly about the middle of a panel 260 high.
    const float y = 84.0f - 56.0f * static_cast<float>(i);
    make_text(stats, {.name = std::string(rows[i].caption),
                      .text = rows[i].caption,
                      .position = {-125.0f, y},
                      .size = {170.0f, 32.0f},
                      .font_size = 20,
                      .colour = kCaptionColour,
                      .alignment = eng::TextAnchor::middle_left});
    // Same place and size as the bar, and made before it, so it shows wherever the bar is not
    // filled. The bar itself starts at a fill of 0.
    make_image(stats, {.name = std::string(rows[i].field) + "Back",
                       .position = {85.0f, y},
                       .size = {230.0f, 20.0f},
                       .colour = kBarBackColour});
    *rows[i].bar = &make_image(stats, {.name = rows[i].field,
                                       .position = {85.0f, y},
                                       .size = {230.0f, 20.0f},
                                       .colour = kBarColour,
                                       .filled = true,
                                       .fill_amount = 0.0f});
  }
  // Belongs to the root, below the stats panel: the panel ends at -60 and the button starts at
  // -112.
  make_button(root, {.name = "Play",
                     .label = "PLAY",
                     .position = {390.0f, -150.0f},
                     .size = {300.0f, 76.0f},
                     .target = &inventory,
                     .on_click = "Play",
                     .argument = {},
                     .colour = kBuyColour,
                     .font_size = 36});
}

// Needs one StoreElements entry per gun before it runs, since it writes into them by index and
// adds none.
void build_gun_list(eng::Object& root, game::InventoryManager& inventory, const game::GunCatalogue& catalogue) {
  eng::Object& list =
      make_box(root, {.name = "GunList", .anchor = {0.5f, 0.0f}, .position = {0.0f, 85.0f}, .size = {1220.0f, 130.0f}});
  // The list is its own viewport. The content is 120 wide per gun, so ten guns need 1200 and fit
  // in the 1220, while eleven need 1320 and have to be scrolled.
  auto& view = list.add_component<eng::ScrollView>();
  view.viewport = &list;
  const auto count = static_cast<float>(catalogue.size());
  // Starts at the list's left edge, so the first gun shows whole until the list is scrolled.
  eng::Object& content = make_group(list, {.name = "GunListContent",
                                           .anchor = {0.0f, 0.5f},
                                           .position = {kThumbnailPitch * count * 0.5f, 0.0f},
                                           .size = {kThumbnailPitch * count, 120.0f}});
  view.content = &content;
  // Works on the same scroll view and content as above, which is why both have to be made first.
  auto& snap = list.add_component<game::ScrollViewAutoScroll>();
  snap.scrollRect = &view;
  snap.contentPanel = content.get_component<eng::RectLayout>();

  // Made first so it draws behind the thumbnails, a frame round the selected one.
  inventory.Highlighter = &make_image(content, {.name = "Highlighter",
                                                .anchor = {0.0f, 0.5f},
                                                .position = {kThumbnailPitch * 0.5f, 0.0f},
                                                .size = {kThumbnailSize + 10.0f, kThumbnailSize + 10.0f},
                                                .colour = kHighlightColour});
  for (int i = 0; i < catalogue.size(); ++i) {
    const game::GunCatalogueEntry& gun = *catalogue.gun(i);
    // Centres lie half a pitch into each cell: gun 0 at 60, gun 3 at 420. The argument is the
    // catalogue index, the same one that StoreElements uses, so a sorted or filtered list would
    // still have to pass the original index.
    eng::Button& thumbnail = make_button(content, {.name = "ShowGun" + std::to_string(i),
                                                   .anchor = {0.0f, 0.5f},
                                                   .position = {kThumbnailPitch * (static_cast<float>(i) + 0.5f), 0.0f},
                                                   .size = {kThumbnailSize, kThumbnailSize},
                                                   .target = &inventory,
                                                   .on_click = "ShowGun",
                                                   .argument = i});
    // The gun pictures are named after the guns.
    make_image(thumbnail.object(),
               {.name = "Picture", .sprite = gun.name, .position = {0.0f, 16.0f}, .size = {96.0f, 64.0f}});
    make_text(
        thumbnail.object(),
        {.name = "GunName", .text = gun.name, .position = {0.0f, -35.0f}, .size = {104.0f, 34.0f}, .font_size = 13});
    // Completes the entry, whose GunImage was left empty when the models were made.
    inventory.StoreElements[static_cast<std::size_t>(i)].GunImage = &thumbnail.object();
  }
}

}  // namespace

// Fills the inventory step by step: stores the reward amount, makes a model and an entry for each
// gun, then lets the helpers above add the visible parts.
eng::Object& build_inventory_menu(eng::World& world, const MenuTemplateInfo& info, const ContentData& data) {
  const game::GunCatalogue& catalogue = gun_catalogue(world, data);
  eng::Object& root = make_panel(world, {.name = "Inventory", .tag = std::string(info.tag), .backdrop = kBackdrop});
  auto& inventory = root.add_component<game::InventoryManager>();
  // Taken from the ads data, so the amount is tuned there and not in the menu.
  inventory.watch_video_cash = data.ads.rewarded_cash;

  // Common parent of all the models, which are 3D objects placed in scene units, unlike the rest
  // of the panel.
  eng::Object& guns = root.add_child("Guns");
  guns.transform().position = {-0.6f, 0.15f, 3.0f};
  for (int i = 0; i < catalogue.size(); ++i) {
    const game::GunCatalogueEntry& gun = *catalogue.gun(i);
    // Stats are matched by index, so data.guns has to keep the catalogue's order. A gun past its
    // end gets a null pointer and build_model's default shape.
    const kit::GunStats* stats =
        i < static_cast<int>(data.guns.size()) ? &data.guns[static_cast<std::size_t>(i)] : nullptr;
    // The player's weapon models start with the knife: gun i is weapon i + 1.
    std::shared_ptr<const eng::Model> art;
    // The player's art may be absent or have fewer weapons than the catalogue has guns. In both
    // cases art stays null and the gun is shown by its primitive parts.
    if (data.player_art && static_cast<std::size_t>(i + 1) < data.player_art->weapons.size())
      art = data.player_art->weapons[static_cast<std::size_t>(i + 1)];
    eng::Object& model = build_model(guns, i, stats, art);
    // Appended for every gun without skipping any, so that entry i is gun i. GunImage has to stay
    // empty here because the thumbnails do not exist yet.
    inventory.StoreElements.push_back({._Name = gun.name,
                                       ._Price = gun.price,
                                       ._Element = &model,
                                       .GunImage = {},
                                       .Damage = gun.damage,
                                       .FireRate = gun.fire_rate,
                                       .ClipSize = gun.clip_size,
                                       .ReloadTime = gun.reload_time});
  }
  // Must come before build_showcase, which reads it.
  inventory.Guns = &guns;

  build_top_bar(root, inventory);
  build_showcase(root, inventory);
  build_stats(root, inventory);
  // Must come after the loop above, which creates the entries it writes into.
  build_gun_list(root, inventory, catalogue);

  // Made last, so it is drawn over the showcase, whose centre and width it shares.
  eng::Object& message = make_box(
      root, {.name = "_DialoguePanel", .position = {-230.0f, 40.0f}, .size = {560.0f, 120.0f}}, kMessageColour);
  make_text(message, {.name = "Message", .size = {540.0f, 100.0f}, .font_size = 34});
  // Starts hidden with an empty message; the inventory keeps the reference to show it when there
  // is something to say.
  message.set_active(false);
  inventory._DialoguePanel = &message;
  return root;
}

}  // namespace content

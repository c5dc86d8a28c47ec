/*
 * Builds the medikit and grenade shops from one shared layout. Each builder makes the root panel,
 * attaches the shop's listener, and passes build_shop a ShopLayout with the wording, operation
 * names and packs that differ between the two. build_shop wires each button to the listener and
 * returns a ShopParts with the elements the listener needs, which the builder then copies into the
 * listener's fields. The listener must therefore exist before the layout is built, and its fields
 * can be filled only afterwards.
 */
#include "content/menus/panels.h"

#include <span>
#include <string>

#include "content/menus/menu_templates.h"
#include "content/ui/builders.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "game/hud/granade_menu_listener.h"
#include "game/hud/medikit_menu_listener.h"

namespace content {

namespace {

constexpr glm::vec4 kBackdrop{0.0f, 0.0f, 0.0f, 0.65f};
constexpr glm::vec4 kBoxColour{0.08f, 0.1f, 0.13f, 1.0f};
constexpr glm::vec4 kCardColour{0.14f, 0.17f, 0.22f, 1.0f};
constexpr glm::vec4 kBuyColour{0.12f, 0.42f, 0.18f, 0.95f};
constexpr glm::vec4 kMessageColour{0.3f, 0.06f, 0.06f, 1.0f};
constexpr glm::vec4 kCaptionColour{0.7f, 0.75f, 0.8f, 1.0f};
// Shops open over the HUD and over the pause menu or the inventory, so they draw above all three.
constexpr int kShopSortOrder = 40;

// The operation names are passed on as button on_click texts, so they must match the listener's
// operations letter for letter. The strings are copies, but packs is only a view: its array must
// stay alive while build_shop runs.
struct ShopLayout {
  std::string title;          // "MEDIKITS"
  std::string item;           // "MEDIKIT", made plural for packs of more than one
  std::string owned_field;    // the name of the script's owned-count label
  std::string buy_operation;  // "BuyMedikits"
  std::string close_operation;
  std::span<const game::ShopPack> packs;
};

// Pointers to elements that belong to the panel, not to this struct. They start null, and
// build_shop sets all three before it returns.
struct ShopParts {
  eng::Text* cash = nullptr;
  eng::Text* owned = nullptr;
  eng::Object* message = nullptr;
};

// A group draws nothing by itself, so the Image added here gives it its background. The object is
// returned rather than the image, because callers use the box as the parent of further elements.
eng::Object& make_box(eng::Object& parent, const ElementDef& def, glm::vec4 colour) {
  eng::Object& box = make_group(parent, def);
  box.add_component<eng::Image>().colour = colour;
  return box;
}

// The shop's box: title, cash and owned count, one card per pack, close button, message box.
ShopParts build_shop(eng::Object& root, eng::Component& listener, const ShopLayout& layout) {
  // Everything but the message box hangs under ShopBox, so positions inside it are relative to the
  // box and moving the box moves them along.
  ShopParts parts;
  eng::Object& box = make_box(root, {.name = "ShopBox", .size = {900.0f, 540.0f}}, kBoxColour);
  make_text(
      box,
      {.name = "Title", .text = layout.title, .position = {0.0f, 225.0f}, .size = {500.0f, 56.0f}, .font_size = 40});

  make_text(box, {.name = "CashCaption",
                  .text = "CASH",
                  .position = {-330.0f, 165.0f},
                  .size = {160.0f, 36.0f},
                  .font_size = 22,
                  .colour = kCaptionColour});
  // The zero is a placeholder until the listener writes the real amount through the returned
  // pointer; the owned count works the same way.
  parts.cash = &make_text(
      box, {.name = "cashText", .text = "0", .position = {-330.0f, 130.0f}, .size = {200.0f, 44.0f}, .font_size = 32});
  make_text(box, {.name = "OwnedCaption",
                  .text = "OWNED",
                  .position = {330.0f, 165.0f},
                  .size = {160.0f, 36.0f},
                  .font_size = 22,
                  .colour = kCaptionColour});
  parts.owned = &make_text(box, {.name = layout.owned_field,
                                 .text = "0",
                                 .position = {330.0f, 130.0f},
                                 .size = {200.0f, 44.0f},
                                 .font_size = 32});

  for (std::size_t i = 0; i < layout.packs.size(); ++i) {
    const game::ShopPack& pack = layout.packs[i];
    // Cards are 250 wide and 280 apart, which leaves gaps of 30: three packs land at -280, 0 and
    // 280. The row isn't recentred for another count, and a fourth card would sit at 560, past the
    // box's half width of 450.
    const float x = -280.0f + 280.0f * static_cast<float>(i);
    // Named after the pack size, so packs of different sizes get different object names.
    eng::Object& card =
        make_box(box, {.name = "Pack" + std::to_string(pack.items), .position = {x, -15.0f}, .size = {250.0f, 250.0f}},
                 kCardColour);
    make_text(card, {.name = "Count",
                     .text = "x" + std::to_string(pack.items),
                     .position = {0.0f, 60.0f},
                     .size = {200.0f, 80.0f},
                     .font_size = 64});
    // The plural is made by adding a plain S, so the item's name must allow that: 1 gives "1
    // MEDIKIT" and 5 gives "5 MEDIKITS".
    make_text(card, {.name = "Item",
                     .text = std::to_string(pack.items) + " " + layout.item + (pack.items > 1 ? "S" : ""),
                     .position = {0.0f, -5.0f},
                     .size = {230.0f, 40.0f},
                     .font_size = 24,
                     .colour = kCaptionColour});
    // All packs call the same operation, and the price passed as its argument is what tells them
    // apart. Two packs with equal prices would look the same to the listener and would also share
    // a button name. The label shows that same price, so the figure on the card and the one sent
    // can't drift apart.
    make_button(card, {.name = layout.buy_operation + std::to_string(pack.price),
                       .label = std::to_string(pack.price),
                       .position = {0.0f, -80.0f},
                       .size = {200.0f, 64.0f},
                       .target = &listener,
                       .on_click = layout.buy_operation,
                       .argument = pack.price,
                       .colour = kBuyColour});
  }

  // The listener closes the shop, so this button only names the operation. It is also the one
  // button of the shop marked as cancel.
  make_button(box, {.name = layout.close_operation,
                    .label = "CLOSE",
                    .position = {0.0f, -220.0f},
                    .size = {220.0f, 64.0f},
                    .target = &listener,
                    .on_click = layout.close_operation,
                    .argument = {},
                    .cancel = true});

  // Between the cash and owned counts, under the title: the cards stay readable while it shows.
  eng::Object& message =
      make_box(root, {.name = "_DialoguePanel", .position = {0.0f, 150.0f}, .size = {440.0f, 72.0f}}, kMessageColour);
  // Has no text of its own yet; the wording is supplied when the box is used.
  make_text(message, {.name = "Message", .size = {420.0f, 64.0f}, .font_size = 30});
  // Hidden until needed. The listener gets a direct pointer to the box, so it can reach it while
  // it is inactive.
  message.set_active(false);
  parts.message = &message;
  return parts;
}

}  // namespace

// The data argument goes unused, since the packs come from the game code's kMedikitPacks.
eng::Object& build_medikit_panel(eng::World& world, const MenuTemplateInfo& info, const ContentData&) {
  eng::Object& root = make_panel(
      world,
      {.name = "MedikitPanel", .tag = std::string(info.tag), .sort_order = kShopSortOrder, .backdrop = kBackdrop});
  auto& listener = root.add_component<game::MedikitMenuListener>();
  const ShopParts parts = build_shop(root, listener,
                                     {.title = "MEDIKITS",
                                      .item = "MEDIKIT",
                                      .owned_field = "medikitsTotal",
                                      .buy_operation = "BuyMedikits",
                                      .close_operation = "HideMedikitMenu",
                                      .packs = game::kMedikitPacks});
  // These fields link the listener to the labels just built, so they must be set before it first
  // shows the cash or the count.
  listener.cashText = parts.cash;
  listener.medikitsTotal = parts.owned;
  listener._DialoguePanel = parts.message;
  return root;
}

// Differs from the medikit shop in its wording and packs, and in one extra link to the player
// object. That lookup runs once, while the panel is built, so a player created later isn't picked
// up here.
eng::Object& build_granade_panel(eng::World& world, const MenuTemplateInfo& info, const ContentData&) {
  eng::Object& root = make_panel(
      world,
      {.name = "GranadePanel", .tag = std::string(info.tag), .sort_order = kShopSortOrder, .backdrop = kBackdrop});
  auto& listener = root.add_component<game::GranadeMenuListener>();
  const ShopParts parts = build_shop(root, listener,
                                     {.title = "GRENADES",
                                      .item = "GRENADE",
                                      .owned_field = "granadesTotal",
                                      .buy_operation = "BuyGranades",
                                      .close_operation = "HideGranadeMenu",
                                      .packs = game::kGranadePacks});
  listener.cashText = parts.cash;
  listener.granadesTotal = parts.owned;
  listener._DialoguePanel = parts.message;
  // In the menus the grenades bought go to the player object of the current scene, if it has one;
  // during play the shop finds the player's weapons through the main camera instead.
  listener.playerObjRef = world.find_with_tag("Player");
  return root;
}

}  // namespace content

/*
 * Builds the two panels that open over a running game, the pause menu and the rescue options. Both
 * follow one pattern: a root panel with a translucent backdrop, a frame, a title, then a listener
 * component whose address goes into each button as the target together with a handler name. The
 * listener therefore has to exist before the first button. Parts that must start out of sight are
 * switched off as soon as they are built.
 */
#include "content/menus/panels.h"

#include <string>

#include "content/menus/menu_templates.h"
#include "content/ui/builders.h"
#include "engine/core/object.h"
#include "engine/ui/widgets.h"
#include "game/hud/game_paused_menu_listener.h"
#include "game/hud/other_options_listner.h"

namespace content {

namespace {

// Alpha 0.75 keeps the game faintly visible behind the panel, while the frame colour below is
// opaque so that the labels stay readable.
constexpr glm::vec4 kBackdrop{0.02f, 0.03f, 0.05f, 0.75f};
constexpr glm::vec4 kFrame{0.08f, 0.11f, 0.15f, 1.0f};
// Over the HUD (20) and under the settings panel (30) and the shops (40), which open on top of
// the pause menu.
constexpr int kSortOrder = 25;

// Call it before adding the other elements: they are drawn in the order they are made, and a later
// frame would cover them.
void make_frame(eng::Object& root, glm::vec2 size, glm::vec2 position = {0.0f, 0.0f}) {
  make_image(root, {.name = "Frame", .anchor = {0.5f, 0.5f}, .position = position, .size = size, .colour = kFrame});
}

}  // namespace

// Positions here are offsets from the panel's centre, with y pointing up, so the rows run from the
// title at 190 down to -120.
eng::Object& build_game_pause_menu(eng::World& world, const MenuTemplateInfo& info, const ContentData&) {
  eng::Object& root = make_panel(
      world, {.name = "GamePauseMenu", .tag = std::string(info.tag), .sort_order = kSortOrder, .backdrop = kBackdrop});
  // Moved up by 35 because the contents are not centred: the frame covers -185 to 255, and the
  // contents reach from -152 to 225, which leaves about 30 at both ends.
  make_frame(root, {820.0f, 440.0f}, {0.0f, 35.0f});
  make_text(root,
            {.name = "Title", .text = "PAUSED", .position = {0.0f, 190.0f}, .size = {600.0f, 70.0f}, .font_size = 48});
  auto& script = root.add_component<game::GamePausedMenuListener>();
  const glm::vec2 wide{300.0f, 70.0f};
  // Resume has the cancel flag, so dismissing the menu means going back to the game and not
  // leaving it.
  make_button(root, {.name = "Resume",
                     .label = "RESUME",
                     .position = {0.0f, 90.0f},
                     .size = {420.0f, 80.0f},
                     .target = &script,
                     .on_click = "Resume",
                     .argument = {},
                     .colour = {0.2f, 0.45f, 0.25f, 0.95f},
                     .font_size = 34,
                     .cancel = true});
  // Restart and Menu are 300 wide and stand 170 to either side, a gap of 40 between them.
  make_button(root, {.name = "Restart",
                     .label = "RESTART",
                     .position = {-170.0f, -10.0f},
                     .size = wide,
                     .target = &script,
                     .on_click = "Restart",
                     .argument = {}});
  make_button(root, {.name = "Menu",
                     .label = "MAIN MENU",
                     .position = {170.0f, -10.0f},
                     .size = wide,
                     .target = &script,
                     .on_click = "Menu",
                     .argument = {}});
  // Three buttons of 230 at a spacing of 250 leave gaps of 20 and span 730 of the frame's 820.
  const glm::vec2 small{230.0f, 64.0f};
  make_button(root, {.name = "ShowMedikitPanel",
                     .label = "MEDIKITS",
                     .position = {-250.0f, -120.0f},
                     .size = small,
                     .target = &script,
                     .on_click = "ShowMedikitPanel",
                     .argument = {},
                     .font_size = 24});
  // The handler is looked up by this exact spelling, which the inventory's grenade button uses as
  // well.
  make_button(root, {.name = "ShowGrandesPanel",
                     .label = "GRENADES",
                     .position = {0.0f, -120.0f},
                     .size = small,
                     .target = &script,
                     .on_click = "ShowGrandesPanel",
                     .argument = {},
                     .font_size = 24});
  make_button(root, {.name = "ShowSettings",
                     .label = "SETTINGS",
                     .position = {250.0f, -120.0f},
                     .size = small,
                     .target = &script,
                     .on_click = "ShowSettings",
                     .argument = {},
                     .font_size = 24});
  return root;
}

// Has one visible offer, one hidden one, a close button and a message strip that starts hidden.
eng::Object& build_other_options(eng::World& world, const MenuTemplateInfo& info, const ContentData&) {
  eng::Object& root = make_panel(
      world, {.name = "OtherOptions", .tag = std::string(info.tag), .sort_order = kSortOrder, .backdrop = kBackdrop});
  make_frame(root, {720.0f, 420.0f});
  make_text(root, {.name = "Title",
                   .text = "RESCUE OPTIONS",
                   .position = {0.0f, 150.0f},
                   .size = {600.0f, 60.0f},
                   .font_size = 40});
  auto& script = root.add_component<game::OtherOptionsListner>();
  const glm::vec2 size{300.0f, 80.0f};
  // Centred because it is alone in its row. It covers -150 to 150 and the hidden button beside it
  // 20 to 320, so showing both means moving this one to the left.
  make_button(root, {.name = "WatchForHealth",
                     .label = "WATCH FOR HEALTH",
                     .position = {0.0f, 20.0f},
                     .size = size,
                     .target = &script,
                     .on_click = "WatchForHealth",
                     .argument = {},
                     .colour = {0.2f, 0.45f, 0.25f, 0.95f},
                     .font_size = 24});
  // Removing the ads would be a purchase, and this build has no in-app store: the button stays
  // hidden rather than offering what it cannot do.
  make_button(root, {.name = "NoAds",
                     .label = "NO ADS",
                     .position = {170.0f, 20.0f},
                     .size = size,
                     .target = &script,
                     .on_click = "NoAds",
                     .argument = {},
                     .font_size = 24})
      .object()
      .set_active(false);
  make_button(root, {.name = "CloseOtherOptions",
                     .label = "CLOSE",
                     .position = {0.0f, -130.0f},
                     .size = {240.0f, 64.0f},
                     .target = &script,
                     .on_click = "CloseOtherOptions",
                     .argument = {},
                     .cancel = true});

  // The strip covers -85 to -25, which just fits between the offer's lower edge at -20 and the
  // close button's upper edge at -98.
  eng::Object& dialog = make_group(root, {.name = "dialogPanel", .position = {0.0f, -55.0f}, .size = {560.0f, 60.0f}});
  dialog.add_component<eng::Image>().colour = {0.02f, 0.02f, 0.03f, 0.9f};
  // Has no text yet; the strip is reached through the listener's dialogPanel, and its words are
  // set later.
  make_text(dialog, {.name = "Message", .size = {540.0f, 50.0f}, .font_size = 28});
  // Only the strip is switched off, and its message goes with it as a child. The listener's
  // reference is set all the same, so it can be shown later.
  dialog.set_active(false);
  script.dialogPanel = &dialog;
  return root;
}

}  // namespace content

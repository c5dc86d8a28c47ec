// The controls panel (opened from the settings panel) and the on-screen layout editor (opened
// from the controls panel). Laid out for the 1280x720 reference; both sit above the settings
// panel, and the pause menu when opened from a paused fight.

#include <string>

#include "content/menus/menu_templates.h"
#include "content/menus/panels.h"
#include "content/settings/game_settings.h"
#include "content/ui/builders.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/key_bindings.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/widgets.h"
#include "game/menus/controls_menu_listener.h"
#include "game/menus/setting_widgets.h"
#include "game/menus/touch_layout_editor.h"
#include "kit/player/touch_controls.h"

namespace content {

namespace {

// The colours are RGBA. The dimmer's alpha of 0.75 lets a quarter of the panel underneath through,
// while the card's alpha of 1 hides it completely, so the text stays readable over any menu or
// fight.
const glm::vec4 kDimmer{0.0f, 0.0f, 0.0f, 0.75f};
const glm::vec4 kCard{0.09f, 0.12f, 0.16f, 1.0f};
const glm::vec4 kBackButton{0.32f, 0.12f, 0.12f, 0.95f};
const glm::vec4 kCaption{0.7f, 0.75f, 0.8f, 1.0f};
// An anchor is a fraction of the parent, with y pointing up, so (0, 1) is the top left corner.
// Positions measured from it therefore use negative y to move down.
constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
constexpr glm::vec2 kRowButton{300.0f, 46.0f};
// A row button is 46 high, so a step of 54 leaves a gap of 8 between rows. Making the button
// taller needs a larger step too.
constexpr float kRowStep = 54.0f;

// Keeps what follows the last slash: "menus/Controls" gives "Controls". A path without a slash is
// returned whole, and one that ends in a slash gives an empty name.
std::string panel_name(std::string_view path) {
  auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// A button whose label the widget on it keeps up to date; named after the setting.
template <class Widget>
Widget& setting_button(eng::Object& parent, const std::string& setting, const std::string& caption, glm::vec2 at,
                       const std::string& operation) {
  // The holder carries the widget and the button becomes its child. The order below matters: the
  // widget has to exist before the button can target it, and the label text exists only once the
  // button is made.
  eng::Object& holder =
      make_group(parent, {.name = "Setting " + setting, .anchor = kTopLeft, .position = at, .size = kRowButton});
  auto& widget = holder.add_component<Widget>();
  widget.setting = setting;
  widget.caption = caption;
  // The click is bound by name, so the compiler cannot check it. The operation must be one the
  // Widget type answers to; the callers here pass "Toggle" with SettingToggle and "Next" with
  // SettingCycle.
  eng::Button& button = make_button(holder, {.name = operation + " " + setting,
                                             .label = caption,
                                             .size = kRowButton,
                                             .target = &widget,
                                             .on_click = operation,
                                             .argument = {},
                                             .font_size = 20});
  widget.label = button.object().get_component_in_children<eng::Text>();
  // Returned so that a caller can set what only its own kind of widget has, as the WINDOW row does
  // with its list of values.
  return widget;
}

// Builds one row of caption, slider and number, then ties them together with a SettingSlider on
// the row. Every setting gets the same 0 to 1 slider, field of view included, so no setting's own
// units appear here.
void setting_slider(eng::Object& parent, const std::string& setting, const std::string& caption, glm::vec2 at) {
  eng::Object& row =
      make_group(parent, {.name = "Setting " + setting, .anchor = kTopLeft, .position = at, .size = {480.0f, 46.0f}});
  make_text(row, {.name = "Caption",
                  .text = caption,
                  .anchor = {0.0f, 0.5f},
                  .position = {100.0f, 0.0f},
                  .size = {190.0f, 40.0f},
                  .font_size = 20,
                  .colour = kCaption,
                  .alignment = eng::TextAnchor::middle_left});
  // The value of 0 is only a starting point, and target and on_value_changed stay empty: the
  // slider calls nobody by name. The SettingSlider is handed the slider itself further down.
  eng::Slider& slider = make_slider(row, {.name = "Slider " + setting,
                                          .anchor = {0.0f, 0.5f},
                                          .position = {330.0f, 0.0f},
                                          .size = {240.0f, 22.0f},
                                          .min_value = 0.0f,
                                          .max_value = 1.0f,
                                          .value = 0.0f,
                                          .target = {},
                                          .on_value_changed = {}});
  eng::Text& readout = make_text(
      row,
      {.name = "Value", .anchor = {0.0f, 0.5f}, .position = {495.0f, 0.0f}, .size = {60.0f, 40.0f}, .font_size = 20});
  auto& widget = row.add_component<game::SettingSlider>();
  widget.setting = setting;
  widget.slider = &slider;
  widget.readout = &readout;
}

// Works byte by byte, so "jump" becomes "JUMP". The cast to unsigned char is needed because
// std::toupper is undefined for negative values other than EOF, which a plain char can hold.
std::string upper(std::string_view text) {
  std::string out;
  for (char c : text) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

// The sort order of 35 is below the layout editor's 38, so the editor opened from this panel comes
// out on top of it. Keep that order if either number changes.
eng::Object& build_controls_menu(eng::World& world, const MenuTemplateInfo& info, const ContentData&) {
  eng::Object& root = make_panel(
      world, {.name = panel_name(info.path), .tag = std::string(info.tag), .sort_order = 35, .backdrop = kDimmer});
  // Added before the buttons because the three along the bottom edge take it as their click
  // target.
  auto& listener = root.add_component<game::ControlsMenuListener>();
  eng::Object& box = make_group(root, {.name = "Dialog", .size = {1240.0f, 700.0f}});
  make_image(box, {.name = "DialogBackground", .size = {1240.0f, 700.0f}, .colour = kCard});
  make_text(box, {.name = "Title",
                  .text = "CONTROLS",
                  .anchor = {0.5f, 1.0f},
                  .position = {0.0f, -34.0f},
                  .size = {600.0f, 50.0f},
                  .font_size = 36});

  using namespace setting;
  // Left column: switches and choices.
  const float x1 = 190.0f;
  // The running height of the column. The first row uses it as it is and each later row lowers it
  // by one step inside its own call, so the nine rows run from -100 to -100 - 8 * 54 = -532. A new
  // row needs its own "y -= kRowStep".
  float y = -100.0f;
  setting_button<game::SettingToggle>(box, kInvertY, "INVERT Y", {x1, y}, "Toggle");
  setting_button<game::SettingToggle>(box, kAimAssist, "AIM ASSIST", {x1, y -= kRowStep}, "Toggle");
  setting_button<game::SettingToggle>(box, kAutoFire, "AUTO-FIRE", {x1, y -= kRowStep}, "Toggle");
  setting_button<game::SettingToggle>(box, kVibration, "VIBRATION", {x1, y -= kRowStep}, "Toggle");
  setting_button<game::SettingCycle>(box, kStick, "STICK", {x1, y -= kRowStep}, "Next");
  setting_button<game::SettingCycle>(box, kQuality, "QUALITY", {x1, y -= kRowStep}, "Next");
  setting_button<game::SettingCycle>(box, kFrameRateCap, "FPS CAP", {x1, y -= kRowStep}, "Next");
  setting_button<game::SettingToggle>(box, kFullscreen, "FULL SCREEN", {x1, y -= kRowStep}, "Toggle");
  // The only choice whose values are listed here; the other SettingCycle rows leave the widget's
  // list untouched.
  setting_button<game::SettingCycle>(box, kResolution, "WINDOW", {x1, y -= kRowStep}, "Next").values = {
      "1280x720", "1600x900", "1920x1080", "2340x1080"};

  // Middle column: numbers.
  const float x2 = 600.0f;
  // Back to the top, so that the slider rows line up with the buttons on their left. Eight rows
  // end at -478.
  y = -100.0f;
  setting_slider(box, kTouchSensitivity, "TOUCH LOOK", {x2, y});
  setting_slider(box, kMouseSensitivity, "MOUSE LOOK", {x2, y -= kRowStep});
  setting_slider(box, kPadSensitivity, "GAMEPAD LOOK", {x2, y -= kRowStep});
  setting_slider(box, kFieldOfView, "FIELD OF VIEW", {x2, y -= kRowStep});
  setting_slider(box, kAimAssistStrength, "ASSIST STRENGTH", {x2, y -= kRowStep});
  setting_slider(box, kMusicVolume, "MUSIC", {x2, y -= kRowStep});
  setting_slider(box, kEffectsVolume, "EFFECTS", {x2, y -= kRowStep});
  setting_slider(box, kUiScale, "CONTROL SIZE", {x2, y -= kRowStep});

  // Right column: the keys, two to a row.
  make_text(box, {.name = "KeysCaption",
                  .text = "KEYS (PRESS, THEN THE NEW KEY)",
                  .anchor = kTopLeft,
                  .position = {1030.0f, -80.0f},
                  .size = {380.0f, 30.0f},
                  .font_size = 18,
                  .colour = kCaption});
  // Counts only the keys that are shown. It is raised at the end of the loop body, after the skip,
  // so an action that cannot be rebound leaves no hole in the grid.
  int i = 0;
  for (const eng::KeyAction& action : eng::key_actions()) {
    if (!action.rebindable) continue;
    // Even numbers go left and odd ones right. For i = 5 the column is 1 and the row 2, giving
    // (1130, -211). The division by two must stay in integers, before the cast; otherwise the
    // right-hand key would sit half a row lower than its neighbour.
    const glm::vec2 at{940.0f + static_cast<float>(i % 2) * 190.0f, -115.0f - static_cast<float>(i / 2) * 48.0f};
    eng::Object& holder = make_group(
        box, {.name = "Key " + std::string(action.name), .anchor = kTopLeft, .position = at, .size = {180.0f, 42.0f}});
    auto& widget = holder.add_component<game::KeyRebind>();
    // The action keeps its name exactly as the key table spells it, since that identifies it; only
    // the caption shown to the player is put in capitals.
    widget.action = std::string(action.name);
    widget.caption = upper(action.name);
    eng::Button& button = make_button(holder, {.name = "Listen " + std::string(action.name),
                                               .label = widget.caption,
                                               .size = {180.0f, 42.0f},
                                               .target = &widget,
                                               .on_click = "Listen",
                                               .argument = {},
                                               .font_size = 16});
    widget.label = button.object().get_component_in_children<eng::Text>();
    ++i;
  }

  // One handle to the listener serves the three buttons below, which differ in the operation they
  // name.
  eng::Handle<eng::Component> target(&listener);
  // Taking the positions as centres, the buttons span -480 to -180, -120 to 120 and 180 to 420, so
  // the gaps are 60 each. Changing one width means moving its neighbours.
  make_button(box, {.name = "EditLayout",
                    .label = "EDIT TOUCH LAYOUT",
                    .anchor = {0.5f, 0.0f},
                    .position = {-330.0f, 50.0f},
                    .size = {300.0f, 60.0f},
                    .target = target,
                    .on_click = "EditLayout",
                    .argument = {},
                    .font_size = 22});
  make_button(box, {.name = "ResetControls",
                    .label = "DEFAULTS",
                    .anchor = {0.5f, 0.0f},
                    .position = {0.0f, 50.0f},
                    .size = {240.0f, 60.0f},
                    .target = target,
                    .on_click = "ResetControls",
                    .argument = {},
                    .font_size = 22});
  // The one button of this panel marked as cancel.
  make_button(box, {.name = "Close",
                    .label = "CLOSE",
                    .anchor = {0.5f, 0.0f},
                    .position = {300.0f, 50.0f},
                    .size = {240.0f, 60.0f},
                    .target = target,
                    .on_click = "Close",
                    .argument = {},
                    .colour = kBackButton,
                    .font_size = 22,
                    .cancel = true});
  return root;
}

// Puts a TouchLayoutEditor on the root and gives it the three things it works on: the selection
// ring, the preview controls and the text line in the bar. All three are built beneath that same
// root.
eng::Object& build_touch_layout_menu(eng::World& world, const MenuTemplateInfo& info, const ContentData&) {
  // A dim picture of the fight under the controls, so each is seen where it will sit.
  eng::Object& root = make_panel(world, {.name = panel_name(info.path),
                                         .tag = std::string(info.tag),
                                         .sort_order = 38,
                                         .backdrop = {0.12f, 0.15f, 0.18f, 1.0f}});
  auto& editor = root.add_component<game::TouchLayoutEditor>();
  eng::Object& area = make_group(root, {.name = "PreviewArea"});
  // The area has to fill the whole panel, because the preview's controls are laid out inside it;
  // in a smaller box they would not sit where they do on the full screen.
  eng::stretch_to_parent(*area.get_component<eng::RectLayout>());
  // Shares its parent with the preview, so the ring and the controls are placed within the same
  // area.
  eng::Object& selection = make_group(area, {.name = "Selection"});
  // A gold ring round the chosen control: the stick's ring picture, tinted.
  auto& ring = selection.add_component<eng::Image>();
  ring.sprite = "touch_stick";
  ring.colour = {1.0f, 0.75f, 0.2f, 0.95f};
  editor.selection = &selection;
  // The controls come from the kit's own builder instead of a copy made here, so a change to that
  // builder shows up in the preview too.
  editor.preview = &kit::build_touch_controls(area, "TouchLayoutPreview");

  eng::Handle<eng::Component> target(&editor);
  // A child of the root and not of the preview area, which keeps the bar apart from the controls
  // being arranged.
  eng::Object& bar = make_group(
      root, {.name = "EditorBar", .anchor = {0.5f, 1.0f}, .position = {0.0f, -60.0f}, .size = {1180.0f, 100.0f}});
  make_image(bar, {.name = "EditorBarBackground", .size = {1180.0f, 100.0f}, .colour = kCard});
  // Starts empty; the editor holds on to this text so that it can fill it in.
  editor.selectedText = &make_text(bar, {.name = "SelectedControl",
                                         .text = "",
                                         .anchor = {0.5f, 1.0f},
                                         .position = {0.0f, -22.0f},
                                         .size = {900.0f, 34.0f},
                                         .font_size = 24});
  // Each pair is the editor operation and the label shown. The first string also names the button,
  // so a label can be reworded freely but an operation must keep matching the editor.
  const char* ops[][2] = {{"Smaller", "SMALLER"},   {"Bigger", "BIGGER"},     {"LessOpaque", "FAINTER"},
                          {"MoreOpaque", "BOLDER"}, {"ResetLayout", "RESET"}, {"Close", "DONE"}};
  // The 6 is the number of pairs above, and index 5 must remain "Close", since the loop gives that
  // index the back colour and the cancel mark. Reordering or adding pairs means changing both
  // numbers and the 2.5 below.
  for (int k = 0; k < 6; ++k) {
    // Subtracting 2.5, the middle of 0 to 5, centres the row: the first button lands at -475 and
    // the last at 475. A spacing of 190 leaves 14 between buttons 176 wide.
    make_button(bar, {.name = ops[k][0],
                      .label = ops[k][1],
                      .anchor = {0.5f, 0.0f},
                      .position = {(static_cast<float>(k) - 2.5f) * 190.0f, 28.0f},
                      .size = {176.0f, 44.0f},
                      .target = target,
                      .on_click = ops[k][0],
                      .argument = {},
                      .colour = k == 5 ? kBackButton : glm::vec4{0.16f, 0.2f, 0.26f, 0.95f},
                      .font_size = 20,
                      .cancel = k == 5});
  }
  // Fixed text, so the editor is given no reference to it, unlike the line naming the selected
  // control.
  make_text(root, {.name = "EditorHint",
                   .text = "DRAG A CONTROL TO MOVE IT",
                   .anchor = {0.5f, 0.5f},
                   .position = {0.0f, 60.0f},
                   .size = {700.0f, 40.0f},
                   .font_size = 24,
                   .colour = kCaption});
  return root;
}

}  // namespace content

/*
 * Builds the two panels that end a level, one for a cleared mission and one for a failed one. Both
 * builders take the same path: make_result_card lays the backdrop, frame and title, the builder
 * adds its own texts and attaches the panel's script to the root, and make_result_buttons adds a
 * row of buttons wired to that script. The script has to be attached before the row is made,
 * because the buttons keep its address.
 */
#include "content/menus/panels.h"

#include <initializer_list>
#include <string>

#include "content/menus/menu_templates.h"
#include "content/ui/builders.h"
#include "engine/core/object.h"
#include "engine/ui/widgets.h"
#include "game/story/level_result_menus.h"

namespace content {

namespace {

constexpr glm::vec4 kBackdrop{0.02f, 0.03f, 0.05f, 0.8f};
constexpr glm::vec4 kFrame{0.08f, 0.11f, 0.15f, 1.0f};
constexpr glm::vec4 kCleared{0.55f, 0.9f, 0.45f, 1.0f};
constexpr glm::vec4 kFailed{0.95f, 0.35f, 0.3f, 1.0f};
constexpr glm::vec4 kNextColour{0.2f, 0.45f, 0.25f, 0.95f};
constexpr int kSortOrder = 200;  // over the HUD and the loading cover

// What both result panels are made of: the root over a dark backdrop, the framed card and the
// coloured title title_y above the card's centre.
eng::Object& make_result_card(eng::World& world, const MenuTemplateInfo& info, const std::string& name,
                              const std::string& title, float title_y, glm::vec4 title_colour) {
  // The tag comes from the template table, while the name is the caller's. MenuTemplateInfo holds
  // a string_view, so the tag is copied into a string of its own here.
  eng::Object& root =
      make_panel(world, {.name = name, .tag = std::string(info.tag), .sort_order = kSortOrder, .backdrop = kBackdrop});
  // Added before the title and the builders' own texts and buttons, so it lies behind them.
  make_image(root, {.name = "Frame", .anchor = {0.5f, 0.5f}, .size = {760.0f, 460.0f}, .colour = kFrame});
  make_text(root, {.name = "Title",
                   .text = title,
                   .anchor = {0.5f, 0.5f},
                   .position = {0.0f, title_y},
                   .size = {700.0f, 70.0f},
                   .font_size = 48,
                   .colour = title_colour});
  return root;
}

// A row of buttons at height y, each named after the script operation it calls.
struct ResultButton {
  // Serves as both the button's object name and its on_click text. It is a plain string, so
  // renaming the operation in the script means changing it here too; the compiler won't notice a
  // mismatch.
  const char* operation;
  const char* label;
  float x;
  // Read from a default ButtonDef, so an entry that gives no colour looks like a plain button.
  glm::vec4 colour = ButtonDef{}.colour;
};

// The step between x values must be larger than size.x or neighbours overlap. In the clear menu,
// 220 wide buttons at -250, 0 and 250 leave gaps of 30.
void make_result_buttons(eng::Object& root, eng::Component& script, std::initializer_list<ResultButton> buttons,
                         float y, glm::vec2 size) {
  for (const ResultButton& b : buttons) {
    make_button(root, {.name = b.operation,
                       .label = b.label,
                       .position = {b.x, y},
                       .size = size,
                       .target = &script,
                       .on_click = b.operation,
                       .argument = {},
                       .colour = b.colour});
  }
}

}  // namespace

eng::Object& build_level_clear_menu(eng::World& world, const MenuTemplateInfo& info, const ContentData&) {
  eng::Object& root = make_result_card(world, info, "LevelClearMenu", "MISSION COMPLETE", 170.0f, kCleared);
  make_text(root, {.name = "BonusLabel",
                   .text = "Mission Bonus",
                   .anchor = {0.5f, 0.5f},
                   .position = {0.0f, 70.0f},
                   .size = {500.0f, 50.0f},
                   .font_size = 30});
  // Shows the bonus paid; the script writes it when the panel starts.
  eng::Text& bonus = make_text(root, {.name = "bonusCashText",
                                      .text = "0",
                                      .anchor = {0.5f, 0.5f},
                                      .position = {0.0f, 10.0f},
                                      .size = {500.0f, 60.0f},
                                      .font_size = 44,
                                      .colour = {1.0f, 0.85f, 0.3f, 1.0f}});
  auto& script = root.add_component<game::LevelClearMenuScript>();
  // The script writes the bonus through this pointer, so it has to be set before the panel starts.
  script.bonusCashText = &bonus;
  make_result_buttons(root, script,
                      {{"Restart", "RESTART", -250.0f}, {"Menu", "MENU", 0.0f}, {"Next", "NEXT", 250.0f, kNextColour}},
                      -150.0f, {220.0f, 70.0f});
  return root;
}

eng::Object& build_level_fail_menu(eng::World& world, const MenuTemplateInfo& info, const ContentData&) {
  eng::Object& root = make_result_card(world, info, "LevelFailMenu", "MISSION FAILED", 150.0f, kFailed);
  make_text(root, {.name = "Hint",
                   .text = "Regroup and try again, commander.",
                   .anchor = {0.5f, 0.5f},
                   .position = {0.0f, 50.0f},
                   .size = {640.0f, 50.0f},
                   .font_size = 28});
  auto& script = root.add_component<game::LevelFailMenuScript>();
  // The row is centred without a middle button: 240 wide buttons at -150 and 150 leave a gap of
  // 60. Unlike the clear menu's script, this one is given no label to write to.
  make_result_buttons(root, script, {{"Restart", "RESTART", -150.0f}, {"Menu", "MENU", 150.0f}}, -130.0f,
                      {240.0f, 70.0f});
  return root;
}

}  // namespace content

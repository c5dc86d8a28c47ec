#include "content/menus/panels.h"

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
constexpr int kSortOrder = 200;  // over the HUD and the loading cover

void make_frame(eng::Object& root) {
  make_image(root, {.name = "Frame", .anchor = {0.5f, 0.5f}, .size = {760.0f, 460.0f}, .colour = kFrame});
}

}  // namespace

eng::Object& build_level_clear_menu(eng::World& world, const MenuTemplateInfo& info, const ContentData&) {
  eng::Object& root = make_panel(
      world, {.name = "LevelClearMenu", .tag = std::string(info.tag), .sort_order = kSortOrder, .backdrop = kBackdrop});
  make_frame(root);
  make_text(root, {.name = "Title",
                   .text = "MISSION COMPLETE",
                   .anchor = {0.5f, 0.5f},
                   .position = {0.0f, 170.0f},
                   .size = {700.0f, 70.0f},
                   .font_size = 48,
                   .colour = kCleared});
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
  script.bonusCashText = &bonus;
  const glm::vec2 size{220.0f, 70.0f};
  make_button(root, {.name = "Restart",
                     .label = "RESTART",
                     .position = {-250.0f, -150.0f},
                     .size = size,
                     .target = &script,
                     .on_click = "Restart",
                     .argument = {}});
  make_button(root, {.name = "Menu",
                     .label = "MENU",
                     .position = {0.0f, -150.0f},
                     .size = size,
                     .target = &script,
                     .on_click = "Menu",
                     .argument = {}});
  make_button(root, {.name = "Next",
                     .label = "NEXT",
                     .position = {250.0f, -150.0f},
                     .size = size,
                     .target = &script,
                     .on_click = "Next",
                     .argument = {},
                     .colour = {0.2f, 0.45f, 0.25f, 0.95f}});
  return root;
}

eng::Object& build_level_fail_menu(eng::World& world, const MenuTemplateInfo& info, const ContentData&) {
  eng::Object& root = make_panel(
      world, {.name = "LevelFailMenu", .tag = std::string(info.tag), .sort_order = kSortOrder, .backdrop = kBackdrop});
  make_frame(root);
  make_text(root, {.name = "Title",
                   .text = "MISSION FAILED",
                   .anchor = {0.5f, 0.5f},
                   .position = {0.0f, 150.0f},
                   .size = {700.0f, 70.0f},
                   .font_size = 48,
                   .colour = kFailed});
  make_text(root, {.name = "Hint",
                   .text = "Regroup and try again, commander.",
                   .anchor = {0.5f, 0.5f},
                   .position = {0.0f, 50.0f},
                   .size = {640.0f, 50.0f},
                   .font_size = 28});
  auto& script = root.add_component<game::LevelFailMenuScript>();
  const glm::vec2 size{240.0f, 70.0f};
  make_button(root, {.name = "Restart",
                     .label = "RESTART",
                     .position = {-150.0f, -130.0f},
                     .size = size,
                     .target = &script,
                     .on_click = "Restart",
                     .argument = {}});
  make_button(root, {.name = "Menu",
                     .label = "MENU",
                     .position = {150.0f, -130.0f},
                     .size = size,
                     .target = &script,
                     .on_click = "Menu",
                     .argument = {}});
  return root;
}

}  // namespace content

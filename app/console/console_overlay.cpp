/*
 * Keeps the state of the in-game console and mirrors it into a panel of text objects. The input
 * line and the history live in plain members; each edit changes them and then calls refresh, which
 * copies them to whatever text objects still exist. The panel is created the first time the
 * console opens, and is only switched on and off after that.
 */
#include "console/console_overlay.h"

#include "content/ui/builders.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"

namespace app {

void ConsoleOverlay::toggle() {
  open_ = !open_;
  // The handle is tested rather than a flag, so a panel that has been destroyed is built again at
  // the next opening.
  if (open_ && !panel_) build();
  if (eng::Object* panel = panel_.get()) panel->set_active(open_);
  refresh();
}

void ConsoleOverlay::type(const std::string& text) {
  input_ += text;
  refresh();
}

void ConsoleOverlay::erase(int count) {
  for (int i = 0; i < count && !input_.empty(); ++i) {
    // Whole UTF-8 characters: drop continuation bytes with their lead byte.
    while (!input_.empty() && (static_cast<unsigned char>(input_.back()) & 0xC0) == 0x80) input_.pop_back();
    if (!input_.empty()) input_.pop_back();
  }
  refresh();
}

std::string ConsoleOverlay::take_line() {
  std::string line;
  line.swap(input_);
  refresh();
  return line;
}

void ConsoleOverlay::show(const std::string& command, const std::vector<std::string>& answer) {
  history_.push_back("> " + command);
  for (const auto& line : answer) history_.push_back(line);
  while (history_.size() > kShownLines) history_.pop_front();
  refresh();
}

void ConsoleOverlay::build() {
  eng::Object& root = world_.build([&](eng::World& world) -> eng::Object& {
    eng::Object& panel =
        content::make_panel(world, {.name = "DeveloperConsole", .tag = "DeveloperConsole", .sort_order = 3000});
    panel.keep_across_loads();
    content::make_image(panel, {.name = "ConsoleBackdrop",
                                .anchor = {0.5f, 1.0f},
                                .position = {0.0f, -170.0f},
                                .size = {1280.0f, 340.0f},
                                .colour = {0.0f, 0.0f, 0.0f, 0.82f}});
    // Handles from an earlier panel must go first, or refresh would fill those dead rows instead
    // of the new ones.
    lines_.clear();
    for (std::size_t i = 0; i < kShownLines; ++i) {
      // Rows are 28 units apart, from -20 for the first to -272 for the tenth, which leaves room
      // for the input line at -316.
      lines_.emplace_back(&content::make_text(panel, {.name = "ConsoleLine" + std::to_string(i),
                                                      .anchor = {0.5f, 1.0f},
                                                      .position = {0.0f, -20.0f - 28.0f * static_cast<float>(i)},
                                                      .size = {1240.0f, 28.0f},
                                                      .font_size = 18,
                                                      .colour = {0.8f, 0.9f, 0.8f, 1.0f},
                                                      .alignment = eng::TextAnchor::middle_left}));
    }
    input_line_ = &content::make_text(panel, {.name = "ConsoleInput",
                                              .anchor = {0.5f, 1.0f},
                                              .position = {0.0f, -316.0f},
                                              .size = {1240.0f, 30.0f},
                                              .font_size = 20,
                                              .alignment = eng::TextAnchor::middle_left});
    return panel;
  });
  panel_ = &root;
}

void ConsoleOverlay::refresh() {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    // Rows beyond the history are blanked. Before the panel is built lines_ is empty and
    // input_line_ is null, so refresh does nothing and the members keep the text.
    if (eng::Text* text = lines_[i].get()) text->text = i < history_.size() ? history_[i] : std::string();
  }
  if (eng::Text* text = input_line_.get()) text->text = "> " + input_ + "_";
}

}  // namespace app

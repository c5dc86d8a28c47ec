#pragma once
// The developer console inside the window: the console key opens a strip over the game with the
// last answers and an input line; Return runs the line through the same console as --console.

#include <deque>
#include <string>
#include <vector>

#include "engine/core/handle.h"

namespace eng {
class Object;
class Text;
class World;
}  // namespace eng

namespace app {

class ConsoleOverlay {
 public:
  explicit ConsoleOverlay(eng::World& world) : world_(world) {}

  void toggle();
  bool is_open() const { return open_; }

  // Edits the input line.
  void type(const std::string& text);
  void erase(int count);
  // The line typed so far, cleared; empty when nothing was typed.
  std::string take_line();
  // Adds answers under the input line (the newest last).
  void show(const std::string& command, const std::vector<std::string>& answer);

 private:
  static constexpr std::size_t kShownLines = 10;
  void build();
  void refresh();

  eng::World& world_;
  bool open_ = false;
  std::string input_;
  std::deque<std::string> history_;
  eng::Handle<eng::Object> panel_;
  std::vector<eng::Handle<eng::Text>> lines_;
  eng::Handle<eng::Text> input_line_;
};

}  // namespace app

#pragma once
// The include rules between the layers and the libraries they wrap, checked over source text.
// docs/layers.md explains each rule; the build runs the check before compiling any layer, and
// ctest runs it again, so a broken rule is reported by its name.
//
// Paths are relative to the repository root with '/' separators ("src/game/core/panels.cpp").

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace layer_check {

// One #include directive of a file.
struct Include {
  int line = 0;         // 1-based
  std::string target;   // the text between the quotes or brackets
  bool angled = false;  // <...> rather than "..."
};

// The #include directives of a source text, outside comments.
std::vector<Include> scan_includes(std::string_view text);

struct Rule {
  std::string_view name;  // short and stable, printed with every break
  std::string_view text;  // what the rule allows
};

// Every rule, in the order docs/layers.md lists them.
const std::vector<Rule>& rules();

struct Violation {
  std::string file;
  int line = 0;
  std::string include;  // as written: <SDL.h> or "game/core/panels.h"
  std::string rule;     // the broken rule's name
  std::string detail;   // why this include breaks it
};

// Answers whether a path relative to the repository root names an existing file.
using FileExists = std::function<bool(const std::string& path)>;

// The includes of one file that break a rule. `file` decides which rules apply; `exists`
// resolves quoted includes relative to the including file's folder.
std::vector<Violation> check_file(const std::string& file, std::string_view text, const FileExists& exists);

// "src/game/x.cpp:3: <SDL.h> breaks rule \"sdl-in-app-and-backends\": ..."
std::string describe(const Violation& violation);

}  // namespace layer_check

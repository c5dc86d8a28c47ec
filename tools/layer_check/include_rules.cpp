/*
 * Checks the #include lines of one source file against the repository's layering and library
 * rules. scan_includes pulls the includes out of the text, and check_file takes each in turn,
 * resolves it to a project path or treats it as a library header, and records a Violation for each
 * rule it breaks. Which rules apply depends on the including file's own path, so paths must be
 * relative to the repository root with forward slashes. describe turns a Violation into a message,
 * finding the rule's text by its name in the same table that rules() hands out.
 */
#include "layer_check/include_rules.h"

#include <algorithm>
#include <array>
#include <optional>

namespace layer_check {

namespace {

// These names are the key between a Violation and its entry in rules(): check_file stores one and
// describe compares against it, so both sides must use the same constant.
constexpr std::string_view kLayerRule = "layers-point-down";
constexpr std::string_view kStandInRule = "game-sees-platform-interfaces";
constexpr std::string_view kSdlRule = "sdl-in-app-and-engine-backends";
constexpr std::string_view kBulletRule = "bullet-in-kit-sources";
constexpr std::string_view kRecastRule = "recast-in-kit-sources";
constexpr std::string_view kSqliteRule = "sqlite-in-engine-store";
constexpr std::string_view kGlRule = "gl-in-renderer-backend";

// The layers from the bottom up; a layer may include those listed for it.
struct Layer {
  std::string_view name;
  // Holds the full list, not just the next layer down, because nothing is looked up transitively.
  // A layer has to list itself too, or its files could not include each other.
  std::vector<std::string_view> may_include;
};

const std::array<Layer, 5>& layers() {
  // Static, so the pointers that find_layer returns into it stay valid for the rest of the run.
  // Kit and platform sit side by side: neither lists the other.
  static const std::array<Layer, 5> table{{
      {"engine", {"engine"}},
      {"kit", {"engine", "kit"}},
      {"platform", {"engine", "platform"}},
      {"game", {"engine", "kit", "platform", "game"}},
      {"content", {"engine", "kit", "platform", "game", "content"}},
  }};
  return table;
}

const Layer* find_layer(std::string_view name) {
  for (const Layer& layer : layers()) {
    if (layer.name == name) return &layer;
  }
  return nullptr;
}

// substr clamps to the text's length, so a text shorter than the prefix simply compares unequal.
bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
bool ends_with(std::string_view text, std::string_view suffix) {
  // The size test must come first: without it the subtraction would wrap around and substr would
  // throw.
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Without a slash, find gives npos and the whole path comes back.
std::string_view first_component(std::string_view path) { return path.substr(0, path.find('/')); }

std::string_view file_name(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view folder_of(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
}

// Joins folder and a relative path, folding "." and ".."; nullopt when it climbs above the root.
std::optional<std::string> join(std::string_view folder, std::string_view relative) {
  std::vector<std::string_view> parts;
  // Both calls work on the same parts, so a ".." in the relative path removes folders that came
  // from the first: "src/kit/bot" with "../nav/a.h" gives "src/kit/nav/a.h".
  auto push = [&](std::string_view path) -> bool {
    while (!path.empty()) {
      const auto slash = path.find('/');
      const std::string_view part = path.substr(0, slash);
      // Advance before the tests below, since their continue would otherwise loop on the same part
      // forever.
      path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
      if (part.empty() || part == ".") continue;
      if (part == "..") {
        if (parts.empty()) return false;
        parts.pop_back();
      } else {
        parts.push_back(part);
      }
    }
    return true;
  };
  if (!push(folder) || !push(relative)) return std::nullopt;
  std::string out;
  for (std::string_view part : parts) {
    if (!out.empty()) out += '/';
    out += part;
  }
  return out;
}

// The layer a repository path belongs to ("src/kit/bot/x.h" -> "kit"), empty outside src/.
std::string_view layer_of_path(std::string_view path) {
  if (!starts_with(path, "src/")) return {};
  const std::string_view layer = first_component(path.substr(4));
  // A file directly in src/ or in an unlisted folder gets no layer: "src/main.cpp" yields
  // "main.cpp", which is not in the table.
  return find_layer(layer) ? layer : std::string_view{};
}

// The layer rules of a file: its own layer, or the engine's for the engine's tests (they link
// the engine alone). Null for files above the layers (app/, bench/, the other tests).
const Layer* rules_layer_of(std::string_view file) {
  if (const std::string_view layer = layer_of_path(file); !layer.empty()) return find_layer(layer);
  if (starts_with(file, "tests/engine/")) return find_layer("engine");
  return nullptr;
}

bool is_sdl(std::string_view target) {
  return target == "SDL.h" || starts_with(target, "SDL_") || starts_with(target, "SDL2/");
}

bool is_gl(std::string_view target) {
  // The SDL_opengl headers also match is_sdl, so a single include of one can break both the GL and
  // the SDL rule.
  return starts_with(target, "epoxy/") || starts_with(target, "GL/") || starts_with(target, "GLES") ||
         starts_with(target, "EGL/") || starts_with(target, "SDL_opengl") || starts_with(target, "SDL2/SDL_opengl");
}

bool is_bullet(std::string_view target) {
  // The bare "bt" prefix is short, so it counts only for a .h name without a folder; headers named
  // through a folder are matched by the list below.
  if (starts_with(target, "bt") && ends_with(target, ".h") && target.find('/') == std::string_view::npos) return true;
  for (std::string_view folder : {"BulletCollision/", "BulletDynamics/", "BulletSoftBody/", "LinearMath/", "bullet/"}) {
    if (starts_with(target, folder)) return true;
  }
  return false;
}

bool is_recast(std::string_view target) {
  if (starts_with(target, "recastnavigation/")) return true;
  const bool recast_name = starts_with(target, "Recast") || starts_with(target, "Detour");
  return recast_name && ends_with(target, ".h") && target.find('/') == std::string_view::npos;
}

bool is_sqlite(std::string_view target) { return target == "sqlite3.h" || target == "sqlite3ext.h"; }

// Headers of src/platform that belong to the desktop or to tests rather than to the interfaces.
bool is_platform_stand_in(std::string_view path) {
  // Looks at the file name alone, so the caller must first make sure that the path lies in the
  // platform layer.
  const std::string_view name = file_name(path);
  return starts_with(name, "desktop_") || starts_with(name, "fake_") || starts_with(name, "stored_");
}

bool sdl_allowed(std::string_view file) {
  if (starts_with(file, "app/")) return true;
  // The backends and their own tests (which look at SDL's state behind the backend).
  const bool backend_folder = starts_with(file, "src/engine/") || starts_with(file, "tests/engine/");
  // All three conditions must hold: an sdl_ header in the engine is refused, and so is a .cpp
  // there without the prefix.
  return backend_folder && starts_with(file_name(file), "sdl_") && ends_with(file, ".cpp");
}

// The renderer backend: the GL renderer of the window, or the engine's GL folder.
bool gl_allowed(std::string_view file) {
  return starts_with(file, "app/window/gl_") || starts_with(file, "src/engine/render/gl/") ||
         starts_with(file, "tests/engine/render/gl/");
}

// Bullet, Recast and Detour: the kit wraps them in its sources.
bool bullet_allowed(std::string_view file) { return starts_with(file, "src/kit/") && ends_with(file, ".cpp"); }

// Tests may open a save file from outside to forge or damage it.
bool sqlite_allowed(std::string_view file) {
  return starts_with(file, "src/engine/store/") || starts_with(file, "tests/");
}

std::string written(const Include& include) {
  return include.angled ? "<" + include.target + ">" : "\"" + include.target + "\"";
}

}  // namespace

std::vector<Include> scan_includes(std::string_view text) {
  std::vector<Include> out;
  bool in_block_comment = false;
  int line_number = 0;
  std::size_t pos = 0;
  // The <= lets a last line without a newline through. When end is the text's size, pos becomes
  // one more than that and the loop stops.
  while (pos <= text.size()) {
    const auto end = std::min(text.find('\n', pos), text.size());
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++line_number;
    // Strip block comments, keeping what lies outside them.
    std::string code;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (in_block_comment) {
        if (line.substr(i, 2) == "*/") {
          in_block_comment = false;
          ++i;
        }
      } else if (line.substr(i, 2) == "/*") {
        in_block_comment = true;
        ++i;
      } else if (line.substr(i, 2) == "//") {
        break;
      } else {
        code += line[i];
      }
    }
    std::string_view rest = code;
    // find_first_not_of gives npos on a blank line, and removing more than the view holds is
    // undefined, hence the min.
    rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
    if (!starts_with(rest, "#")) continue;
    rest.remove_prefix(1);
    rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
    if (!starts_with(rest, "include")) continue;
    rest.remove_prefix(7);
    rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
    // Drops what names no literal header, such as an include through a macro, or "include_next",
    // whose rest begins with "_".
    if (rest.empty() || (rest.front() != '"' && rest.front() != '<')) continue;
    const char close = rest.front() == '"' ? '"' : '>';
    const auto stop = rest.find(close, 1);
    if (stop == std::string_view::npos) continue;
    // The target is copied into a string because rest points into code, which dies at the end of
    // this pass.
    out.push_back({line_number, std::string(rest.substr(1, stop - 1)), close == '>'});
  }
  return out;
}

const std::vector<Rule>& rules() {
  static const std::vector<Rule> table{
      {kLayerRule,
       "a layer includes only itself and the layers below it: engine; kit and platform on the engine; "
       "game on kit and platform; content on game; app on everything"},
      {kStandInRule,
       "the game includes the platform's interfaces only, never a desktop stand-in or test fake "
       "(src/platform/**/desktop_*, fake_*, stored_*)"},
      {kSdlRule,
       "SDL is included only in app/ and in the engine's SDL backends (src/engine/**/sdl_*.cpp, tested by "
       "tests/engine/**/sdl_*.cpp)"},
      {kBulletRule, "Bullet is included only in the kit's .cpp files (src/kit/**/*.cpp), never in a header"},
      {kRecastRule,
       "Recast and Detour are included only in the kit's .cpp files (src/kit/**/*.cpp), never in a header"},
      {kSqliteRule, "SQLite is included only in the engine's store (src/engine/store/) and in tests"},
      {kGlRule, "OpenGL is included only in the renderer backend (app/window/gl_*, src/engine/render/gl/)"},
  };
  return table;
}

std::vector<Violation> check_file(const std::string& file, std::string_view text, const FileExists& exists) {
  std::vector<Violation> out;
  const Layer* own = rules_layer_of(file);
  const bool game_file = layer_of_path(file) == "game";
  for (const Include& include : scan_includes(text)) {
    auto report = [&](std::string_view rule, std::string detail) {
      out.push_back({file, include.line, written(include), std::string(rule), std::move(detail)});
    };

    // A project header: found beside the including file (also through "../"), or named from
    // the include root by its layer folder.
    std::optional<std::string> project;
    if (!include.angled) {
      // A file beside the including one wins over a layer folder of the same name. exists is not
      // asked when join climbed above the root.
      if (auto local = join(folder_of(file), include.target); local && exists(*local)) project = *local;
    }
    // Applies to angled includes as well and does not ask exists: "kit/bot/x.h" becomes
    // "src/kit/bot/x.h" even if there is no such file.
    if (!project && find_layer(first_component(include.target))) project = "src/" + include.target;

    if (project) {
      const std::string_view target_layer = layer_of_path(*project);
      // Files without layer rules, and targets outside the layers, pass. For a file in src/kit
      // that includes "game/x.h", own lists engine and kit, game is not found, and the include is
      // reported.
      if (own && !target_layer.empty() &&
          std::find(own->may_include.begin(), own->may_include.end(), target_layer) == own->may_include.end()) {
        report(kLayerRule, std::string(own->name) + " may not include the " + std::string(target_layer) + " layer");
      }
      if (game_file && target_layer == "platform" && is_platform_stand_in(*project)) {
        report(kStandInRule, "it is a desktop stand-in or test fake; include the platform interface instead");
      }
      // A header resolved to the project is never tested as a library, even if its name looks like
      // one, such as a local "btree.h".
      continue;
    }

    const std::string_view target = include.target;
    // Separate ifs rather than an else chain, so that one include can be reported under several
    // rules.
    if (is_gl(target) && !gl_allowed(file)) report(kGlRule, "GL calls belong in the renderer backend");
    if (is_sdl(target) && !sdl_allowed(file)) {
      report(kSdlRule, "wrap what is needed in an engine backend (sdl_*.cpp) behind an SDL-free header");
    }
    if (is_bullet(target) && !bullet_allowed(file)) {
      report(kBulletRule, "keep Bullet types inside the kit's .cpp files; headers use glm and kit types");
    }
    // Shares Bullet's permission, as both libraries are confined to the same kit sources.
    if (is_recast(target) && !bullet_allowed(file)) {
      report(kRecastRule, "keep Recast and Detour types inside the kit's .cpp files; headers use glm and kit types");
    }
    if (is_sqlite(target) && !sqlite_allowed(file)) report(kSqliteRule, "go through eng::Store instead");
  }
  return out;
}

std::string describe(const Violation& violation) {
  std::string text = violation.file + ":" + std::to_string(violation.line) + ": " + violation.include +
                     " breaks rule \"" + violation.rule + "\"";
  for (const Rule& rule : rules()) {
    // A name that is not in the table adds nothing, and the message then goes straight on to the
    // detail.
    if (rule.name == violation.rule) text += ": " + std::string(rule.text);
  }
  if (!violation.detail.empty()) text += " (" + violation.detail + ")";
  return text;
}

}  // namespace layer_check

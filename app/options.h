#pragma once
// The command line of the korvalent executable.

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
  bool headless = false;
  bool console = false;               // commands from standard input
  std::optional<std::string> script;  // commands from a file
  bool demo = false;                  // the built-in demo script
  std::string save_dir;               // empty: the platform's per-user data folder
  std::string assets_dir;             // empty: the build's assets folder
  std::optional<std::uint32_t> seed;
  double fixed_dt = 1.0 / 60.0;  // frame time of headless runs, seconds
  int screen_width = 1280;       // screen of headless runs, pixels
  int screen_height = 720;
  bool fullscreen = false;  // the window starts full screen
  // The window's frames are drawn and swapped on the main thread instead of a render thread.
  bool no_render_thread = false;
};

// Reads "WIDTHxHEIGHT" (each 1 to 16384); false for anything else.
bool parse_screen_size(const std::string& text, int& width, int& height);

// The per-user data folder: $XDG_DATA_HOME/korvalent, else ~/.local/share/korvalent.
std::string default_save_dir();

}  // namespace app

// korvalent: the game. Opens a window, or runs headless with --headless; a developer console
// reads commands from standard input (--console) or a file (--script FILE).

#include <CLI/CLI.hpp>

#include "game_host.h"

// Turns the command line into an Options value and hands it to a GameHost, whose run() result
// becomes the process exit code. Options are bound by reference, so parsing fills the struct
// directly and a flag left out keeps its default. A help request or a bad argument returns from
// the parse macro before any host is built.
int main(int argc, char** argv) {
  app::Options options;
  CLI::App cli{"Korvalent: a first-person shooter. Clear twenty missions, survive endless waves."};
  cli.add_flag("--headless", options.headless, "Run without a window, at a fixed frame time");
  cli.add_flag("--console", options.console, "Read developer console commands from standard input");
  cli.add_option("--script", options.script, "Run developer console commands from FILE")->check(CLI::ExistingFile);
  cli.add_flag("--demo", options.demo, "Run the built-in demo script");
  cli.add_option("--save-dir", options.save_dir,
                 "Folder of the saved progress (default: " + app::default_save_dir() + ")");
  cli.add_option("--assets", options.assets_dir, "Folder of the game's data files");
  cli.add_option("--seed", options.seed, "Seed of the game's randomness");
  cli.add_option("--fixed-dt", options.fixed_dt, "Frame time of headless runs, in seconds")
      ->check(CLI::Range(1e-4, 1.0));
  std::string screen;
  // The check parses into throwaway integers just to accept or reject the text; to CLI11 an empty
  // result means valid.
  cli.add_option("--screen", screen, "Screen size of headless runs, WIDTHxHEIGHT in pixels (default 1280x720)")
      ->check([](const std::string& text) {
        int w = 0;
        int h = 0;
        return app::parse_screen_size(text, w, h) ? std::string() : "expected WIDTHxHEIGHT, such as 2340x1080";
      });
  cli.add_flag("--fullscreen", options.fullscreen, "Start the window full screen");
  cli.add_flag("--no-render-thread", options.no_render_thread,
               "Draw and swap the window's frames on the main thread instead of a render thread");
  CLI11_PARSE(cli, argc, argv);
  // Without --screen the text stays empty and 1280x720 stands; "2340x1080" sets width 2340 and
  // height 1080.
  if (!screen.empty()) app::parse_screen_size(screen, options.screen_width, options.screen_height);
  return app::GameHost(std::move(options)).run();
}

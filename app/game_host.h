#pragma once
// Sets the game up (log, save, audio, content) and runs it headless or in a window.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "options.h"

namespace eng {
class InputRouter;
class Log;
class Settings;
class World;
}  // namespace eng

namespace app {

class GameHost {
 public:
  explicit GameHost(Options options);
  ~GameHost();

  // Runs the game to its end; returns the process exit code.
  int run();

 private:
  int run_headless();
  int run_window();
  // Builds the world and loads the start scene; false (after printing why) when the game's data
  // is bad and it must not start half-configured.
  bool set_up(bool with_sound_device);
  int run_commands_headless();
  std::filesystem::path assets_dir() const;

  Options options_;
  std::shared_ptr<eng::Log> log_;
  std::unique_ptr<eng::World> world_;
  std::shared_ptr<eng::InputRouter> router_;
  std::shared_ptr<eng::Settings> settings_;
  std::uint64_t applied_settings_ = 0;
};

}  // namespace app

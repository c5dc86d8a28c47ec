#pragma once
// Sets the game up (log, save, audio, content) and runs it headless or in a window.

#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <thread>

#include "options.h"
#include "startup_trace.h"

namespace content {
struct ContentData;
}

namespace eng {
class DeferredOutputAudioBackend;
class InputRouter;
class Log;
class Settings;
class SqliteStore;
class World;
}  // namespace eng

namespace app {

struct OffscreenGl;
class SdlWindow;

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
  // What the window's first frame does not wait for: the sound device, game controllers.
  void open_after_first_frame(SdlWindow& window);
  // Begins making the headless frames' GL on a thread of its own.
  void start_offscreen_gl();
  std::filesystem::path assets_dir() const;
  std::filesystem::path save_dir() const;
  // The log file beside the saved progress, from the start.
  void start_log_file();

  StartupTrace startup_;  // first, so that it begins with main
  Options options_;
  std::shared_ptr<eng::Log> log_;
  std::unique_ptr<eng::World> world_;
  std::shared_ptr<eng::InputRouter> router_;
  std::shared_ptr<eng::Settings> settings_;
  // The saved progress, being opened since run() began.
  std::future<std::unique_ptr<eng::SqliteStore>> save_opening_;
  // The game's data, being read since run() began.
  std::future<std::shared_ptr<const content::ContentData>> data_loading_;
  // Headless: the off-screen GL and the renderer, being made since run() began.
  std::future<std::shared_ptr<OffscreenGl>> offscreen_starting_;
  std::thread offscreen_thread_;
  // The window: the GL driver being loaded beside the window's opening.
  std::future<void> driver_loading_;
  std::uint64_t applied_settings_ = 0;
  // The window's sound, silent until the device opens after the first frame.
  eng::DeferredOutputAudioBackend* deferred_audio_ = nullptr;
};

}  // namespace app

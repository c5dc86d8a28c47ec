#pragma once
// The window's part of the player's settings: full screen or a window of a chosen size, and the
// most frames a second it draws.

#include <chrono>

namespace eng {
class Settings;
}

namespace app {

struct WindowSettings {
  bool fullscreen = false;
  int width = 1280;  // in windowed mode
  int height = 720;
  // The shortest a frame may be; zero draws as fast as the display lets it.
  std::chrono::microseconds frame_budget{16'667};
};

WindowSettings window_settings(const eng::Settings& settings);

}  // namespace app

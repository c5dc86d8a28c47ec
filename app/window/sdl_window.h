#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 context. Turns SDL's events into the engine's
// input and presents each frame.

#include <memory>
#include <string>

namespace eng {
class Input;
class Log;
}  // namespace eng

namespace app {

class SdlWindow {
 public:
  // Opens a window; null (with the reason in why) when there is no display or no GL.
  static std::unique_ptr<SdlWindow> open(const std::string& title, int width, int height, std::string& why);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Reads pending events into input; returns false once the window was asked to close.
  bool pump(eng::Input& input);
  // Clears to the background and shows the frame.
  void present();
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  SdlWindow() = default;
  struct Native;
  std::unique_ptr<Native> native_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace app

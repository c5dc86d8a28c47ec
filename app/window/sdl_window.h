#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 context. Turns SDL's events into the engine's
// input (keys, mouse, touches) and into pointer events for the UI, and shows each frame.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace eng {
class Input;
class Log;
}  // namespace eng

namespace app {

// A press, movement or release of the left mouse button or of a finger, in drawable pixels with
// the origin at the bottom left (what eng::UiInput takes).
struct PointerEvent {
  enum class Kind { down, move, up, cancel };
  Kind kind = Kind::down;
  int pointer = 0;  // 0 the mouse, 1 and up fingers
  glm::vec2 position{0.0f};
};

class SdlWindow {
 public:
  // Opens a window; null (with the reason in why) when there is no display or no GL.
  static std::unique_ptr<SdlWindow> open(const std::string& title, int width, int height, std::string& why);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Reads pending events into input, and pointer events into pointers when given; returns false
  // once the window was asked to close.
  bool pump(eng::Input& input, std::vector<PointerEvent>* pointers = nullptr);
  // Shows the frame drawn since the last call.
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

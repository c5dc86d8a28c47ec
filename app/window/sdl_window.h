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

// Text typed into the window while text entry is on (the developer console's input line).
struct TextEntry {
  std::string typed;       // UTF-8, in the order typed
  int erased = 0;          // backspace presses
  bool submitted = false;  // Return pressed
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
  bool pump(eng::Input& input, std::vector<PointerEvent>* pointers = nullptr, TextEntry* text = nullptr);
  // While text entry is on, typing goes to the TextEntry instead of the game's keys (the
  // console key still reaches the game, to close the console).
  void set_text_entry(bool on);
  bool text_entry() const { return text_entry_; }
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
  bool text_entry_ = false;
};

}  // namespace app

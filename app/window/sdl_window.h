#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 context. Turns SDL's events (keys, mouse, touches,
// game controllers, focus, size) into the engine's input events, captures the mouse in a fight,
// passes rumble to the game controller, and shows each frame.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace eng {
class Input;
class InputRouter;
class Log;
}  // namespace eng

namespace app {

// Text typed into the window while text entry is on (the developer console's input line).
struct TextEntry {
  std::string typed;         // UTF-8, in the order typed
  int erased = 0;            // backspace presses
  bool submitted = false;    // Return pressed
  bool console_key = false;  // the console key went down (it opens and closes the console)
};

class SdlWindow {
 public:
  // Opens a window; null (with the reason in why) when there is no display or no GL.
  static std::unique_ptr<SdlWindow> open(const std::string& title, int width, int height, std::string& why);
  // Starts listening for game controllers (pads already plugged in arrive as events); the window
  // does it after its first frame, which does not need them.
  void open_game_controllers();
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Turns pending events into input events on the router (text typed while text entry is on
  // into text); returns false once the window was asked to close.
  bool pump(eng::InputRouter& router, TextEntry* text = nullptr);
  // Captures the mouse (relative motion, cursor hidden) while the game wants it and the window
  // has focus; passes a requested shake to the game controller.
  void apply_requests(eng::Input& input);
  void set_fullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  // Sets the window's size (in windowed mode).
  void set_size(int width, int height);
  // While text entry is on, typing goes to the TextEntry instead of the game's keys (the
  // console key still reaches the game, to close the console).
  void set_text_entry(bool on);
  bool text_entry() const { return text_entry_; }
  // Shows the frame drawn since the last call, on the thread the GL context is current on.
  void present();
  // Makes the window's GL context current on the calling thread (false when it cannot be), or
  // current on no thread, so that another thread can take it.
  bool make_current();
  void release_current();
  // Sleeps until an event is waiting or timeout_ms have passed (the event stays for pump).
  void wait_for_event(int timeout_ms);
  // The window was uncovered, shown or restored since the last call: what it shows must be drawn
  // again even if it did not change.
  bool take_redraw();
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  SdlWindow() = default;
  struct Native;
  std::unique_ptr<Native> native_;
  int width_ = 0;
  int height_ = 0;
  bool text_entry_ = false;
  bool fullscreen_ = false;
  bool redraw_ = true;
};

}  // namespace app

/*
 * Opens an SDL window with an OpenGL 3.3 core context and translates SDL's events into the
 * engine's. Opening goes from video to window to context, and each failure undoes the steps before
 * it. While the window runs, pump() drains SDL's queue into the router, or into a TextEntry during
 * text entry, and apply_requests() carries the engine's wishes for pointer lock and rumble back to
 * SDL. Positions are handed on in drawable pixels with y upwards, worked out from width_ and
 * height_, which are set on opening and refreshed by size events.
 */
#include "window/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_router.h"

namespace app {

// pads owns the open controllers, keyed by joystick instance id. active_pad only points at one of
// them and is null when none is open, so it must change before the pad it names is closed.
struct SdlWindow::Native {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::map<SDL_FingerID, int> finger_ids;  // SDL's finger ids to small numbers from 1
  std::map<SDL_JoystickID, SDL_GameController*> pads;
  SDL_GameController* active_pad = nullptr;
};

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, int width, int height, std::string& why) {
#if defined(__linux__) && !defined(__ANDROID__)
  // Without a desktop session SDL may still offer an off-screen driver; a window nobody can see
  // is no window.
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // An empty variable counts as unset, and either one being set is enough.
  if ((!x11 || !*x11) && (!wayland || !*wayland)) {
    why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return nullptr;
  }
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    why = SDL_GetError();
    return nullptr;
  }
  // The driver is known only once video is initialised, so turning it down has to undo that.
  if (const char* driver = SDL_GetCurrentVideoDriver();
      driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy")) {
    why = std::string("only the ") + driver + " video driver is available";
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    // The error text is copied before the clean-up, whose SDL calls could replace it.
    why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    why = SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  // This acts on the current context, which SDL_GL_CreateContext has just made this one. A driver
  // may refuse to wait for the vertical retrace; opening goes on regardless.
  SDL_GL_SetSwapInterval(1);
  std::unique_ptr<SdlWindow> result(new SdlWindow());
  result->native_ = std::make_unique<Native>();
  result->native_->window = window;
  result->native_->context = context;
  // The drawable can be larger than the width and height asked for, which are in window
  // coordinates.
  SDL_GL_GetDrawableSize(window, &result->width_, &result->height_);
  return result;
}

// SDL counts initialisations, so the check keeps it to one, matching the single quit in the
// destructor. Pads already plugged in are then announced as added devices, and pump() opens them.
void SdlWindow::open_game_controllers() {
  // Without game controllers the game still plays with keys, mouse and touch.
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SdlWindow::~SdlWindow() {
  if (!native_) return;
  // Pads are closed while their subsystem is still up, and below the context goes before the
  // window it was made for.
  for (auto& [id, pad] : native_->pads) SDL_GameControllerClose(pad);
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_GL_DeleteContext(native_->context);
  SDL_DestroyWindow(native_->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

namespace {

// Drawable pixels per window coordinate (above 1 on high-density screens).
glm::vec2 pixel_scale(SDL_Window* window, int drawable_w, int drawable_h) {
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window, &w, &h);
  // Avoids dividing by zero when the window reports no size. Otherwise a 2560 pixel drawable in a
  // 1280 wide window gives 2.
  if (w <= 0 || h <= 0) return {1.0f, 1.0f};
  return {static_cast<float>(drawable_w) / static_cast<float>(w),
          static_cast<float>(drawable_h) / static_cast<float>(h)};
}

int finger_number(std::map<SDL_FingerID, int>& ids, SDL_FingerID finger) {
  if (auto it = ids.find(finger); it != ids.end()) return it->second;
  // Takes the lowest number not in use: with fingers 1, 2 and 3 down, lifting 2 makes the next new
  // finger 2 again.
  int n = 1;
  while (std::any_of(ids.begin(), ids.end(), [n](const auto& entry) { return entry.second == n; })) ++n;
  ids[finger] = n;
  return n;
}

// SDL's mouse buttons (1 left, 2 middle, 3 right) as the engine counts them from 0.
int mouse_button(Uint8 button) { return static_cast<int>(button) - 1; }

// The back key of a phone and the console key have fixed names whatever the keyboard.
std::string key_name(SDL_Keycode code) {
  if (code == SDLK_AC_BACK) return "acback";
  if (code == SDLK_BACKQUOTE) return "`";
  return eng::normalize_key_name(SDL_GetKeyName(code));
}

}  // namespace

// Besides switching SDL's text events, the flag makes pump() keep key presses from the router and
// apply_requests() release the pointer.
void SdlWindow::set_text_entry(bool on) {
  if (on == text_entry_) return;
  text_entry_ = on;
  if (on) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

// Handles what is queued without waiting, and returns false once a quit event was among it, though
// the rest is still delivered. It only sets or adds to text and never clears it. With a null text,
// key presses reach the router even during text entry.
bool SdlWindow::pump(eng::InputRouter& router, TextEntry* text) {
  bool open = true;
  SDL_Event event;
  Native& n = *native_;
  using T = eng::InputEvent::Type;
  while (SDL_PollEvent(&event)) {
    // Worked out for each event, since a size change earlier in the same queue alters width_ and
    // height_.
    const glm::vec2 scale = pixel_scale(n.window, width_, height_);
    // SDL counts y down from the top. At scale 2 and a height of 1440, the mouse at (100, 50)
    // becomes (200, 1340).
    auto mouse_at = [&](int x, int y) {
      return glm::vec2(static_cast<float>(x) * scale.x, static_cast<float>(height_) - static_cast<float>(y) * scale.y);
    };
    // SDL gives fingers as fractions of the window, so no scale is needed: (0.25, 0.25) in 2560 by
    // 1440 becomes (640, 1080).
    auto finger_at = [&](float x, float y) {
      return glm::vec2(x * static_cast<float>(width_), (1.0f - y) * static_cast<float>(height_));
    };
    switch (event.type) {
      case SDL_QUIT: open = false; break;
      case SDL_KEYDOWN:
        // Tested before text entry so that the console key works while typing too; holding it down
        // counts once.
        if (event.key.keysym.sym == SDLK_BACKQUOTE) {
          if (text && !event.key.repeat) text->console_key = true;
          break;
        }
        // Repeats count here, so holding backspace goes on erasing. The characters themselves
        // arrive as SDL_TEXTINPUT.
        if (text_entry_ && text && event.key.keysym.sym != SDLK_BACKQUOTE) {
          if (event.key.keysym.sym == SDLK_BACKSPACE) ++text->erased;
          if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) text->submitted = true;
          break;
        }
        if (!event.key.repeat) router.push(eng::InputEvent::key_event(key_name(event.key.keysym.sym), true));
        break;
      case SDL_TEXTINPUT:
        if (text_entry_ && text) {
          // The text is UTF-8, where no byte of a longer character equals the backquote, so going
          // byte by byte splits nothing.
          for (const char* c = event.text.text; *c; ++c) {
            if (*c != '`') text->typed += *c;  // the console key itself
          }
        }
        break;
      // Releases are passed on even during text entry, so a key pressed before it began does not
      // stay held.
      case SDL_KEYUP: router.push(eng::InputEvent::key_event(key_name(event.key.keysym.sym), false)); break;
      case SDL_MOUSEMOTION: {
        // Touches also arrive as fingers; the game takes those and not their mouse copies.
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        eng::InputEvent e = eng::InputEvent::of(T::mouse_motion);
        e.position = mouse_at(event.motion.x, event.motion.y);
        // Motion stays in SDL's units, unscaled; only y is turned to point upwards.
        e.motion = {static_cast<float>(event.motion.xrel), -static_cast<float>(event.motion.yrel)};
        router.push(std::move(e));
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID) break;
        eng::InputEvent e = eng::InputEvent::of(T::mouse_button, event.type == SDL_MOUSEBUTTONDOWN);
        e.id = mouse_button(event.button.button);
        e.position = mouse_at(event.button.x, event.button.y);
        router.push(std::move(e));
        break;
      }
      case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID || event.wheel.y == 0) break;
        eng::InputEvent e = eng::InputEvent::of(T::mouse_wheel);
        // A flipped wheel reports the opposite sign; negating it keeps one meaning for positive
        // notches.
        const int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        e.value = static_cast<float>(notches);
        router.push(std::move(e));
        break;
      }
      case SDL_FINGERDOWN: {
        const int id = finger_number(n.finger_ids, event.tfinger.fingerId);
        router.push(eng::InputEvent::finger(T::finger_down, id, finger_at(event.tfinger.x, event.tfinger.y)));
        break;
      }
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        const int id = finger_number(n.finger_ids, event.tfinger.fingerId);
        const bool up = event.type == SDL_FINGERUP;
        // The number was looked up first, so finger_up carries the same id as its finger_down;
        // erasing then frees it.
        if (up) n.finger_ids.erase(event.tfinger.fingerId);
        router.push(eng::InputEvent::finger(up ? T::finger_up : T::finger_move, id,
                                            finger_at(event.tfinger.x, event.tfinger.y)));
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        // The newest pad is the one that plays; an older one stays open until it is pulled out.
        if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
          // An added event carries a device index but a removed one carries the instance id, hence
          // the key.
          n.pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
          n.active_pad = pad;
          router.push(eng::InputEvent::of(T::pad_added));
        }
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = n.pads.find(event.cdevice.which); it != n.pads.end()) {
          if (n.active_pad == it->second) n.active_pad = nullptr;
          SDL_GameControllerClose(it->second);
          n.pads.erase(it);
          // Falls back to the remaining pad with the lowest instance id. The router hears
          // pad_removed only when none is left.
          if (!n.active_pad && !n.pads.empty()) n.active_pad = n.pads.begin()->second;
          if (!n.active_pad) router.push(eng::InputEvent::of(T::pad_removed));
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        if (const char* name =
                SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(event.cbutton.button))) {
          router.push(eng::InputEvent::pad_button(name, event.type == SDL_CONTROLLERBUTTONDOWN));
        }
        break;
      case SDL_CONTROLLERAXISMOTION:
        if (const char* name =
                SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(event.caxis.axis))) {
          // Full deflection one way gives 1.0; the other way -32768 gives slightly less than -1.
          router.push(eng::InputEvent::pad_axis(name, static_cast<float>(event.caxis.value) / 32767.0f));
        }
        break;
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERBACKGROUND: router.push(eng::InputEvent::of(T::focus, false)); break;
      case SDL_APP_DIDENTERFOREGROUND: router.push(eng::InputEvent::of(T::focus, true)); break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED: {
            // The event's own size is in window coordinates, so the pixel size is asked for
            // instead.
            SDL_GL_GetDrawableSize(n.window, &width_, &height_);
            eng::InputEvent e = eng::InputEvent::of(T::resized);
            e.width = width_;
            e.height = height_;
            router.push(std::move(e));
            break;
          }
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_RESTORED: redraw_ = true; break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED: router.push(eng::InputEvent::of(T::focus, false)); break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: router.push(eng::InputEvent::of(T::focus, true)); break;
          default: break;
        }
        break;
      default: break;
    }
  }
  return open;
}

void SdlWindow::apply_requests(eng::Input& input) {
  Native& n = *native_;
  // The pointer is locked only while all four conditions hold, and SDL is called only when the
  // answer changes.
  const bool lock =
      input.pointer_lock_wanted() && input.has_focus() && !input.key(eng::Key::free_cursor) && !text_entry_;
  if (lock != input.pointer_locked()) {
    SDL_SetRelativeMouseMode(lock ? SDL_TRUE : SDL_FALSE);
    input.set_pointer_locked(lock);
  }
  const eng::Input::Rumble rumble = input.take_rumble();
  if (rumble.strength > 0.0f && n.active_pad) {
    // Strength must not exceed 1 to fit 16 bits: 0.5 gives 32767. A length of 0.25 seconds becomes
    // 250 ms.
    const auto motor = static_cast<Uint16>(rumble.strength * 65535.0f);
    SDL_GameControllerRumble(n.active_pad, motor, motor, static_cast<Uint32>(rumble.seconds * 1000.0f));
  }
}

void SdlWindow::set_fullscreen(bool on) {
  if (on == fullscreen_) return;
  // The flag follows only a successful switch, so a failed one can be tried again.
  if (SDL_SetWindowFullscreen(native_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

// Takes window coordinates; width_ and height_ follow when pump() meets the size event.
void SdlWindow::set_size(int width, int height) {
  if (fullscreen_ || width <= 0 || height <= 0) return;
  SDL_SetWindowSize(native_->window, width, height);
}

void SdlWindow::present() { SDL_GL_SwapWindow(native_->window); }

bool SdlWindow::make_current() { return SDL_GL_MakeCurrent(native_->window, native_->context) == 0; }

// A context can be current on one thread at a time, so it must be released here before another
// thread calls make_current().
void SdlWindow::release_current() { SDL_GL_MakeCurrent(native_->window, nullptr); }

// Passing null leaves the event in the queue for pump().
void SdlWindow::wait_for_event(int timeout_ms) { SDL_WaitEventTimeout(nullptr, timeout_ms); }

// Reading clears the flag, so several expose events between two calls ask for one redraw.
bool SdlWindow::take_redraw() { return std::exchange(redraw_, false); }

}  // namespace app

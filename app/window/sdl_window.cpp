#include "window/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "engine/input/input.h"

namespace app {

struct SdlWindow::Native {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::vector<eng::Touch> touches;         // the fingers down, as the game sees them
  std::map<SDL_FingerID, int> finger_ids;  // SDL's finger ids to small numbers from 1
};

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, int width, int height, std::string& why) {
#if defined(__linux__) && !defined(__ANDROID__)
  // Without a desktop session SDL may still offer an off-screen driver; a window nobody can see
  // is no window.
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!x11 || !*x11) && (!wayland || !*wayland)) {
    why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return nullptr;
  }
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    why = SDL_GetError();
    return nullptr;
  }
  if (const char* driver = SDL_GetCurrentVideoDriver();
      driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy")) {
    why = std::string("only the ") + driver + " video driver is available";
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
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
  SDL_GL_SetSwapInterval(1);
  std::unique_ptr<SdlWindow> result(new SdlWindow());
  result->native_ = std::make_unique<Native>();
  result->native_->window = window;
  result->native_->context = context;
  SDL_GL_GetDrawableSize(window, &result->width_, &result->height_);
  return result;
}

SdlWindow::~SdlWindow() {
  if (!native_) return;
  SDL_GL_DeleteContext(native_->context);
  SDL_DestroyWindow(native_->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

namespace {
bool map_key(SDL_Keycode code, eng::Key& key) {
  switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: key = eng::Key::back; return true;
    case SDLK_p: key = eng::Key::pause; return true;
    case SDLK_BACKQUOTE: key = eng::Key::console; return true;
    case SDLK_r: key = eng::Key::reload; return true;
    case SDLK_SPACE: key = eng::Key::jump; return true;
    case SDLK_c: key = eng::Key::crouch; return true;
    case SDLK_g: key = eng::Key::grenade; return true;
    case SDLK_w: key = eng::Key::forward; return true;
    case SDLK_s: key = eng::Key::backward; return true;
    case SDLK_a: key = eng::Key::left; return true;
    case SDLK_d: key = eng::Key::right; return true;
    default: return false;
  }
}
}  // namespace

namespace {

// Drawable pixels per window coordinate (above 1 on high-density screens).
glm::vec2 pixel_scale(SDL_Window* window, int drawable_w, int drawable_h) {
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window, &w, &h);
  if (w <= 0 || h <= 0) return {1.0f, 1.0f};
  return {static_cast<float>(drawable_w) / static_cast<float>(w),
          static_cast<float>(drawable_h) / static_cast<float>(h)};
}

int finger_number(std::map<SDL_FingerID, int>& ids, SDL_FingerID finger) {
  if (auto it = ids.find(finger); it != ids.end()) return it->second;
  int n = 1;
  while (std::any_of(ids.begin(), ids.end(), [n](const auto& entry) { return entry.second == n; })) ++n;
  ids[finger] = n;
  return n;
}

}  // namespace

void SdlWindow::set_text_entry(bool on) {
  if (on == text_entry_) return;
  text_entry_ = on;
  if (on) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

bool SdlWindow::pump(eng::Input& input, std::vector<PointerEvent>* pointers, TextEntry* text) {
  bool open = true;
  SDL_Event event;
  float mouse_dx = 0.0f;
  float mouse_dy = 0.0f;
  Native& n = *native_;
  // Fingers that ended last frame are gone; the rest stand still until they move.
  std::erase_if(n.touches, [](const eng::Touch& t) {
    return t.phase == eng::TouchPhase::ended || t.phase == eng::TouchPhase::canceled;
  });
  for (auto& t : n.touches) {
    t.phase = eng::TouchPhase::stationary;
    t.delta_position = glm::vec2(0.0f);
  }
  auto emit = [pointers](PointerEvent::Kind kind, int pointer, glm::vec2 position) {
    if (pointers) pointers->push_back({kind, pointer, position});
  };
  while (SDL_PollEvent(&event)) {
    eng::Key key{};
    const glm::vec2 scale = pixel_scale(n.window, width_, height_);
    auto mouse_at = [&](int x, int y) {
      return glm::vec2(static_cast<float>(x) * scale.x, static_cast<float>(height_) - static_cast<float>(y) * scale.y);
    };
    auto finger_at = [&](float x, float y) {
      return glm::vec2(x * static_cast<float>(width_), (1.0f - y) * static_cast<float>(height_));
    };
    switch (event.type) {
      case SDL_QUIT: open = false; break;
      case SDL_KEYDOWN:
        if (text_entry_ && text && event.key.keysym.sym != SDLK_BACKQUOTE) {
          if (event.key.keysym.sym == SDLK_BACKSPACE) ++text->erased;
          if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) text->submitted = true;
          break;
        }
        if (!event.key.repeat && map_key(event.key.keysym.sym, key)) input.press_key(key);
        break;
      case SDL_TEXTINPUT:
        if (text_entry_ && text) {
          for (const char* c = event.text.text; *c; ++c) {
            if (*c != '`') text->typed += *c;  // the console key itself
          }
        }
        break;
      case SDL_KEYUP:
        if (map_key(event.key.keysym.sym, key)) input.release_key(key);
        break;
      case SDL_MOUSEMOTION:
        mouse_dx += static_cast<float>(event.motion.xrel);
        mouse_dy -= static_cast<float>(event.motion.yrel);
        input.set_mouse_position(mouse_at(event.motion.x, event.motion.y));
        // Touches also arrive as fingers; the UI takes those and not their mouse copies.
        if (event.motion.which != SDL_TOUCH_MOUSEID && (event.motion.state & SDL_BUTTON_LMASK)) {
          emit(PointerEvent::Kind::move, 0, mouse_at(event.motion.x, event.motion.y));
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        input.set_mouse_button(event.button.button - 1, true);
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
          emit(PointerEvent::Kind::down, 0, mouse_at(event.button.x, event.button.y));
        }
        break;
      case SDL_MOUSEBUTTONUP:
        input.set_mouse_button(event.button.button - 1, false);
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
          emit(PointerEvent::Kind::up, 0, mouse_at(event.button.x, event.button.y));
        }
        break;
      case SDL_FINGERDOWN: {
        const int id = finger_number(n.finger_ids, event.tfinger.fingerId);
        const glm::vec2 at = finger_at(event.tfinger.x, event.tfinger.y);
        std::erase_if(n.touches, [id](const eng::Touch& t) { return t.finger_id == id; });
        n.touches.push_back({id, at, glm::vec2(0.0f), eng::TouchPhase::began});
        emit(PointerEvent::Kind::down, id, at);
        break;
      }
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        const int id = finger_number(n.finger_ids, event.tfinger.fingerId);
        const glm::vec2 at = finger_at(event.tfinger.x, event.tfinger.y);
        const bool up = event.type == SDL_FINGERUP;
        for (auto& t : n.touches) {
          if (t.finger_id != id) continue;
          t.delta_position += at - t.position;
          t.position = at;
          if (up)
            t.phase = eng::TouchPhase::ended;
          else if (t.phase != eng::TouchPhase::began)
            t.phase = eng::TouchPhase::moved;
        }
        if (up) n.finger_ids.erase(event.tfinger.fingerId);
        emit(up ? PointerEvent::Kind::up : PointerEvent::Kind::move, id, at);
        break;
      }
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SDL_GL_GetDrawableSize(n.window, &width_, &height_);
        break;
      default: break;
    }
  }
  input.set_axis("Mouse X", mouse_dx);
  input.set_axis("Mouse Y", mouse_dy);
  input.set_touches(n.touches);
  return open;
}

void SdlWindow::present() { SDL_GL_SwapWindow(native_->window); }

}  // namespace app

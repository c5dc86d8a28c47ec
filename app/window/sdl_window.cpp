#include "window/sdl_window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "engine/input/input.h"

namespace app {

struct SdlWindow::Native {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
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
  result->native_ = std::make_unique<Native>(Native{window, context});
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
    case SDLK_ESCAPE: case SDLK_AC_BACK: key = eng::Key::back; return true;
    case SDLK_p: key = eng::Key::pause; return true;
    case SDLK_BACKQUOTE: key = eng::Key::console; return true;
    case SDLK_r: key = eng::Key::reload; return true;
    case SDLK_SPACE: key = eng::Key::jump; return true;
    case SDLK_c: key = eng::Key::crouch; return true;
    case SDLK_w: key = eng::Key::forward; return true;
    case SDLK_s: key = eng::Key::backward; return true;
    case SDLK_a: key = eng::Key::left; return true;
    case SDLK_d: key = eng::Key::right; return true;
    default: return false;
  }
}
}  // namespace

bool SdlWindow::pump(eng::Input& input) {
  bool open = true;
  SDL_Event event;
  float mouse_dx = 0.0f;
  float mouse_dy = 0.0f;
  while (SDL_PollEvent(&event)) {
    eng::Key key{};
    switch (event.type) {
      case SDL_QUIT: open = false; break;
      case SDL_KEYDOWN:
        if (!event.key.repeat && map_key(event.key.keysym.sym, key)) input.press_key(key);
        break;
      case SDL_KEYUP:
        if (map_key(event.key.keysym.sym, key)) input.release_key(key);
        break;
      case SDL_MOUSEMOTION:
        mouse_dx += static_cast<float>(event.motion.xrel);
        mouse_dy -= static_cast<float>(event.motion.yrel);
        input.set_mouse_position({static_cast<float>(event.motion.x), static_cast<float>(height_ - event.motion.y)});
        break;
      case SDL_MOUSEBUTTONDOWN: input.set_mouse_button(event.button.button - 1, true); break;
      case SDL_MOUSEBUTTONUP: input.set_mouse_button(event.button.button - 1, false); break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SDL_GL_GetDrawableSize(native_->window, &width_, &height_);
        break;
      default: break;
    }
  }
  input.set_axis("Mouse X", mouse_dx);
  input.set_axis("Mouse Y", mouse_dy);
  return open;
}

void SdlWindow::present() {
  glViewport(0, 0, width_, height_);
  glClearColor(0.07f, 0.09f, 0.12f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SDL_GL_SwapWindow(native_->window);
}

}  // namespace app

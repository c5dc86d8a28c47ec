/*
 * Puts text on the system clipboard through SDL, failing while SDL's video is down.
 */
#include <SDL.h>

#include "engine/input/clipboard.h"

namespace eng {

bool write_sdl_clipboard(const std::string& text) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  return SDL_SetClipboardText(text.c_str()) == 0;
}

}  // namespace eng

#pragma once
// The system clipboard, written through SDL while SDL's video is up.

#include <string>

namespace eng {

// Puts text on the clipboard; false when there is none (no video, headless).
bool write_sdl_clipboard(const std::string& text);

}  // namespace eng

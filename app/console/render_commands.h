#pragma once
// The developer console's drawing commands: the graphics quality by preset name or index, and
// how many draw calls the last frame took.

#include <functional>

namespace app {

class Console;

// Adds "quality" and "drawcalls"; draw_calls reads the renderer's count of the last frame.
void add_render_commands(Console& console, std::function<int()> draw_calls);

}  // namespace app

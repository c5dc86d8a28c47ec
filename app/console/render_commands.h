#pragma once
// The developer console's drawing commands: the graphics quality by preset name or index, and
// how many draw calls the last frame took.

#include <functional>

namespace eng::gl {
class GlRenderer;
}

namespace app {

class Console;

// Adds "quality", "drawcalls" and "drawframes N" (runs and draws N frames as fast as it can and
// prints frames per second, draw calls and vertices); draw_calls and vertices read the renderer's
// counts of the last frame finished, draw_frame runs one frame and draws it completely; settle
// waits until the frames run are all drawn (a render thread may still be on the last).
void add_render_commands(Console& console, std::function<int()> draw_calls, std::function<bool()> draw_frame = {},
                         std::function<long long()> vertices = {}, std::function<void()> settle = {});

// Adds "passes N": draws N frames with the renderer counting each pass (its driver time, the
// samples that passed the depth test and the fragments shaded) and prints the means a frame.
void add_pass_command(Console& console, std::function<eng::gl::GlRenderer*()> renderer,
                      std::function<bool()> draw_frame);

}  // namespace app

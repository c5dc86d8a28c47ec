#pragma once
// The developer console's "screenshot FILE.png": saves the frame as the player sees it.

#include <filesystem>
#include <functional>
#include <string>

namespace eng {
struct PixelImage;
class World;
}  // namespace eng

namespace app {

class Console;

// Produces the current frame's pixels; false with the reason in why.
using ScreenCapture = std::function<bool(eng::PixelImage& out, std::string& why)>;

// Adds "screenshot FILE.png", taking its pictures from capture.
void add_screenshot_commands(Console& console, ScreenCapture capture);

}  // namespace app

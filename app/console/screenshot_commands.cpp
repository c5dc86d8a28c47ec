/*
 * Adds the "screenshot" command, which checks the file name, asks the host's capture callback for
 * the frame's pixels and writes them as a PNG. Capture and writing report failure through the same
 * reason string, and the success reply gives the picture's size.
 */
#include "console/screenshot_commands.h"

#include "console/console.h"
#include "engine/assets/png_image.h"

namespace app {

void add_screenshot_commands(Console& console, ScreenCapture capture) {
  console.add("screenshot", "screenshot FILE.png: saves the frame as a PNG picture",
              [capture = std::move(capture)](const std::vector<std::string>& args) {
                if (args.size() != 1) return Reply::error("usage: screenshot FILE.png");
                std::string name = args[0];
                // name already holds the argument as typed, so an unquoted name has a value
                // whatever unquote does with it.
                unquote(args[0], name);
                const std::filesystem::path path(name);
                // Checked before capturing, so a bad name costs no drawing. The comparison is
                // case-sensitive, so "shot.PNG" is refused.
                if (path.extension() != ".png") return Reply::error("the file name must end in .png: " + name);
                eng::PixelImage image;
                std::string why;
                if (!capture(image, why)) return Reply::error("screenshot: " + why);
                if (!eng::write_png(path, image, why)) return Reply::error("screenshot: " + why);
                return Reply::line("saved " + name + " (" + std::to_string(image.width) + "x" +
                                   std::to_string(image.height) + ")");
              });
}

}  // namespace app

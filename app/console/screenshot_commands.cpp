#include "console/screenshot_commands.h"

#include <memory>

#include "console/console.h"
#include "engine/core/world.h"
#include "engine/render/font_library.h"
#include "engine/render/headless_renderer.h"
#include "engine/assets/png_image.h"
#include "engine/render/ui_painter.h"

namespace app {

void add_screenshot_commands(Console& console, ScreenCapture capture) {
  console.add("screenshot", "screenshot FILE.png: saves the frame as a PNG picture",
              [capture = std::move(capture)](const std::vector<std::string>& args) {
                if (args.size() != 1) return Reply::error("usage: screenshot FILE.png");
                std::string name = args[0];
                unquote(args[0], name);
                const std::filesystem::path path(name);
                if (path.extension() != ".png") return Reply::error("the file name must end in .png: " + name);
                eng::PixelImage image;
                std::string why;
                if (!capture(image, why)) return Reply::error("screenshot: " + why);
                if (!eng::write_png(path, image, why)) return Reply::error("screenshot: " + why);
                return Reply::line("saved " + name + " (" + std::to_string(image.width) + "x" +
                                   std::to_string(image.height) + ")");
              });
}

ScreenCapture software_capture(eng::World& world, std::filesystem::path fonts_dir) {
  auto fonts = std::make_shared<std::unique_ptr<eng::FontLibrary>>();
  return [&world, fonts, fonts_dir = std::move(fonts_dir)](eng::PixelImage& out, std::string& why) {
    if (!*fonts) *fonts = std::make_unique<eng::FontLibrary>(fonts_dir);
    if (!(*fonts)->ok()) {
      why = (*fonts)->error();
      return false;
    }
    eng::HeadlessRenderer renderer(fonts->get());
    eng::UiPainter().paint_frame(world, renderer, world.screen().width, world.screen().height);
    return renderer.read_pixels(out, why);
  };
}

}  // namespace app

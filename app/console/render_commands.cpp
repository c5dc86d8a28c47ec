#include "console/render_commands.h"

#include <string>

#include "console/console.h"
#include "engine/core/world.h"
#include "platform/quality/quality_settings.h"

namespace app {

void add_render_commands(Console& console, std::function<int()> draw_calls) {
  eng::World& world = console.world();
  console.add("quality", "quality [NAME|INDEX]: prints or sets the graphics quality preset",
              [&world](const std::vector<std::string>& args) {
                platform::QualitySettings* quality = platform::quality_settings(world);
                if (!quality) return Reply::error("no quality settings are installed");
                if (args.size() > 1) return Reply::error("usage: quality [NAME|INDEX]");
                if (args.size() == 1) {
                  int level = -1;
                  const auto& presets = quality->presets();
                  for (std::size_t i = 0; i < presets.size(); ++i) {
                    if (presets[i].name == args[0] || std::to_string(i) == args[0]) level = static_cast<int>(i);
                  }
                  if (!quality->set_level(level)) return Reply::error("no quality preset " + args[0]);
                }
                return Reply::line("quality " + quality->current().name);
              });
  console.add("drawcalls", "drawcalls: the draw calls of the last frame drawn",
              [draw_calls = std::move(draw_calls)](const std::vector<std::string>&) {
                return Reply::line("drawcalls " + std::to_string(draw_calls ? draw_calls() : 0));
              });
}

}  // namespace app

/*
 * Reads the player's settings into a WindowSettings that starts from its defaults.
 */
#include "window/window_settings.h"

#include "content/settings/game_settings.h"
#include "engine/settings/settings.h"

namespace app {

WindowSettings window_settings(const eng::Settings& settings) {
  WindowSettings w;
  w.fullscreen = settings.toggle(content::setting::kFullscreen);
  content::parse_resolution(settings.get(content::setting::kResolution), w.width, w.height);
  const std::string cap = settings.get(content::setting::kFrameRateCap);
  // The budget is one second divided by the cap: 1,000,000 / 30 gives 33,333 microseconds. Text
  // matching none of the three keeps the default 16,667.
  if (cap == "30") w.frame_budget = std::chrono::microseconds(33'333);
  if (cap == "60") w.frame_budget = std::chrono::microseconds(16'667);
  if (cap == "off") w.frame_budget = std::chrono::microseconds(0);
  return w;
}

}  // namespace app

#include "game/widgets/fps_display.h"

#include <cmath>
#include <cstdio>

#include "engine/core/world.h"
#include "engine/time/time.h"
#include "engine/ui/gui.h"

namespace game {

namespace {

constexpr float kSmoothing = 0.1f;

// value with a fixed number of decimals, halves rounded away from zero as the readout shows them.
std::string fixed(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  const double rounded = std::round(value * scale) / scale;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
  return buffer;
}

}  // namespace

void FPSDisplay::update() { deltaTime += (time().unscaled_delta_time - deltaTime) * kSmoothing; }

void FPSDisplay::on_gui(eng::Gui& gui) {
  const eng::Screen& screen = world().screen();
  const int size = screen.height * 2 / 100;
  const eng::ScreenRect strip{0.0f, 0.0f, static_cast<float>(screen.width), static_cast<float>(size)};
  const eng::GuiStyle style{
      .font_size = size, .colour = {0.0f, 0.0f, 0.5f, 1.0f}, .alignment = eng::TextAnchor::upper_left};
  gui.label(strip, readout(deltaTime), style);
}

std::string FPSDisplay::readout(float delta_time) {
  // Before any frame time has been measured there is no rate to show; 0 stands in for it rather
  // than an infinite one.
  const double seconds = delta_time > 0.0f ? static_cast<double>(delta_time) : 0.0;
  const double fps = seconds > 0.0 ? 1.0 / seconds : 0.0;
  return fixed(seconds * 1000.0, 1) + " ms (" + fixed(fps, 0) + " fps)";
}

}  // namespace game

#pragma once
// A frame-time and frame-rate readout in the top-left corner of the screen, smoothed over frames
// of real time so it keeps working while the game is paused.

#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace game {

class FPSDisplay : public eng::Script<FPSDisplay> {
 public:
  static constexpr std::string_view kClassName = "FPSDisplay";

  float deltaTime = 0.0f;  // smoothed frame time, seconds

  // Moves deltaTime a tenth of the way towards this frame's unscaled frame time.
  void update() override;
  // Draws the readout across the top of the screen, its height and font 2 % of the screen height.
  void on_gui(eng::Gui& gui) override;

  // The readout's text for a smoothed frame time: "20.0 ms (50 fps)" for 0.02 s.
  static std::string readout(float delta_time);
};

}  // namespace game

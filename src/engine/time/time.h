#pragma once
// The frame's clocks, sampled once per frame by the world.

#include <cstdint>

namespace eng {

struct Time {
  float time_scale = 1.0f;           // game time runs at real time × time_scale; 0 pauses it
  double game_time = 0.0;            // seconds of game time since the world started
  double real_time = 0.0;            // unscaled seconds since the world started
  double level_time = 0.0;           // game time since the current scene was loaded
  float delta_time = 0.0f;           // game seconds of this frame
  float unscaled_delta_time = 0.0f;  // real seconds of this frame
  float fixed_delta_time = 1.0f / 60.0f;
  std::uint64_t frame_count = 0;  // frames begun so far; the first frame is 1
};

}  // namespace eng

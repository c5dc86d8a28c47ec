/*
 * Runs a flash as a routine resumed once a frame, which ends early when a newer call has raised
 * generation_.
 */
#include "kit/player/screen_flash.h"

#include <algorithm>

#include "engine/core/world.h"

namespace kit {

eng::Routine ScreenFlash::fade_in(glm::vec4 colour, float seconds) {
  const int mine = ++generation_;
  const double start = world().time().game_time;
  const float length = std::max(seconds, 0.0f);
  current_ = colour;
  while (true) {
    if (generation_ != mine) co_return;
    const float t = length > 0.0f ? static_cast<float>(world().time().game_time - start) / length : 1.0f;
    if (t >= 1.0f) break;
    // Halfway through, t is 0.5 and a starting alpha of 0.8 is drawn as 0.4.
    current_ = glm::vec4(glm::vec3(colour), colour.a * (1.0f - t));
    co_await eng::next_frame();
  }
  current_ = glm::vec4(glm::vec3(colour), 0.0f);
}

}  // namespace kit

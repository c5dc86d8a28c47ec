#pragma once
// A full-screen colour over the view (a heal's white, a hit's red). fade_in shows the colour at
// once and fades it away over the given length, so the view fades back in; the renderer draws
// current_colour() over everything.

#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace kit {

class ScreenFlash : public eng::Component {
 public:
  std::string_view class_name() const override { return "ScreenFlash"; }

  // A routine, run on this component: the colour, fading to clear over seconds of game time.
  eng::Routine fade_in(glm::vec4 colour, float seconds);
  // The colour to draw this frame; alpha 0 when nothing shows.
  glm::vec4 current_colour() const { return current_; }

 private:
  glm::vec4 current_{0.0f};
  int generation_ = 0;  // a newer flash takes over from one still fading
};

}  // namespace kit

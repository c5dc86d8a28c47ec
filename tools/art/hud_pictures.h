#pragma once
// The HUD's drawn overlays: the low-health vignette, a shade that is clear in the middle and
// deepens to dark red at the edges, drawn 16:9 so it stretches evenly over a landscape screen.

#include <vector>

#include "art/textures.h"

namespace art {

std::vector<NamedImage> hud_pictures();

}  // namespace art

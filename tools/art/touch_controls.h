#pragma once
// The on-screen controls' pictures: round buttons (a dark disc with a light rim and a white
// pictogram: a cartridge to fire, a reticle to aim, a turning arrow to reload, arrows up and down
// to jump and crouch, a grenade, crossed arrows to switch guns), the move stick's ring and its
// knob. 256 × 256 and round to the edge, so a control drawn as a square of any size stays a
// circle; the game fades them with each control's opacity.

#include <vector>

#include "art/textures.h"

namespace art {

std::vector<NamedImage> touch_control_images();

}  // namespace art

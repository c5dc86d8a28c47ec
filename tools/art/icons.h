#pragma once
// The UI's drawn pictures: icons (cash, energy, lock, medikit, grenade, pause, settings, share),
// the daily reward tiles' cash bundles, and the frames of buttons and panels. Icons are 128 ×
// 128 with a dark rim so they read on any background; frames are 64 × 64 with their borders
// within 16 pixels of the edge, to be stretched as nine slices.

#include <vector>

#include <glm/vec4.hpp>

#include "art/textures.h"

namespace art {

std::vector<NamedImage> icon_images();
// Adds a rim of colour around whatever is drawn, radius pixels wide, under the drawing.
void add_outline(eng::PixelImage& image, glm::vec4 colour, int radius);

}  // namespace art

#pragma once
// Which part of a rectangle a fill draws, shared by the software rasteriser and (as the same
// arithmetic in its shader) the OpenGL renderer.

#include "engine/render/renderer.h"

namespace eng {

// Whether the point (u, v) of a rectangle, as fractions from its bottom-left corner, is drawn.
bool fill_covers(const Fill& fill, float u, float v);

}  // namespace eng

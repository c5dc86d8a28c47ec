#pragma once
// A low-poly hand closed round a bar: a palm, four fingers of two segments curled round the bar
// and a thumb wrapped the other way over their tips, all in flat-shaded convex pieces. Built in
// the palm's frame: x out of the palm (towards what it holds), y the way the fingers point, z
// across the palm; the bar's centre line runs along z at x = kGripRadius through the origin, the
// point of the palm surface under it. A gun's "grip" and "support" points and the arms' "palm_l"
// and "palm_r" sockets are placements of this frame.

#include <glm/mat4x4.hpp>

#include "art/mesh_builder.h"

namespace art {

// The radius of the bar the fingers close round, in metres: about a pistol grip's, so the
// fingers touch a grip and sink a little into a fore-end.
inline constexpr float kGripRadius = 0.02f;

// Adds the hand to skin, placed by palm (the frame above in the mesh's space). thumb_side is +1
// when the thumb lies towards +z of the palm's frame, -1 towards -z.
void gripping_hand(MeshBuilder& skin, const glm::mat4& palm, float thumb_side);

}  // namespace art

#pragma once
// Level dressing: crate, barrels, sandbags, a shipping container and a door. Each stands on the
// origin (its bottom at y = 0), centred in x and z, at the size given in its comment, so a level
// can scale it to the box its collider fills.

#include <vector>

#include "art/characters.h"

namespace art {

std::vector<NamedModel> prop_models();

}  // namespace art

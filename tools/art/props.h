#pragma once
// Level dressing: crates, barrels, sandbags, shipping containers and doors. Each stands
// on the origin (its bottom at y = 0), centred in x and z, at its natural size as the level
// loader's prop table (src/content/levels/prop_catalogue.h) gives it, which is also its collider.

#include <vector>

#include "art/characters.h"

namespace art {

std::vector<NamedModel> prop_models();

}  // namespace art

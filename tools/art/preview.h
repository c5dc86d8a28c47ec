#pragma once
// Contact sheets of generated models, to look at while tuning the generators.

#include <filesystem>
#include <vector>

#include "art/characters.h"

namespace art {

// One row per model: front, side and three-quarter views, and for models with clips the aim,
// mid-walk, run and crouch poses.
bool write_contact_sheet(const std::vector<NamedModel>& models, const std::filesystem::path& file);

}  // namespace art

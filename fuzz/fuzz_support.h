#pragma once
// Shared by the fuzz targets: a private copy of the game's assets, so an input can stand in for
// one data file and be read by the real loader with everything else it refers to in place.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace fuzz {

// A copy of the source tree's assets in a folder of this process, made on first use and
// removed at exit.
const std::filesystem::path& scratch_assets();

// A folder of this process for a target's own files, emptied on each call.
std::filesystem::path fresh_scratch_folder(std::string_view name);

// Writes the input's bytes as file (relative to the scratch assets), replacing what was there.
void write_input(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size);

}  // namespace fuzz

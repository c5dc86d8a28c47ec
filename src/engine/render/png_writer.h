#pragma once
// Writes RGBA pictures as PNG files: 8-bit RGBA, no filtering, zlib stream of stored (not
// compressed) deflate blocks. Big files, but no compression library is needed and any PNG
// reader opens them.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/renderer.h"

namespace eng {

// The PNG file's bytes.
std::vector<std::uint8_t> encode_png(const PixelImage& image);
// Writes the PNG to path; false with the reason in why.
bool write_png(const std::filesystem::path& path, const PixelImage& image, std::string& why);

}  // namespace eng

#pragma once
// PNG pictures in and out (stb_image, stb_image_write). Reading always gives RGBA; a file that is
// not a whole, readable PNG is refused with an AssetError naming the file and what is wrong.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/pixel_image.h"

namespace eng {

// Reads the file as RGBA; display_name is how messages name it.
PixelImage load_png(const std::filesystem::path& file, const std::string& display_name);
// Reads a PNG from its bytes.
PixelImage decode_png(std::span<const std::uint8_t> bytes, const std::string& display_name);

// The PNG file's bytes: 8-bit RGBA, deflate compressed. The same picture always gives the same bytes.
std::vector<std::uint8_t> encode_png(const PixelImage& image);
// Writes the PNG to path; false with the reason in why.
bool write_png(const std::filesystem::path& path, const PixelImage& image, std::string& why);

}  // namespace eng

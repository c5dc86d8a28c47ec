/*
 * Turns PNG bytes into RGBA pictures and back through stb. Reading goes from load_png to
 * decode_png, which checks signature, chunk layout and dimensions before any pixel is decoded, and
 * throws at the first check that fails. Writing goes from write_png through encode_png, and
 * reports failure by its return value and a reason instead of throwing.
 */
#include "engine/assets/png_image.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/assets/asset_error.h"
#include "engine/assets/file_bytes.h"

namespace eng {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr int kMaxSide = 8192;

// PNG stores its integers most significant byte first, so the bytes 0, 0, 1, 2 read as 258 on any
// host.
std::uint32_t read_be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Walks the chunks so that a file cut short or with trailing rubbish is named as such; stb_image
// alone would accept a file whose image data happens to end early.
void check_chunks(std::span<const std::uint8_t> bytes, const std::string& name) {
  std::size_t at = sizeof(kSignature);
  bool seen_end = false;
  while (at < bytes.size()) {
    // A chunk takes 12 bytes besides its data: length, type and checksum, 4 each.
    if (bytes.size() - at < 12) throw AssetError(name, "is cut short inside a chunk header");
    const std::uint32_t length = read_be32(bytes.data() + at);
    // Compared by subtraction, which the check above keeps from going below zero; adding length to
    // at could wrap where size_t has 32 bits.
    if (length > bytes.size() - at - 12) {
      throw AssetError(name, "is cut short (a chunk of " + std::to_string(length) + " bytes runs past the end)");
    }
    const bool end = std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0;
    // Steps to the next chunk: a first chunk at 8 with 13 data bytes puts the next one at 33.
    at += 12 + length;
    if (end) {
      seen_end = true;
      break;
    }
  }
  if (!seen_end) throw AssetError(name, "is cut short (no end chunk)");
}

// Callback for stb_image_write; context is the output vector that encode_png passes in, and each
// call adds to its end.
void append_bytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* p = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), p, p + size);
}

}  // namespace

PixelImage decode_png(std::span<const std::uint8_t> bytes, const std::string& name) {
  if (bytes.size() < sizeof(kSignature) || std::memcmp(bytes.data(), kSignature, sizeof(kSignature)) != 0) {
    throw AssetError(name, "is not a PNG file");
  }
  // stb_image takes the length as an int, so this must come before the cast below.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) throw AssetError(name, "is too large");
  check_chunks(bytes, name);
  int w = 0;
  int h = 0;
  int channels = 0;
  const int size = static_cast<int>(bytes.size());
  if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &channels)) {
    throw AssetError(name, std::string("cannot be read as a PNG (") + stbi_failure_reason() + ")");
  }
  // Only the header has been parsed here, so an oversized picture is refused before memory for its
  // pixels is allocated. At the limit the pixels take 8192 * 8192 * 4 bytes, or 256 MiB.
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
    throw AssetError(name, "is " + std::to_string(w) + "x" + std::to_string(h) + " pixels; pictures are 1 to " +
                               std::to_string(kMaxSide) + " pixels a side");
  }
  // The final 4 makes stb_image expand every file to RGBA, which is why the copy below can take w
  // * h * 4 bytes; channels still receives the file's own count.
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), size, &w, &h, &channels, 4);
  if (!pixels) throw AssetError(name, std::string("cannot be read as a PNG (") + stbi_failure_reason() + ")");
  PixelImage image(w, h);
  std::memcpy(image.rgba.data(), pixels, image.rgba.size());
  stbi_image_free(pixels);
  return image;
}

PixelImage load_png(const std::filesystem::path& file, const std::string& name) {
  const std::optional<std::vector<std::uint8_t>> bytes = read_file_bytes(file);
  if (!bytes) throw AssetError(name, "cannot be opened");
  return decode_png(*bytes, name);
}

std::vector<std::uint8_t> encode_png(const PixelImage& image) {
  std::vector<std::uint8_t> out;
  if (image.empty()) return out;
  // The result stays empty when encoding fails, and write_png relies on that to notice it.
  stbi_write_png_to_func(append_bytes, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4);
  return out;
}

bool write_png(const std::filesystem::path& path, const PixelImage& image, std::string& why) {
  if (image.empty()) {
    why = "the picture is empty";
    return false;
  }
  const std::vector<std::uint8_t> bytes = encode_png(image);
  if (bytes.empty()) {
    why = "the picture could not be encoded";
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    why = "cannot write " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffered bytes, so a write that fails only at that point, as on a full
  // disk, still shows in the check below.
  out.close();
  if (!out) {
    why = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace eng

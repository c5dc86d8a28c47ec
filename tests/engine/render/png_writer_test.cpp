// The PNG writer's files decode: signature, IHDR with the picture's size, every chunk's CRC, and
// the zlib stream of the IDAT chunk giving back each row (filter byte 0, then RGBA) with a
// matching Adler-32, also for pictures that need many stored blocks.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include <glm/vec2.hpp>

#include "engine/render/png_writer.h"

namespace eng {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t be32(const Bytes& b, std::size_t at) {
  return std::uint32_t{b.at(at)} << 24 | std::uint32_t{b.at(at + 1)} << 16 | std::uint32_t{b.at(at + 2)} << 8 |
         b.at(at + 3);
}

// CRC-32 bit by bit, written independently of the writer's table.
std::uint32_t crc_bitwise(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

struct Chunk {
  std::string type;
  Bytes data;
};

// Splits the file into chunks, checking the signature and each CRC on the way.
std::vector<Chunk> read_chunks(const Bytes& file) {
  const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(std::equal(signature.begin(), signature.end(), file.begin()));
  std::vector<Chunk> chunks;
  std::size_t at = 8;
  while (at + 12 <= file.size()) {
    const std::uint32_t length = be32(file, at);
    Chunk c{std::string(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                        file.begin() + static_cast<std::ptrdiff_t>(at + 8)),
            Bytes(file.begin() + static_cast<std::ptrdiff_t>(at + 8),
                  file.begin() + static_cast<std::ptrdiff_t>(at + 8 + length))};
    EXPECT_EQ(be32(file, at + 8 + length), crc_bitwise(file.data() + at + 4, length + 4)) << c.type;
    chunks.push_back(std::move(c));
    at += 12 + length;
  }
  EXPECT_EQ(at, file.size());
  return chunks;
}

// Reads a zlib stream made of stored deflate blocks (the only kind the writer makes).
Bytes inflate_stored(const Bytes& z) {
  EXPECT_EQ(z.at(0) & 0x0F, 8);  // deflate
  EXPECT_EQ((z.at(0) * 256 + z.at(1)) % 31, 0);
  Bytes out;
  std::size_t at = 2;
  bool last = false;
  while (!last) {
    last = z.at(at) & 1;
    EXPECT_EQ((z.at(at) >> 1) & 3, 0) << "not a stored block";
    const unsigned len = z.at(at + 1) | z.at(at + 2) << 8;
    const unsigned nlen = z.at(at + 3) | z.at(at + 4) << 8;
    EXPECT_EQ(len ^ 0xFFFFu, nlen);
    out.insert(out.end(), z.begin() + static_cast<std::ptrdiff_t>(at + 5),
               z.begin() + static_cast<std::ptrdiff_t>(at + 5 + len));
    at += 5 + len;
  }
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (std::uint8_t byte : out) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  EXPECT_EQ(be32(z, at), b << 16 | a);
  EXPECT_EQ(at + 4, z.size());
  return out;
}

PixelImage pattern(int width, int height) {
  PixelImage image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.rgba.insert(image.rgba.end(),
                        {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                         static_cast<std::uint8_t>(x * 7 + y * 3), static_cast<std::uint8_t>(255 - x)});
    }
  }
  return image;
}

class PngTest : public ::testing::TestWithParam<glm::ivec2> {};

TEST_P(PngTest, DecodesToTheSamePixels) {
  const PixelImage image = pattern(GetParam().x, GetParam().y);
  const std::vector<Chunk> chunks = read_chunks(encode_png(image));
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(chunks[0].type, "IHDR");
  ASSERT_EQ(chunks[0].data.size(), 13u);
  EXPECT_EQ(be32(chunks[0].data, 0), static_cast<std::uint32_t>(image.width));
  EXPECT_EQ(be32(chunks[0].data, 4), static_cast<std::uint32_t>(image.height));
  EXPECT_EQ(chunks[0].data[8], 8);  // bits per channel
  EXPECT_EQ(chunks[0].data[9], 6);  // RGBA
  EXPECT_EQ(chunks[1].type, "IDAT");
  EXPECT_EQ(chunks[2].type, "IEND");
  EXPECT_TRUE(chunks[2].data.empty());

  const Bytes raw = inflate_stored(chunks[1].data);
  const std::size_t row = static_cast<std::size_t>(image.width) * 4;
  ASSERT_EQ(raw.size(), (row + 1) * static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * (row + 1);
    EXPECT_EQ(raw[at], 0) << "row " << y;
    EXPECT_TRUE(std::equal(raw.begin() + static_cast<std::ptrdiff_t>(at + 1),
                           raw.begin() + static_cast<std::ptrdiff_t>(at + 1 + row),
                           image.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row)))
        << "row " << y;
  }
}

// One pixel, a few rows, just over one stored block of 65535 bytes (128x128), many blocks.
INSTANTIATE_TEST_SUITE_P(Sizes, PngTest,
                         ::testing::Values(glm::ivec2{1, 1}, glm::ivec2{3, 2}, glm::ivec2{128, 128},
                                           glm::ivec2{250, 200}));

TEST(PngFile, WritesTheEncodedBytesAndReportsAFolderThatIsMissing) {
  const auto dir = std::filesystem::temp_directory_path() / ("png_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const PixelImage image = pattern(4, 3);
  std::string why;
  ASSERT_TRUE(write_png(dir / "shot.png", image, why)) << why;
  std::ifstream in(dir / "shot.png", std::ios::binary);
  const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, encode_png(image));

  EXPECT_FALSE(write_png(dir / "no such folder" / "shot.png", image, why));
  EXPECT_NE(why.find("no such folder"), std::string::npos) << why;
  EXPECT_FALSE(write_png(dir / "empty.png", PixelImage{}, why));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace eng

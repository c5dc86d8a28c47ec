// PNG pictures: what is written reads back pixel for pixel, the same picture always gives the same
// bytes, chunks carry valid CRCs, and files that are not whole PNGs are refused with one line
// naming the file.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include <glm/vec2.hpp>

#include "engine/assets/asset_error.h"
#include "engine/assets/png_image.h"

namespace eng {
namespace {

using Bytes = std::vector<std::uint8_t>;

// PNG stores numbers high byte first. at() throws when a wrong chunk length leads past the end, so
// the test fails there instead of reading stray memory.
std::uint32_t be32(const Bytes& b, std::size_t at) {
  return std::uint32_t{b.at(at)} << 24 | std::uint32_t{b.at(at + 1)} << 16 | std::uint32_t{b.at(at + 2)} << 8 |
         b.at(at + 3);
}

// CRC-32 bit by bit, written independently of the encoder.
std::uint32_t crc_bitwise(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the constant is
    // mixed in only for a set bit, without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Each channel depends on x and y in its own way, so swapped channels or axes change the picture.
// Values wrap at 256: at (249, 199) blue is 2340, stored as 36.
PixelImage pattern(int width, int height) {
  PixelImage image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.set(x, y,
                {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(x * 7 + y * 3),
                 static_cast<std::uint8_t>(255 - x)});
    }
  }
  return image;
}

class PngRoundTrip : public ::testing::TestWithParam<glm::ivec2> {};

TEST_P(PngRoundTrip, ReadsBackTheSamePixelsFromWellFormedChunks) {
  const PixelImage image = pattern(GetParam().x, GetParam().y);
  const Bytes file = encode_png(image);
  EXPECT_EQ(file, encode_png(image)) << "the same picture must give the same bytes";

  // Signature, IHDR with the size and RGBA at 8 bits, every chunk's CRC, IEND last.
  ASSERT_GE(file.size(), 8u + 25u);
  std::size_t at = 8;
  std::vector<std::string> types;
  // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, so 12 bytes are the
  // least it can take.
  while (at + 12 <= file.size()) {
    const std::uint32_t length = be32(file, at);
    types.emplace_back(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                       file.begin() + static_cast<std::ptrdiff_t>(at + 8));
    // The CRC covers the type and the data but not the length field, so it starts at + 4 and runs
    // for length + 4 bytes. For IHDR, with 13 bytes of data, that is 17 bytes, and the next chunk
    // starts at 8 + 12 + 13 = 33.
    EXPECT_EQ(be32(file, at + 8 + length), crc_bitwise(file.data() + at + 4, length + 4)) << types.back();
    at += 12 + length;
  }
  // Holds only when the chunks fill the file exactly, with no bytes left over after the last one.
  EXPECT_EQ(at, file.size());
  ASSERT_FALSE(types.empty());
  EXPECT_EQ(types.front(), "IHDR");
  EXPECT_EQ(types.back(), "IEND");
  // IHDR's data starts at 16, after the 8-byte signature and the chunk's length and type: width at
  // 16, height at 20, bit depth at 24 and colour type at 25, where 6 is RGBA.
  EXPECT_EQ(be32(file, 16), static_cast<std::uint32_t>(image.width));
  EXPECT_EQ(be32(file, 20), static_cast<std::uint32_t>(image.height));
  EXPECT_EQ(file[24], 8);
  EXPECT_EQ(file[25], 6);

  const PixelImage back = decode_png(file, "round.png");
  EXPECT_EQ(back.width, image.width);
  EXPECT_EQ(back.height, image.height);
  EXPECT_EQ(back.rgba, image.rgba);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PngRoundTrip,
                         ::testing::Values(glm::ivec2{1, 1}, glm::ivec2{3, 2}, glm::ivec2{128, 128},
                                           glm::ivec2{250, 200}));

// make is a plain function pointer, so the lambdas given for it cannot capture anything; all they
// work from is the good file.
struct BadPng {
  const char* label;
  Bytes (*make)(const Bytes& good);
  const char* problem;
};

class PngRefusal : public ::testing::TestWithParam<BadPng> {};

TEST_P(PngRefusal, NamesTheFileAndTheProblemOnOneLine) {
  const Bytes good = encode_png(pattern(16, 16));
  const Bytes bad = GetParam().make(good);
  try {
    decode_png(bad, "assets/sprites/lock.png");
    FAIL() << "accepted " << GetParam().label;
  } catch (const AssetError& e) {
    const std::string message = e.what();
    EXPECT_EQ(message.rfind("assets/sprites/lock.png: ", 0), 0u) << message;
    EXPECT_NE(message.find(GetParam().problem), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, PngRefusal,
    ::testing::Values(
        BadPng{"empty", [](const Bytes&) { return Bytes{}; }, "is not a PNG file"},
        BadPng{"text", [](const Bytes&) { return Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}; },
               "is not a PNG file"},
        BadPng{"signature only", [](const Bytes& g) { return Bytes(g.begin(), g.begin() + 8); }, "cut short"},
        BadPng{"cut inside the header chunk", [](const Bytes& g) { return Bytes(g.begin(), g.begin() + 20); },
               "cut short"},
        BadPng{"cut inside the picture data",
               [](const Bytes& g) { return Bytes(g.begin(), g.begin() + static_cast<std::ptrdiff_t>(g.size() / 2)); },
               "cut short"},
        BadPng{"end chunk missing", [](const Bytes& g) { return Bytes(g.begin(), g.end() - 12); }, "no end chunk"},
        BadPng{"picture data scrambled",
               [](const Bytes& g) {
                 Bytes b = g;
                 // IHDR ends at 33 and the next chunk's length and type take 8 more, so 41 is its
                 // first data byte. The last 16 bytes left alone are the 12-byte end chunk and the
                 // CRC before it. With a single data chunk, the structure stays readable and only
                 // the contents are wrong.
                 for (std::size_t i = 41; i < b.size() - 16; ++i) b[i] = static_cast<std::uint8_t>(b[i] ^ 0x5A);
                 return b;
               },
               "cannot be read as a PNG"},
        BadPng{"zero width",
               [](const Bytes& g) {
                 Bytes b = g;
                 // Bytes 16 to 19 are the width. The header's CRC is not redone, so it no longer
                 // matches either, and the expected text is broad enough for both complaints.
                 b[16] = b[17] = b[18] = b[19] = 0;
                 return b;
               },
               "PNG"}),
    [](const auto& info) {
      // Only spaces are replaced, so labels here must otherwise keep to letters, digits and
      // underscores to be valid test names.
      std::string name = info.param.label;
      for (char& c : name)
        if (c == ' ') c = '_';
      return name;
    });

TEST(PngFile, WritesAndLoadsAndNamesAFolderThatIsMissing) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("png_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const PixelImage image = pattern(4, 3);
  std::string why;
  ASSERT_TRUE(write_png(dir / "shot.png", image, why)) << why;
  std::ifstream in(dir / "shot.png", std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, encode_png(image));
  EXPECT_EQ(load_png(dir / "shot.png", "shot.png").rgba, image.rgba);

  // Writing reports failure by returning false and filling why, while loading throws an
  // AssetError; both ways are checked here.
  EXPECT_FALSE(write_png(dir / "no such folder" / "shot.png", image, why));
  EXPECT_NE(why.find("no such folder"), std::string::npos) << why;
  EXPECT_FALSE(write_png(dir / "empty.png", PixelImage{}, why));
  EXPECT_THROW(load_png(dir / "absent.png", "assets/sprites/absent.png"), AssetError);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace eng

// Mipmap levels made on the CPU: sizes halve down to 1x1, each texel is the rounded mean of the
// 2x2 block above it (odd sizes drop their last row or column), and a full chain ends at 1x1.

#include <gtest/gtest.h>

#include "engine/assets/mip_chain.h"

namespace eng {
namespace {

TEST(MipChain, LevelSizesHalveRoundingDownToOne) {
  struct Case {
    int width, height, half_width, half_height, levels;
  };
  for (const Case c : {Case{4, 4, 2, 2, 3}, Case{192, 128, 96, 64, 8}, Case{256, 144, 128, 72, 9}, Case{3, 2, 1, 1, 2},
                       Case{1, 5, 1, 2, 3}, Case{1, 1, 1, 1, 1}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const PixelImage half = half_size(PixelImage(c.width, c.height));
    EXPECT_EQ(half.width, c.half_width);
    EXPECT_EQ(half.height, c.half_height);
    EXPECT_EQ(half.rgba.size(), static_cast<std::size_t>(c.half_width * c.half_height * 4));
    EXPECT_EQ(mip_level_count(c.width, c.height), c.levels);
    // Halving level after level reaches 1x1 exactly at the last level.
    PixelImage level(c.width, c.height);
    for (int i = 1; i < c.levels; ++i) level = half_size(level);
    EXPECT_EQ(level.width, 1);
    EXPECT_EQ(level.height, 1);
  }
}

TEST(MipChain, EachTexelIsTheRoundedMeanOfItsBlock) {
  // 3x3: the blocks are columns {0,1} and rows {0,1}; the last row and column are dropped.
  PixelImage image(3, 3);
  const glm::u8vec4 block[4] = {{0, 255, 10, 255}, {1, 255, 20, 0}, {2, 0, 30, 255}, {2, 0, 41, 0}};
  image.set(0, 0, block[0]);
  image.set(1, 0, block[1]);
  image.set(0, 1, block[2]);
  image.set(1, 1, block[3]);
  for (int i = 0; i < 3; ++i) {
    image.set(2, i, {200, 200, 200, 200});
    image.set(i, 2, {200, 200, 200, 200});
  }
  const PixelImage half = half_size(image);
  ASSERT_EQ(half.width, 1);
  ASSERT_EQ(half.height, 1);
  // (0+1+2+2)/4 = 1.25 -> 1; 510/4 = 127.5 -> 128; 101/4 = 25.25 -> 25; 127.5 -> 128.
  EXPECT_EQ(half.at(0, 0), glm::u8vec4(1, 128, 25, 128));
}

TEST(MipChain, AOneTexelWideLevelAveragesAlongItsLength) {
  PixelImage column(1, 4);
  for (int y = 0; y < 4; ++y) column.set(0, y, glm::u8vec4(static_cast<std::uint8_t>(y * 80), 0, 0, 255));
  const PixelImage half = half_size(column);
  ASSERT_EQ(half.width, 1);
  ASSERT_EQ(half.height, 2);
  EXPECT_EQ(half.at(0, 0).r, 40);   // rows 0 and 1
  EXPECT_EQ(half.at(0, 1).r, 200);  // rows 2 and 3
}

}  // namespace
}  // namespace eng

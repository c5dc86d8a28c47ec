// Text through the shipped fonts: lines wrapped to the rectangle's width, placed by alignment,
// and rasterised by the headless renderer inside the rectangle only.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/font_library.h"
#include "engine/render/headless_renderer.h"
#include "engine/render/text_layout.h"

namespace eng {
namespace {

// The game's fonts folder. The build names the source tree: __FILE__ is relative when the
// compiler cache rewrites paths, so it cannot locate the assets from the test's working folder.
std::filesystem::path game_fonts() { return std::filesystem::path(KORVALENT_SOURCE_DIR) / "assets/fonts"; }

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fonts_.ok()) << fonts_.error(); }
  FontLibrary fonts_{game_fonts()};
};

TEST_F(TextTest, MissingFontsSayWhichFile) {
  FontLibrary missing("/nonexistent/fonts");
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("/nonexistent/fonts/DejaVuSans.ttf"), std::string::npos) << missing.error();
  HeadlessRenderer renderer(&missing);
  renderer.begin_frame(10, 10, glm::vec4(0.0f));
  renderer.draw_text({0, 0, 10, 10}, "x", {});
  renderer.end_frame();
  PixelImage image;
  std::string why;
  EXPECT_FALSE(renderer.read_pixels(image, why));
  EXPECT_EQ(why, missing.error());
}

TEST_F(TextTest, BoldAndBiggerTextIsWider) {
  const int regular = fonts_.text_width("SETTINGS", 20, false);
  EXPECT_GT(regular, 0);
  EXPECT_GT(fonts_.text_width("SETTINGS", 20, true), regular);
  EXPECT_GT(fonts_.text_width("SETTINGS", 40, false), regular * 3 / 2);
}

TEST_F(TextTest, WrapsAtSpacesToTheWidthAndStacksLinesDownwards) {
  const TextStyle style{20, glm::vec4(1.0f), TextAnchor::upper_left, false};
  const Rect rect{10, 100, 120, 300};
  const auto lines = layout_text(fonts_, rect, "press play to start the mission\nnow", style);
  ASSERT_GE(lines.size(), 3u);
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_LE(lines[i].width, 120) << lines[i].text;
    EXPECT_FLOAT_EQ(lines[i].x, 10.0f);
    if (i > 0) {
      EXPECT_LT(lines[i].top, lines[i - 1].top);
    }
    joined += (i ? "|" : "") + lines[i].text;
  }
  EXPECT_FLOAT_EQ(lines[0].top, 400.0f);
  EXPECT_EQ(lines.back().text, "now");  // a newline always breaks
  EXPECT_EQ(joined.find("||"), std::string::npos);
  // A word wider than the rectangle keeps a line of its own.
  const auto long_word = layout_text(fonts_, {0, 0, 30, 100}, "a DailyRewards b", style);
  ASSERT_EQ(long_word.size(), 3u);
  EXPECT_EQ(long_word[1].text, "DailyRewards");
}

struct AlignCase {
  TextAnchor alignment;
  float x;    // expected left edge for a line w pixels wide in the rect below
  float top;  // expected top edge for one line of height h
};

TEST_F(TextTest, AlignmentPlacesTheLineInTheRectangle) {
  const TextStyle base{24, glm::vec4(1.0f), TextAnchor::upper_left, false};
  const Rect rect{100, 200, 400, 100};
  const float w = static_cast<float>(fonts_.text_width("Level 3", 24, false));
  const float h = static_cast<float>(fonts_.line_height(24, false));
  const std::vector<AlignCase> cases = {
      {TextAnchor::upper_left, 100, 300},          {TextAnchor::middle_center, 100 + (400 - w) / 2, 250 + h / 2},
      {TextAnchor::lower_right, 500 - w, 200 + h}, {TextAnchor::upper_center, 100 + (400 - w) / 2, 300},
      {TextAnchor::middle_left, 100, 250 + h / 2},
  };
  for (const AlignCase& c : cases) {
    TextStyle style = base;
    style.alignment = c.alignment;
    const auto lines = layout_text(fonts_, rect, "Level 3", style);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].x, c.x, 0.5f) << static_cast<int>(c.alignment);
    EXPECT_NEAR(lines[0].top, c.top, 0.5f) << static_cast<int>(c.alignment);
  }
}

TEST_F(TextTest, HeadlessFrameShowsTheTextInItsRectangleOnly) {
  HeadlessRenderer renderer(&fonts_);
  renderer.begin_frame(200, 100, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
  renderer.draw_text({20, 20, 160, 60}, "OK", {32, {1.0f, 1.0f, 0.0f, 1.0f}, TextAnchor::middle_center, true});
  renderer.end_frame();
  PixelImage image;
  std::string why;
  ASSERT_TRUE(renderer.read_pixels(image, why)) << why;
  int inside = 0;
  int outside = 0;
  double sum_x = 0.0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.at(x, y).r < 128) continue;
      const bool in = x >= 20 && x < 180 && y >= 20 && y < 80;
      (in ? inside : outside) += 1;
      sum_x += x;
      EXPECT_EQ(image.at(x, y).b, 0);  // yellow ink
    }
  }
  EXPECT_GT(inside, 100);
  EXPECT_EQ(outside, 0);
  EXPECT_NEAR(sum_x / inside, 100.0, 6.0);  // centred
}

}  // namespace
}  // namespace eng

// Pictures by name: read() gives the file as it is now without keeping it (the renderer keeps
// the texture), answers false for a name without a file, and names a bad file.

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/asset_error.h"
#include "engine/assets/image_library.h"
#include "engine/assets/png_image.h"
#include "support/scratch_folder.h"

namespace eng {
namespace {

void write_solid(const std::filesystem::path& file, int width, glm::u8vec4 colour) {
  PixelImage image(width, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < width; ++x) image.set(x, y, colour);
  }
  std::string why;
  ASSERT_TRUE(write_png(file, image, why)) << why;
}

TEST(ImageLibrary, ReadGivesTheFileAsItIsNowAndKeepsNothing) {
  const testing_support::ScratchFolder scratch("image-library");
  ImageLibrary library(scratch.path(), "assets/sprites");
  write_solid(scratch.file("cash.png"), 4, {255, 0, 0, 255});
  PixelImage out;
  ASSERT_TRUE(library.read("Cash", out));
  EXPECT_EQ(out.width, 4);
  EXPECT_EQ(out.at(1, 1), glm::u8vec4(255, 0, 0, 255));
  // Nothing was kept: the file changed since is what the next read gives.
  write_solid(scratch.file("cash.png"), 3, {0, 0, 255, 255});
  ASSERT_TRUE(library.read("Cash", out));
  EXPECT_EQ(out.width, 3);
  EXPECT_EQ(out.at(0, 0), glm::u8vec4(0, 0, 255, 255));

  EXPECT_FALSE(library.read("No Such Picture", out));
  scratch.write("broken.png", "not a picture at all");
  try {
    library.read("Broken", out);
    ADD_FAILURE() << "a broken picture was read";
  } catch (const AssetError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("assets/sprites/broken.png: ", 0), 0u) << e.what();
  }
}

}  // namespace
}  // namespace eng

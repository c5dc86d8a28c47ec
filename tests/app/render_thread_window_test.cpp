// A window drawn on a render thread shows the frame of the moment: a screenshot taken with the
// render thread on is the picture the main thread draws of the same screens, before and after a
// pop-up opens, and not the frame before. Skipped where xvfb-run is missing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/assets/png_image.h"
#include "process.h"
#include "support/scratch_folder.h"

namespace {

struct Shots {
  eng::PixelImage menu;
  eng::PixelImage quit;  // the same menu under the quit pop-up
};

Shots take_shots(const testing_support::ScratchFolder& scratch, const std::string& name,
                 std::vector<std::string> options) {
  const std::string menu = scratch.file(name + "-menu.png").string();
  const std::string quit = scratch.file(name + "-quit.png").string();
  std::vector<std::string> args{"--console", "--seed", "7", "--save-dir", scratch.file(name + "-save").string()};
  args.insert(args.end(), options.begin(), options.end());
  const auto result = testing_support::run_korvalent_in_window(
      args, "frames 30\npress Hide\nframes 3\nscreenshot " + menu + "\nopen Menus/QuitMenu\nframes 1\nscreenshot " +
                quit + "\nquit\n");
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
  return {eng::load_png(menu, menu), eng::load_png(quit, quit)};
}

// The share of pixels that differ by more than a shade in any colour.
double differing(const eng::PixelImage& a, const eng::PixelImage& b) {
  if (a.width != b.width || a.height != b.height || a.empty()) return 1.0;
  std::size_t count = 0;
  for (std::size_t at = 0; at < a.rgba.size(); at += 4) {
    for (int c = 0; c < 3; ++c) {
      if (std::abs(static_cast<int>(a.rgba[at + c]) - static_cast<int>(b.rgba[at + c])) > 8) {
        ++count;
        break;
      }
    }
  }
  return static_cast<double>(count) / static_cast<double>(a.rgba.size() / 4);
}

TEST(RenderThreadWindow, AScreenshotShowsTheFrameOfTheMoment) {
  if (!testing_support::virtual_display_available()) GTEST_SKIP() << "xvfb-run is missing";
  const testing_support::ScratchFolder scratch("render-thread");
  const Shots threaded = take_shots(scratch, "threaded", {});
  const Shots direct = take_shots(scratch, "direct", {"--no-render-thread"});
  ASSERT_EQ(threaded.menu.width, 1280);
  ASSERT_EQ(threaded.menu.height, 720);
  // The two screens are told apart by a good part of the picture...
  EXPECT_GT(differing(direct.menu, direct.quit), 0.05);
  // ...and the render thread's picture of each is the main thread's.
  EXPECT_LT(differing(threaded.menu, direct.menu), 0.005);
  EXPECT_LT(differing(threaded.quit, direct.quit), 0.005) << "the render thread showed another frame";
}

}  // namespace

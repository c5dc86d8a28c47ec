// Pop-up panels are solid: a pop-up pictured over two different screens looks the same inside its
// card, so nothing of the screen below shows through it. Headless screenshots are drawn in
// software from the same draw list as the window.

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/png_image.h"
#include "process.h"
#include "support/scratch_folder.h"

namespace {

struct Box {
  int x0, y0, x1, y1;  // screen pixels, top left origin, x1 and y1 excluded
};

struct PopUp {
  const char* name;
  const char* open;  // console commands that bring it up
  Box card;          // where the pop-up's own card lies on the 1280x720 screen
};

class PopUpBackdrop : public ::testing::TestWithParam<PopUp> {};

// Pictures the pop-up over the main menu, or over the mode selection that replaces it.
eng::PixelImage picture(const testing_support::ScratchFolder& scratch, const PopUp& p, bool over_modes) {
  const std::string shot = scratch.file(std::string(over_modes ? "modes" : "menu") + ".png").string();
  const auto result = testing_support::run_korvalent(
      {"--headless", "--console", "--save-dir", scratch.file(over_modes ? "save-modes" : "save-menu").string()},
      std::string("frames 5\npress Hide\n") + (over_modes ? "press playbtn\nframes 2\n" : "") + p.open +
          "\nframes 2\nscreenshot " + shot + "\n");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  return eng::load_png(shot, shot);
}

TEST_P(PopUpBackdrop, NothingOfTheScreenBelowShowsThroughTheCard) {
  const PopUp& p = GetParam();
  const testing_support::ScratchFolder scratch("popup");
  const eng::PixelImage over_menu = picture(scratch, p, false);
  const eng::PixelImage over_modes = picture(scratch, p, true);
  ASSERT_EQ(over_menu.width, 1280);
  ASSERT_EQ(over_modes.width, 1280);
  int differing_inside = 0;
  int differing_outside = 0;
  for (int y = 0; y < over_menu.height; ++y) {
    for (int x = 0; x < over_menu.width; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * 1280 + static_cast<std::size_t>(x)) * 4;
      bool same = true;
      for (int c = 0; c < 3; ++c) same = same && over_menu.rgba[at + c] == over_modes.rgba[at + c];
      if (same) continue;
      const bool inside = x >= p.card.x0 && x < p.card.x1 && y >= p.card.y0 && y < p.card.y1;
      ++(inside ? differing_inside : differing_outside);
    }
  }
  EXPECT_EQ(differing_inside, 0);
  // The two screens below do differ where the pop-up leaves them visible (or dimmed).
  if (p.card.x1 - p.card.x0 < 1280) {
    EXPECT_GT(differing_outside, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Panels, PopUpBackdrop,
    ::testing::Values(
        PopUp{"Settings", "open Menus/SettingsMenu", {230, 100, 1050, 620}},
        PopUp{"MoreGames", "open Menus/MoreGamesMenu", {260, 80, 1020, 640}},
        PopUp{"Quit", "open Menus/QuitMenu", {320, 200, 960, 520}},
        PopUp{"DailyRewards", "open Menus/DailyRewardsLandscapeCustom", {0, 0, 1280, 720}},
        PopUp{"AdCard", "ads video ready\ncall AdsManager.showVideoNetworkDisplayNetworkAds", {0, 0, 1280, 720}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

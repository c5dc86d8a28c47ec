/*
 * Runs an FPSDisplay in a headless world and reads back the label it leaves in the gui after a
 * frame. Each frame is given a chosen real duration, so the smoothed deltaTime can be held against
 * a closed formula. The text format is checked apart from that, by calling readout directly.
 */
#include "game/widgets/fps_display.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/gui.h"
#include "widget_world.h"

namespace {

using widgets_test::WidgetWorld;

TEST(FPSDisplayLabel, IsAStripAcrossTheTopTwoPercentOfTheScreenHigh) {
  struct Case {
    int width, height;
    int size;  // height × 2 / 100, truncated
  };
  // The last two heights sit on either side of a step: 1449 × 2 / 100 is 28.98 and gives 28, while
  // 1450 gives exactly 29. Rounding to nearest would fail on 1449, and on 1080 (21.6) and 480
  // (9.6) too.
  const std::vector<Case> cases = {
      {1280, 720, 14}, {1920, 1080, 21}, {800, 480, 9}, {2560, 1449, 28}, {2560, 1450, 29},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    WidgetWorld w(c.width, c.height);
    w.world().create("Readout").add_component<game::FPSDisplay>();
    w.frame();
    const auto& labels = w.world().gui().labels();
    ASSERT_EQ(labels.size(), 1u);
    const eng::GuiLabel& label = labels.front();
    EXPECT_EQ(label.style.font_size, c.size);
    EXPECT_FLOAT_EQ(label.rect.x, 0.0f);
    EXPECT_FLOAT_EQ(label.rect.y, 0.0f);
    EXPECT_FLOAT_EQ(label.rect.width, static_cast<float>(c.width));
    EXPECT_FLOAT_EQ(label.rect.height, static_cast<float>(c.size));
    EXPECT_EQ(label.style.alignment, eng::TextAnchor::upper_left);
    EXPECT_EQ(label.style.colour, glm::vec4(0.0f, 0.0f, 0.5f, 1.0f));
  }
}

TEST(FPSDisplaySmoothing, FollowsRealFrameTimeWhilePaused) {
  WidgetWorld w;
  w.world().time().time_scale = 0.0f;
  auto& display = w.world().create("Readout").add_component<game::FPSDisplay>();
  // Each frame moves a tenth of the way to the frame time: after n frames of 0.02 s from 0,
  // 0.02 × (1 − 0.9^n).
  int done = 0;
  for (int n : {1, 2, 5, 20, 60}) {
    SCOPED_TRACE("after " + std::to_string(n) + " frames");
    // n counts frames from the start, so just the difference is run: 1, 1, 3, 15 and 40 frames.
    w.frames(n - done, 0.02);
    done = n;
    EXPECT_NEAR(display.deltaTime, 0.02 * (1.0 - std::pow(0.9, n)), 1e-6);
  }
  EXPECT_EQ(w.world().time().game_time, 0.0) << "the game stayed paused";
  // After 360 frames in all, the rest of the gap, 0.02 × 0.9^360, is far too small to show in the
  // text.
  w.frames(300, 0.02);
  ASSERT_EQ(w.world().gui().labels().size(), 1u);
  EXPECT_EQ(w.world().gui().labels().front().text, "20.0 ms (50 fps)");
}

TEST(FPSDisplaySmoothing, TheLabelShowsTheValueOfThisFrame) {
  // One frame of 0.2 s from 0 smooths to 0.02 s.
  WidgetWorld w;
  w.world().create("Readout").add_component<game::FPSDisplay>();
  // A label made before the smoothing step would still read "0.0 ms (0 fps)" here.
  w.frame(0.2);
  ASSERT_EQ(w.world().gui().labels().size(), 1u);
  EXPECT_EQ(w.world().gui().labels().front().text, "20.0 ms (50 fps)");
}

TEST(FPSDisplayReadout, ShowsMillisecondsToOneDecimalAndWholeFramesPerSecond) {
  struct Case {
    float delta_time;
    std::string text;
  };
  // The rate is rounded to nearest, not truncated: 1 / 0.007 is 142.9 and shows as 143.
  const std::vector<Case> cases = {
      {0.02f, "20.0 ms (50 fps)"}, {1.0f / 60.0f, "16.7 ms (60 fps)"}, {0.007f, "7.0 ms (143 fps)"},
      {0.03f, "30.0 ms (33 fps)"}, {0.25f, "250.0 ms (4 fps)"},        {0.01234f, "12.3 ms (81 fps)"},
      {0.0f, "0.0 ms (0 fps)"},  // nothing measured yet: no infinite rate
  };
  for (const Case& c : cases) {
    EXPECT_EQ(game::FPSDisplay::readout(c.delta_time), c.text) << "deltaTime " << c.delta_time;
  }
}

}  // namespace

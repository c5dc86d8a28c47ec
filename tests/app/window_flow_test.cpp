// The window's settings in a real window on a virtual display: the frame-rate cap paces the
// frames drawn (the armory's turning gun draws every frame), full screen and the window size
// apply at once, and the window opens as it was left. Skipped where xvfb-run is missing
// (scripts/install-deps.sh --test installs it).

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

#include "process.h"

namespace {

namespace fs = std::filesystem;

struct WindowReport {
  std::string shape;  // "1920x1080 full screen, at most 30 frames a second"
  double period_ms = 0;
  double asleep_ms = 0;
};

// Every answer of the window command, in order.
std::vector<WindowReport> reports(const std::string& out) {
  std::vector<WindowReport> found;
  std::regex line("window: ([^;\n]*); frames ([0-9.]+) ms apart, ([0-9.]+) ms of it asleep");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it)
    found.push_back({(*it)[1], std::stod((*it)[2]), std::stod((*it)[3])});
  return found;
}

class WindowFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_support::virtual_display_available()) GTEST_SKIP() << "xvfb-run is missing";
    save_ = fs::temp_directory_path() / ("korvalent-window-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(save_);
  }
  void TearDown() override { fs::remove_all(save_); }
  testing_support::ProcessResult run(const std::string& commands, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--console", "--seed", "7", "--save-dir", save_.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return testing_support::run_korvalent_in_window(args, commands + "quit\n");
  }
  fs::path save_;
};

TEST_F(WindowFlow, TheFrameRateCapPacesTheFramesDrawn) {
  auto result =
      run("frames 30\npress Hide\nframes 2\npress playbtn\nframes 3\npress MissionsSelection\nframes 5\n"
          "setting fps_cap 30\nwait 0.6\nwindow\nsetting fps_cap off\nwait 0.6\nwindow\n"
          "setting fps_cap 60\nwait 0.6\nwindow\n");
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
  const std::vector<WindowReport> r = reports(result.out);
  ASSERT_EQ(r.size(), 3u) << result.out;
  EXPECT_EQ(r[0].shape, "1280x720 windowed, at most 30 frames a second");
  EXPECT_EQ(r[1].shape, "1280x720 windowed, no frame-rate cap");
  EXPECT_EQ(r[2].shape, "1280x720 windowed, at most 60 frames a second");
  // A cap makes frames at least its period apart, however fast they are drawn.
  EXPECT_GE(r[0].period_ms, 33.0) << result.out;
  EXPECT_GE(r[2].period_ms, 16.4) << result.out;
  // Without one the loop never sleeps.
  EXPECT_EQ(r[1].asleep_ms, 0.0) << result.out;
  // Where the uncapped frames come faster than the cap, the capped loop sleeps off what is left
  // of its frames' time (a machine too busy to draw 30 a second has nothing to sleep off; one
  // under load may sleep less than the uncapped frames promise, but not never).
  if (r[1].period_ms < 25.0) {
    EXPECT_GT(r[0].asleep_ms, 0.0) << result.out;
  }
}

TEST_F(WindowFlow, FullScreenAndTheWindowSizeApplyAtOnceAndAreKept) {
  auto first =
      run("frames 5\nwindow\nsetting fullscreen on\nframes 5\nwindow\n"
          // A size picked while full screen is taken when the window comes back.
          "setting resolution 800x600\nframes 5\nwindow\nsetting fullscreen off\nframes 5\nwindow\n");
  ASSERT_EQ(first.exit_code, 0) << first.out << first.err;
  const std::vector<WindowReport> r = reports(first.out);
  ASSERT_EQ(r.size(), 4u) << first.out;
  EXPECT_EQ(r[0].shape, "1280x720 windowed, at most 60 frames a second");
  EXPECT_EQ(r[1].shape, "1920x1080 full screen, at most 60 frames a second");
  EXPECT_EQ(r[2].shape, "1920x1080 full screen, at most 60 frames a second");
  EXPECT_EQ(r[3].shape, "800x600 windowed, at most 60 frames a second");

  auto again = run("frames 5\nwindow\nsetting resolution\n");
  const std::vector<WindowReport> kept = reports(again.out);
  ASSERT_EQ(kept.size(), 1u) << again.out << again.err;
  EXPECT_EQ(kept[0].shape, "800x600 windowed, at most 60 frames a second") << "the window opens as it was left";
  EXPECT_NE(again.out.find("resolution = 800x600"), std::string::npos);

  // --fullscreen wins for one run and changes no setting.
  auto forced = run("frames 5\nwindow\nsetting fullscreen\n", {"--fullscreen"});
  const std::vector<WindowReport> full = reports(forced.out);
  ASSERT_EQ(full.size(), 1u) << forced.out << forced.err;
  EXPECT_EQ(full[0].shape, "1920x1080 full screen, at most 60 frames a second");
  EXPECT_NE(forced.out.find("fullscreen = off"), std::string::npos);
}

// In a window, drawframes counts frames swapped to the screen, and timings says how long the
// swap took and what of it held the main thread: on the main thread itself, or on the render thread
// with the main thread's share being the hand-over.
struct TimedWindow {
  const char* name;
  std::vector<std::string> options;
  bool render_thread;
};

class WindowTimings : public WindowFlow, public ::testing::WithParamInterface<TimedWindow> {};

TEST_P(WindowTimings, DrawnFramesAreCountedAndTheSwapIsTimed) {
  auto result =
      run("frames 30\npress Hide\nframes 2\npress playbtn\nframes 3\npress MissionsSelection\nframes 5\n"
          "setting fps_cap off\ndrawframes 20\ntimings 20\n",
          GetParam().options);
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
  std::smatch drew;
  ASSERT_TRUE(std::regex_search(result.out, drew,
                                std::regex("drew 20 frames: ([0-9.]+) fps, at most ([0-9]+) draw calls, ([0-9]+) "
                                           "vertices; CPU a frame ([0-9.]+) ms in all threads, ([0-9.]+) ms on")))
      << result.out;
  EXPECT_GT(std::stod(drew[1]), 0.0);
  EXPECT_GT(std::stoi(drew[2]), 0) << "the armory's gun and the menu are drawn";
  EXPECT_GT(std::stoll(drew[3]), 0);
  EXPECT_GE(std::stod(drew[4]), std::stod(drew[5])) << "the main thread is one of the threads";
  std::smatch timed;
  if (!GetParam().render_thread) {
    ASSERT_TRUE(std::regex_search(result.out, timed,
                                  std::regex("drawing ([0-9.]+) ms \\(submitting ([0-9.]+), waiting ([0-9.]+)\\), "
                                             "swap ([0-9.]+) ms \\(waiting ([0-9.]+)\\), main thread ([0-9.]+) ms")))
        << result.out;
    const double swap = std::stod(timed[4]);
    EXPECT_GT(swap, 0.0) << result.out;
    EXPECT_LE(std::stod(timed[5]), swap + 1e-3);
    EXPECT_GE(std::stod(timed[6]), swap + std::stod(timed[1]) - 2e-3) << "the swap is part of the frame";
    EXPECT_EQ(result.out.find("render thread "), std::string::npos) << result.out;
    return;
  }
  ASSERT_TRUE(std::regex_search(result.out, timed,
                                std::regex("drawing ([0-9.]+) ms \\(submitting ([0-9.]+), waiting ([0-9.]+)\\), "
                                           "handing over ([0-9.]+) ms, main thread ([0-9.]+) ms")))
      << result.out;
  EXPECT_GE(std::stod(timed[5]), std::stod(timed[4]) + std::stod(timed[1]) - 2e-3)
      << "the hand-over is part of the main thread's frame";
  std::smatch rendered;
  ASSERT_TRUE(std::regex_search(result.out, rendered,
                                std::regex("render thread ([0-9]+) frames: drawing ([0-9.]+) ms \\(submitting "
                                           "([0-9.]+), waiting ([0-9.]+)\\), swap ([0-9.]+) ms \\(waiting "
                                           "([0-9.]+)\\), render thread ([0-9.]+) ms a frame")))
      << result.out;
  EXPECT_EQ(std::stoi(rendered[1]), 20) << "every frame timed was drawn and swapped on the render thread";
  const double swap = std::stod(rendered[5]);
  EXPECT_GT(swap, 0.0) << result.out;
  EXPECT_LE(std::stod(rendered[6]), swap + 1e-3);
  EXPECT_GT(std::stod(rendered[2]), 0.0) << "the render thread drew nothing";
  EXPECT_GE(std::stod(rendered[7]), swap + std::stod(rendered[2]) - 2e-3);
}

INSTANTIATE_TEST_SUITE_P(Drawing, WindowTimings,
                         ::testing::Values(TimedWindow{"OnARenderThread", {}, true},
                                           TimedWindow{"OnTheMainThread", {"--no-render-thread"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

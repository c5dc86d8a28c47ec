// The render thread shows the frames handed to it in order, each whole, on its own thread; the
// game thread records the next frame meanwhile and waits only for the frame before; work run on
// the render thread comes after the frame in flight; stopping shows what was handed over, then
// lets the surface go and joins.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "call_log_renderer.h"
#include "engine/render/render_thread.h"

namespace eng {
namespace {

using namespace std::chrono_literals;
using test::CallLogRenderer;

// A surface that keeps, at each present, the calls the renderer received since the one before.
class ShownFrames : public RenderSurface {
 public:
  explicit ShownFrames(CallLogRenderer& renderer) : renderer_(renderer) {}
  void attach() override {
    std::lock_guard lock(mutex_);
    attached_on = std::this_thread::get_id();
    ++attaches;
  }
  void present() override {
    std::lock_guard lock(mutex_);
    presented_on = std::this_thread::get_id();
    frames.push_back(std::move(renderer_.calls));
    renderer_.calls.clear();
  }
  void detach() override {
    std::lock_guard lock(mutex_);
    detached_on = std::this_thread::get_id();
    ++detaches;
  }
  std::vector<std::vector<std::string>> shown() {
    std::lock_guard lock(mutex_);
    return frames;
  }

  std::thread::id attached_on, presented_on, detached_on;
  int attaches = 0;
  int detaches = 0;

 private:
  CallLogRenderer& renderer_;
  std::mutex mutex_;
  std::vector<std::vector<std::string>> frames;
};

// Frame n: begins n pixels wide, fills n rectangles, each marked with n, and ends.
void record_frame(Renderer& r, int n) {
  r.begin_frame(n, 1, {0, 0, 0, 1});
  for (int i = 0; i < n % 7 + 1; ++i) r.draw_text({0, 0, 1, 1}, "frame " + std::to_string(n), {});
  r.end_frame();
}

std::vector<std::string> expected_frame(int n) {
  CallLogRenderer log;
  record_frame(log, n);
  return log.calls;
}

// A renderer whose frames take as long as the test keeps its gate shut.
class GatedRenderer : public CallLogRenderer {
 public:
  void end_frame() override {
    entered.set_value();
    gate.wait();
    CallLogRenderer::end_frame();
  }
  std::promise<void> entered;
  std::shared_future<void> gate;
};

TEST(RenderThread, ShowsEveryFrameWholeAndInOrderOnItsOwnThread) {
  CallLogRenderer renderer;
  ShownFrames surface(renderer);
  constexpr int kFrames = 400;
  {
    RenderThread thread(surface, renderer);
    RenderRecorder recorder;
    for (int n = 1; n <= kFrames; ++n) {
      recorder.record_into(thread.recording());
      record_frame(recorder, n);
      thread.submit();
    }
    const RenderThreadTimings timings = thread.take_timings();
    EXPECT_EQ(timings.frames, kFrames);
    EXPECT_GE(timings.replaying, timings.replaying_waiting);
    EXPECT_GE(timings.present, timings.present_waiting);
  }
  const auto shown = surface.shown();
  ASSERT_EQ(shown.size(), static_cast<std::size_t>(kFrames));
  for (int n = 1; n <= kFrames; ++n) ASSERT_EQ(shown[n - 1], expected_frame(n)) << "frame " << n;
  EXPECT_NE(surface.presented_on, std::this_thread::get_id());
  EXPECT_EQ(surface.presented_on, surface.attached_on);
  EXPECT_EQ(surface.detached_on, surface.attached_on);
  EXPECT_EQ(surface.attaches, 1);
  EXPECT_EQ(surface.detaches, 1);
}

TEST(RenderThread, RecordsTheNextFrameWhileOneIsDrawnAndWaitsOnlyForThatOne) {
  GatedRenderer renderer;
  std::promise<void> open;
  renderer.gate = open.get_future().share();
  ShownFrames surface(renderer);
  RenderThread thread(surface, renderer);
  RenderRecorder recorder;

  recorder.record_into(thread.recording());
  record_frame(recorder, 1);
  thread.submit();
  renderer.entered.get_future().wait();  // frame 1 is being drawn and held there
  // The game thread's buffer is free: frame 2 records while frame 1 is still on the render thread.
  FrameRecording& second = thread.recording();
  recorder.record_into(second);
  record_frame(recorder, 2);
  std::atomic<bool> handed{false};
  std::thread game([&] {
    thread.submit();
    handed = true;
  });
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(handed) << "frame 2 was handed over while frame 1 was still drawn";
  EXPECT_TRUE(surface.shown().empty()) << "frame 1 was shown before it was drawn to its end";
  renderer.entered = {};  // frame 2's end
  open.set_value();
  game.join();
  EXPECT_TRUE(handed);
  thread.wait_idle();
  const auto shown = surface.shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], expected_frame(1));
  EXPECT_EQ(shown[1], expected_frame(2));
}

TEST(RenderThread, NeverShowsAFrameCutShort) {
  CallLogRenderer renderer;
  ShownFrames surface(renderer);
  RenderThread thread(surface, renderer);
  RenderRecorder recorder;
  recorder.record_into(thread.recording());
  recorder.begin_frame(3, 1, {0, 0, 0, 1});
  recorder.fill_rect({0, 0, 1, 1}, {1, 1, 1, 1});  // the painting stopped here, without end_frame
  thread.submit();
  recorder.record_into(thread.recording());
  record_frame(recorder, 4);
  thread.submit();
  EXPECT_EQ(thread.take_timings().frames, 1);
  const auto shown = surface.shown();
  ASSERT_EQ(shown.size(), 1u);
  // The cut frame's calls were replayed (their resources are made) but it was never presented:
  // what shows is the whole frame after it.
  std::vector<std::string> expected = {"begin 3x1 rgba(0,0,0,1)", "fill [0,0 1x1] rgba(1,1,1,1)"};
  for (const std::string& line : expected_frame(4)) expected.push_back(line);
  EXPECT_EQ(shown[0], expected);
}

TEST(RenderThread, WorkRunsOnTheRenderThreadAfterTheFrameInFlight) {
  CallLogRenderer renderer;
  ShownFrames surface(renderer);
  RenderThread thread(surface, renderer);
  RenderRecorder recorder;
  recorder.record_into(thread.recording());
  record_frame(recorder, 5);
  thread.submit();
  std::thread::id ran_on;
  std::size_t frames_shown_before = 0;
  thread.run([&](Renderer& r) {
    ran_on = std::this_thread::get_id();
    frames_shown_before = surface.shown().size();
    EXPECT_EQ(&r, &renderer);
  });
  EXPECT_EQ(ran_on, surface.attached_on);
  EXPECT_NE(ran_on, std::this_thread::get_id());
  EXPECT_EQ(frames_shown_before, 1u) << "the work overtook the frame handed over before it";

  EXPECT_THROW(thread.run([](Renderer&) { throw std::runtime_error("no pixels"); }), std::runtime_error);
  // The thread goes on after work that failed.
  recorder.record_into(thread.recording());
  record_frame(recorder, 6);
  thread.submit();
  thread.wait_idle();
  EXPECT_EQ(surface.shown().size(), 2u);
}

TEST(RenderThread, StoppingShowsWhatWasHandedOverThenJoins) {
  CallLogRenderer renderer;
  ShownFrames surface(renderer);
  RenderThread thread(surface, renderer);
  RenderRecorder recorder;
  recorder.record_into(thread.recording());
  record_frame(recorder, 8);
  thread.submit();
  thread.stop();
  EXPECT_EQ(surface.shown().size(), 1u) << "the frame handed over last was dropped";
  EXPECT_EQ(surface.detaches, 1);
  thread.stop();  // again: nothing
  EXPECT_EQ(surface.detaches, 1);
  // Stopped, the renderer is the caller's: work runs at once, here.
  std::thread::id ran_on;
  thread.run([&](Renderer&) { ran_on = std::this_thread::get_id(); });
  EXPECT_EQ(ran_on, std::this_thread::get_id());
  thread.wait_idle();  // returns: nothing is in flight
}

}  // namespace
}  // namespace eng

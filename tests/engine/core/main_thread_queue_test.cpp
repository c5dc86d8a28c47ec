// Work posted from other threads runs on the main thread, in the order each thread posted it,
// at the world's fixed point of the frame: after the clocks advance, before any start step.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/main_thread_queue.h"
#include "support/world_test_support.h"

namespace {

using eng::test::HeadlessWorld;

TEST(MainThreadQueue, WorkPostedFromManyThreadsAllRunsOnTheMainThreadInEachThreadsOrder) {
  eng::MainThreadQueue queue;
  constexpr int kThreads = 4;
  constexpr int kPostsEach = 500;
  std::vector<std::vector<int>> seen(kThreads);
  std::atomic<int> off_main{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPostsEach; ++i) {
        queue.post([&, t, i] {
          if (!queue.on_main_thread()) ++off_main;
          seen[static_cast<std::size_t>(t)].push_back(i);
        });
      }
    });
  }
  std::size_t ran = 0;
  // The main thread drains while the others still post, as frames would.
  while (ran < static_cast<std::size_t>(kThreads * kPostsEach)) {
    ran += queue.run_posted();
    std::this_thread::yield();
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(queue.run_posted(), 0u);
  EXPECT_EQ(off_main.load(), 0);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[static_cast<std::size_t>(t)].size(), static_cast<std::size_t>(kPostsEach)) << "thread " << t;
    for (int i = 0; i < kPostsEach; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(t)][static_cast<std::size_t>(i)], i);
  }
}

TEST(MainThreadQueue, TheWorldRunsPostedWorkInItsFrameAfterTheClocksAndBeforeTheStartSteps) {
  HeadlessWorld h;
  h.probe("early");
  h.frame();
  h.probe("late");
  double game_time_seen = -1.0;
  std::thread([&] {
    h.world().main_thread_queue().post([&] {
      h.journal().add("posted");
      game_time_seen = h.world().time().game_time;
    });
  }).join();
  EXPECT_EQ(h.world().main_thread_queue().pending(), 1u);  // nothing runs outside a frame
  h.journal().take();
  h.frame();
  const std::vector<std::string> lines = eng::test::hooks_only(h.journal().take());
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "frame 2");
  EXPECT_EQ(lines[1], "posted");
  EXPECT_EQ(
      std::vector<std::string>(lines.begin() + 2, lines.end()),
      (std::vector<std::string>{"late.start", "early.update", "late.update", "early.late_update", "late.late_update"}));
  EXPECT_NEAR(game_time_seen, 2 * eng::test::kFrameTime, 1e-6);  // the clocks had advanced
}

TEST(MainThreadQueue, WorkPostedWhileThePostedWorkRunsWaitsForTheNextFrame) {
  HeadlessWorld h;
  int runs = 0;
  std::function<void()> again = [&] {
    ++runs;
    h.world().main_thread_queue().post(again);
  };
  h.world().main_thread_queue().post(again);
  h.frame();
  EXPECT_EQ(runs, 1);
  h.frames(3);
  EXPECT_EQ(runs, 4);
}

}  // namespace

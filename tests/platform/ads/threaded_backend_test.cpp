// A backend whose platform answers on a thread of its own, as a phone's ad SDK does: it posts
// each answer to the world's main-thread queue, so the game hears it on the main thread, in the
// frame's platform-event step, never on the backend's thread.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "platform/ads/video_network.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Ends every shown ad on a thread of its own, a few milliseconds later.
class ThreadedVideoNetwork : public platform::VideoNetwork {
 public:
  explicit ThreadedVideoNetwork(eng::World& world) : world_(world) {}
  ~ThreadedVideoNetwork() override {
    for (auto& thread : threads_) thread.join();
  }
  bool is_initialized() const override { return true; }
  void initialize(const std::string&) override {}
  bool is_ready() const override { return true; }
  void show() override {}
  void show(std::function<void(platform::VideoResult)> on_result) override {
    threads_.emplace_back([this, on_result = std::move(on_result)] {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      world_.main_thread_queue().post([on_result] { on_result(platform::VideoResult::finished); });
    });
  }
  void join() {
    for (auto& thread : threads_) thread.join();
    threads_.clear();
  }

 private:
  eng::World& world_;
  std::vector<std::thread> threads_;
};

// Shows an ad when asked and keeps where and when it heard the result.
class RewardWatcher : public eng::Script<RewardWatcher> {
 public:
  static constexpr std::string_view kClassName = "RewardWatcher";
  platform::VideoNetwork* network = nullptr;
  std::vector<std::string>* journal = nullptr;
  std::thread::id heard_on;
  int results = 0;
  void watch() {
    network->show([this](platform::VideoResult result) {
      heard_on = std::this_thread::get_id();
      if (result == platform::VideoResult::finished) ++results;
      journal->push_back("result");
    });
  }
  void update() override { journal->push_back("update"); }
};

TEST(ThreadedBackend, AResultFromTheBackendsThreadReachesTheGameOnTheMainThreadBeforeTheFramesSteps) {
  eng::World world(std::make_shared<eng::Log>());
  ThreadedVideoNetwork network(world);
  std::vector<std::string> journal;
  auto& watcher = world.create("Watcher").add_component<RewardWatcher>();
  watcher.network = &network;
  watcher.journal = &journal;
  world.run_frames(1, kFrame);

  for (int ad = 1; ad <= 3; ++ad) {
    watcher.watch();
    network.join();  // the answer is posted, and no game code has run for it yet
    EXPECT_EQ(watcher.results, ad - 1);
    journal.clear();
    world.run_frames(1, kFrame);
    EXPECT_EQ(watcher.results, ad);
    EXPECT_EQ(watcher.heard_on, std::this_thread::get_id());
    EXPECT_EQ(journal, (std::vector<std::string>{"result", "update"}));
  }
}

}  // namespace

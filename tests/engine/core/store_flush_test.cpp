// The world's calm moments, when the store is told to get what was written into the file: a
// scene load (after the old scene's last writes), the app leaving the foreground, and quit
// (after the components' quit handlers wrote). Every frame polls the store for news of its
// background commits; nothing else waits for the file.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/store/cached_store.h"
#include "support/world_test_support.h"

namespace eng {
namespace {

using test::HeadlessWorld;
using test::Probe;
using Lines = std::vector<std::string>;

// A store that writes down each save, flush and poll, in order.
class RecordingStore final : public CachedStore {
 public:
  bool flush() override {
    events.push_back("flush");
    return is_saving();
  }
  void poll() override { ++polls; }

  Lines events;
  int polls = 0;

 protected:
  bool save(const Changes& changes, Urgency) override {
    std::string line = "save";
    for (const auto& change : changes) line += " " + std::string(change.first);
    events.push_back(line);
    return true;
  }
};

struct CalmMoment {
  const char* name;
  std::function<void(World&)> act;
  Lines events;  // what the store heard after the scene's first frames
};

void PrintTo(const CalmMoment& moment, std::ostream* out) { *out << moment.name; }

class StoreFlushTest : public ::testing::TestWithParam<CalmMoment> {
 protected:
  StoreFlushTest() {
    auto store = std::make_unique<RecordingStore>();
    store_ = store.get();
    w_.world().set_store(std::move(store));
    w_.world().scenes().add("Main_Menu", [this](World& world) {
      // Writes on its way out, as a level's scripts keep their progress.
      Probe& menu = world.create("Menu").add_component<Probe>(w_.journal(), "menu");
      menu.react = [](Probe& self, std::string_view hook) {
        if (hook == "on_destroy") self.world().store().set_int("LeftMenu", 1);
        if (hook == "application_quit") self.world().store().set_int("QuitSeen", 1);
      };
    });
    w_.world().scenes().add("Gameplay", [](World&) {});
  }

  HeadlessWorld w_;
  RecordingStore* store_ = nullptr;
};

TEST_P(StoreFlushTest, FlushesAtTheCalmMomentAfterWhatWasWrittenThere) {
  w_.world().load_scene_now(0);
  w_.frames(3);
  store_->events.clear();
  GetParam().act(w_.world());
  EXPECT_EQ(store_->events, GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, StoreFlushTest,
    ::testing::Values(CalmMoment{"SceneLoad",
                                 [](World& world) {
                                   world.load_scene(1);
                                   world.frame(1.0 / 60.0);
                                 },
                                 {"save LeftMenu", "flush"}},
                      CalmMoment{
                          "AppToBackground", [](World& world) { world.set_application_paused(true); }, {"flush"}},
                      CalmMoment{"AppBackAgain",
                                 [](World& world) {
                                   world.set_application_paused(true);
                                   world.set_application_paused(false);
                                 },
                                 {"flush"}},
                      CalmMoment{"Quit", [](World& world) { world.request_quit(); }, {"save QuitSeen", "flush"}},
                      CalmMoment{"PlainFrames", [](World& world) { world.run_frames(5, 1.0 / 60.0); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoreFlushPoll, EveryFramePollsTheStoreOnce) {
  HeadlessWorld w;
  auto store = std::make_unique<RecordingStore>();
  RecordingStore& recording = *store;
  w.world().set_store(std::move(store));
  w.frames(7);
  EXPECT_EQ(recording.polls, 7);
  EXPECT_EQ(recording.events, Lines{});
}

}  // namespace
}  // namespace eng

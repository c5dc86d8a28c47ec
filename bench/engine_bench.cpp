// The cost of the engine's frame: per-frame steps, routines and lookups over many objects.

#include <benchmark/benchmark.h>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace {

class Ticker : public eng::Component {
 public:
  int ticks = 0;
  void update() override { ++ticks; }
};

class Waiter : public eng::Component {
 public:
  void start() override { start_routine(loop()); }

 private:
  eng::Routine loop() {
    // Never returns, so each object keeps one routine waiting. At 1/60 s a frame, 0.25 s is about
    // 15 frames, so most frames find these routines still asleep.
    for (;;) co_await eng::seconds(0.25f);
  }
};

std::unique_ptr<eng::World> make_world(int objects) {
  auto world = std::make_unique<eng::World>(std::make_shared<eng::Log>());
  for (int i = 0; i < objects; ++i) {
    eng::Object& o = world->create("Object" + std::to_string(i));
    // Indexes 0, 10, 20 and so on get the tag: 1000 objects give 100 matches.
    o.set_tag(i % 10 == 0 ? "enemyspawner" : "");
    o.add_component<Ticker>();
    o.add_component<Waiter>();
  }
  // Run before any timing, so that work done only on the first frame stays out of the
  // measurements.
  world->frame(1.0 / 60.0);
  return world;
}

void BM_Frame(benchmark::State& state) {
  auto world = make_world(static_cast<int>(state.range(0)));
  for (auto _ : state) world->frame(1.0 / 60.0);
  // Counts objects rather than frames, so the rates for 100, 1000 and 5000 objects can be
  // compared.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Frame)->Arg(100)->Arg(1000)->Arg(5000);

void BM_FindAllWithTag(benchmark::State& state) {
  auto world = make_world(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(world->find_all_with_tag("enemyspawner"));
}
BENCHMARK(BM_FindAllWithTag)->Arg(1000);

void BM_InstantiateAndDestroy(benchmark::State& state) {
  auto world = make_world(0);
  world->templates().add("Menus/Probe", [](eng::World& w) -> eng::Object& {
    eng::Object& root = w.create("Probe");
    // With the root, each instance is 21 objects.
    for (int i = 0; i < 20; ++i) root.add_child("Child").add_component<Ticker>();
    return root;
  });
  for (auto _ : state) {
    eng::Object* panel = world->instantiate("Menus/Probe");
    world->destroy(*panel);
    // Timed with the rest, so the result covers a whole cycle of creating, destroying and one
    // frame.
    world->frame(1.0 / 60.0);
  }
}
BENCHMARK(BM_InstantiateAndDestroy);

}  // namespace

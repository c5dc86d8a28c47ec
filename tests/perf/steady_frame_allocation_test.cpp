// Heap allocations of the main thread in a level-20 fight, counted by the replaced operator new
// this test program is linked with (bench/support/counting_new.cpp). Once the fight has warmed up
// (every list and buffer grown to its size), a frame allocates nothing, nor do the frames where
// something happens: shots, hits, deaths with their ragdolls (whose bodies are made, switched
// off, when the enemy starts, and whose physics entries come from a kept stock). Painted as the
// window paints it (the 3D view and the UI collected and recorded for the render thread), a frame
// allocates nothing either.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

#include "allocation_count.h"
#include "content/story/story_data.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/render/frame_recording.h"
#include "engine/render/headless_renderer.h"
#include "engine/render/ui_painter.h"
#include "engine/store/store.h"
#include "game/core/constants.h"
#include "game/core/game_services.h"
#include "kit/kit.h"
#include "support/game_world.h"
#include "support/kit_world.h"

namespace {

constexpr int kWarmUpFrames = 900;
constexpr int kCountedFrames = 600;

struct Fight {
  bool bot = false;
  // Each frame is painted into a recording, the two recordings taking turns, as in the window.
  bool painted = false;
};

// What the window's draw hook does with the render thread: the painter, kept from frame to frame,
// collects the scene view and walks the UI into a recorder.
class WindowPainting {
 public:
  explicit WindowPainting(eng::World& world) {
    recorder_.set_quality({});
    world.screen().width = 1280;
    world.screen().height = 720;
    world.set_draw_hook([this](eng::World& w) {
      recorder_.record_into(recordings_[frame_++ % 2]);
      painter_.paint_frame(w, recorder_, w.screen().width, w.screen().height);
    });
  }
  int frames() const { return frame_; }
  const eng::FrameRecording& last() const { return recordings_[(frame_ + 1) % 2]; }

 private:
  eng::UiPainter painter_;
  eng::RenderRecorder recorder_;
  eng::FrameRecording recordings_[2];
  int frame_ = 0;
};

struct Counted {
  std::uint64_t allocations = 0;
  int deaths = 0;  // enemies that died in the counted frames
};

int dead_enemies(eng::World& world) {
  int dead = 0;
  for (kit::NpcDamage* npc : world.find_components<kit::NpcDamage>()) dead += npc->dead() ? 1 : 0;
  return dead;
}

// The main thread's allocations over kCountedFrames frames of level 20, after the warm-up.
Counted allocations_in_fight(const Fight& fight) {
  testing_support::GameWorld game(-1);
  eng::World& world = game.world();
  world.random().reseed(20);
  if (!game::story_table(world)) content::install_story_data(world, content::load_story_data(game.data().assets_dir));
  game::Constants::sceneToLoad = 1;
  game::Constants::selectedLevel = 20;
  game::Constants::currentWeapon = 0;
  world.store().set_int("CurrentLevel", 20);
  world.load_scene_now(1);
  std::optional<WindowPainting> painting;
  if (fight.painted) painting.emplace(world);
  game.frames(1);
  EXPECT_TRUE(kit::set_god_mode(world, true));
  EXPECT_TRUE(kit::set_bot(world, fight.bot));
  game.frames(kWarmUpFrames);
  const int dead_before = dead_enemies(world);
  const std::uint64_t before = korvalent_thread_allocation_count();
  game.frames(kCountedFrames);
  const std::uint64_t allocations = korvalent_thread_allocation_count() - before;
  if (painting) {
    EXPECT_EQ(painting->frames(), 1 + kWarmUpFrames + kCountedFrames) << "not every frame was painted";
    // The last frame as the render thread would draw it: the fight's meshes and the HUD's texts.
    EXPECT_TRUE(painting->last().finished());
    eng::HeadlessRenderer drawn;
    painting->last().replay(drawn);
    EXPECT_GT(drawn.mesh_items(), 100u) << "the level's 3D view was not recorded";
    EXPECT_TRUE(std::any_of(drawn.commands().begin(), drawn.commands().end(), [](const eng::DrawCommand& c) {
      return c.kind == eng::DrawCommand::Kind::text;
    })) << "the HUD's texts were not recorded";
    world.set_draw_hook(nullptr);
  }
  return {allocations, dead_enemies(world) - dead_before};
}

TEST(SteadyFrameAllocations, AFightWithoutDeathsAllocatesNothingFrameByFrame) {
  // The player stands; the enemies see him, close in and shoot (he takes no damage).
  const Counted counted = allocations_in_fight({.bot = false});
  RecordProperty("allocations", static_cast<int>(counted.allocations));
  EXPECT_EQ(counted.allocations, 0u) << "over " << kCountedFrames << " frames";
}

TEST(SteadyFrameAllocations, TheBotsFightWithItsKillsAllocatesNothing) {
  // The bot fights: it shoots, enemies are hit, die and fall as ragdolls.
  const Counted counted = allocations_in_fight({.bot = true});
  RecordProperty("allocations", static_cast<int>(counted.allocations));
  ASSERT_GT(counted.deaths, 0) << "no enemy died in the counted frames, so deaths were not measured";
  EXPECT_EQ(counted.allocations, 0u) << "over " << kCountedFrames << " frames with " << counted.deaths << " deaths";
}

TEST(SteadyFrameAllocations, TheBotsFightPaintedAsTheWindowPaintsItAllocatesNothing) {
  const Counted counted = allocations_in_fight({.bot = true, .painted = true});
  RecordProperty("allocations", static_cast<int>(counted.allocations));
  ASSERT_GT(counted.deaths, 0) << "no enemy died in the counted frames, so deaths were not measured";
  EXPECT_EQ(counted.allocations, 0u) << "over " << kCountedFrames << " painted frames with " << counted.deaths
                                     << " deaths";
}

TEST(SteadyFrameAllocations, ShowingAndHidingATreeOfObjectsAllocatesNothing) {
  // What a weapon switch does: a gun's object, with its parts below it, hidden and shown again.
  eng::World world(std::make_shared<eng::Log>());
  eng::Object& gun = world.create("Gun");
  for (const char* part : {"Barrel", "Stock", "Sight"}) gun.add_child(part).add_child("Detail");
  world.run_frames(1, 1.0 / 60.0);
  gun.set_active(false);
  gun.set_active(true);
  const std::uint64_t before = korvalent_thread_allocation_count();
  for (int i = 0; i < 10; ++i) {
    gun.set_active(false);
    gun.set_active(true);
  }
  EXPECT_EQ(korvalent_thread_allocation_count() - before, 0u);
  EXPECT_TRUE(gun.child("Barrel")->active_in_hierarchy());
}

class EntryCounter : public eng::Component {
 public:
  void trigger_entered(eng::Object&) override { ++entries; }
  int entries = 0;
};

TEST(SteadyFrameAllocations, WalkingInAndOutOfATriggerAllocatesNothing) {
  // What a pickup or a level trigger sees: a character coming in, again and again.
  kit::test::KitWorld w;
  w.floor();
  auto& counter =
      kit::make_trigger(w.world(), {.position = {0, 1, -3}, .size = {2, 2, 2}}).add_component<EntryCounter>();
  eng::Object& walker = w.world().create("Walker");
  walker.add_component<kit::CapsuleCollider>(0.35f, 1.8f);
  const auto visit = [&] {
    walker.transform().position = {0, 0, -3};
    w.frames(2);
    walker.transform().position = {0, 0, 3};
    w.frames(2);
  };
  visit();
  const int entered = counter.entries;
  const std::uint64_t before = korvalent_thread_allocation_count();
  for (int i = 0; i < 10; ++i) visit();
  EXPECT_EQ(korvalent_thread_allocation_count() - before, 0u);
  EXPECT_EQ(counter.entries, entered + 10) << "the entries were not all reported";
}

}  // namespace

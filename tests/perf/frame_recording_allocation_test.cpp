// Recording a fight's frames for the render thread allocates nothing once the two recordings have
// grown to a fight's size, though the number of meshes, models, texts and views changes from frame
// to frame as enemies come, fall and the HUD's texts change.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "allocation_count.h"
#include "engine/render/frame_recording.h"
#include "engine/render/scene_view.h"

namespace {

// A fight-sized frame; frame decides how many of each thing there are this time.
void paint_fight_frame(eng::Renderer& r, int frame, const std::shared_ptr<const eng::Model>& model,
                       const std::vector<glm::mat4>& skin, eng::SceneView& scene) {
  scene.has_camera = true;
  scene.items.resize(180 + frame % 9);
  for (std::size_t i = 0; i < scene.items.size(); ++i) scene.items[i].material = i % 2 ? "concrete" : "crate_wood";
  scene.models.resize(12 + frame % 5);
  for (eng::ModelDrawItem& m : scene.models) {
    m.model = model;
    m.skin = &skin;
  }
  scene.effects.resize(40 + frame % 13);
  scene.lights.resize(frame % 3);
  r.begin_frame(1280, 720, {0, 0, 0, 1});
  r.draw_meshes(scene);
  r.set_clip(eng::Rect{0, 0, 640, 360});
  for (int i = 0; i < 30 + frame % 4; ++i) {
    char line[96];
    const int size =
        std::snprintf(line, sizeof line, "enemies left: %d of a wave of twenty, long enough for the heap", frame % 17);
    r.draw_text({0, 0, 100, 20}, std::string_view(line, static_cast<std::size_t>(size)), {});
    r.draw_image({0, 0, 10, 10}, "hud_grenade_button", {1, 1, 1, 1}, eng::Fill{eng::FillMethod::radial, 0.5f});
  }
  r.set_clip(std::nullopt);
  r.end_frame();
}

TEST(RecordingAllocations, ASteadyFightFrameIsRecordedWithoutAllocating) {
  auto model = std::make_shared<eng::Model>();
  const std::vector<glm::mat4> skin(40, glm::mat4(1.0f));
  eng::SceneView scene;
  eng::FrameRecording recordings[2];
  eng::RenderRecorder recorder;
  recorder.set_quality({});
  const auto frame = [&](int n) {
    recorder.record_into(recordings[n % 2]);
    paint_fight_frame(recorder, n, model, skin, scene);
  };
  for (int n = 0; n < 400; ++n) frame(n);  // every count has been at its largest in both buffers
  const std::uint64_t before = korvalent_thread_allocation_count();
  for (int n = 400; n < 1000; ++n) frame(n);
  EXPECT_EQ(korvalent_thread_allocation_count() - before, 0u) << "over 600 recorded frames";
  EXPECT_TRUE(recordings[0].finished() && recordings[1].finished());
}

}  // namespace

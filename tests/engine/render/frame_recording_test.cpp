// A recorded frame replays exactly the calls that were made, with every argument, in order; it
// owns what they refer to (texts, sprite names, 3D views, skinning matrices), so the caller may
// change or free them once recorded; a quality set between frames goes ahead of the next frame.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "call_log_renderer.h"
#include "engine/render/frame_recording.h"

namespace eng {
namespace {

using test::CallLogRenderer;

// A 3D view with something of each kind, told apart by seed.
SceneView scene_with_everything(float seed) {
  SceneView scene;
  scene.has_camera = true;
  scene.eye = {seed, 2.0f, 3.0f};
  DrawItem wall;
  wall.material = "a material name long enough to live on the heap";
  wall.model[3][0] = seed;
  scene.items = {wall, DrawItem{.material = "brick"}};
  scene.view_items = {DrawItem{.material = "gunmetal"}};
  auto model = std::make_shared<Model>();
  model->meshes.resize(2);
  scene.models.push_back({.model = model, .tint = {0.5f, 0.5f, 0.5f, 1.0f}});
  scene.lights = {{.position = {1.0f, seed, 0.0f}}};
  scene.effects = {{.position = {0.0f, 0.0f, seed}}};
  scene.hit_markers = {{.from = {seed, 0.0f, 0.0f}}};
  scene.environment.fog_density = 0.02f;
  return scene;
}

// One frame that uses every call and every kind of argument.
void paint_sample(Renderer& r, const SceneView& scene, const SceneView& viewport) {
  r.begin_frame(1280, 720, {0.1f, 0.2f, 0.3f, 1.0f});
  r.draw_meshes(scene);
  r.fill_rect({0, 0, 1280, 720}, {1.0f, 0.0f, 0.0f, 0.25f});
  r.set_clip(Rect{10, 20, 300, 400});
  r.fill_rect({5, 6, 7, 8}, {0.0f, 1.0f, 0.0f, 1.0f}, Fill{FillMethod::radial, 0.3f});
  r.draw_image({1, 2, 3, 4}, "btn_play", {1.0f, 1.0f, 1.0f, 0.5f}, Fill{FillMethod::vertical, 0.75f});
  r.draw_image({1, 2, 3, 4}, "", {1.0f, 1.0f, 1.0f, 1.0f});
  r.draw_meshes(viewport);
  r.set_clip(std::nullopt);
  r.draw_text({100, 200, 300, 50}, "CASH: 1500 and a line long enough to be kept on the heap",
              {.size = 22, .colour = {1.0f, 0.9f, 0.2f, 1.0f}, .alignment = TextAnchor::middle_right, .bold = true});
  r.draw_text({0, 0, 10, 10}, "", {});
  r.end_frame();
}

TEST(FrameRecording, ReplaysExactlyTheCallsMade) {
  const SceneView scene = scene_with_everything(7.0f);
  SceneView viewport = scene_with_everything(9.0f);
  viewport.viewport = Rect{50, 60, 200, 100};
  const std::vector<glm::mat4> skin = {glm::mat4(1.0f), glm::mat4(2.0f)};
  viewport.models[0].skin = &skin;

  CallLogRenderer direct;
  direct.set_quality({.render_scale = 0.5f, .shadow_size = 1024, .soft_shadows = false});
  paint_sample(direct, scene, viewport);

  FrameRecording recording;
  RenderRecorder recorder;
  recorder.record_into(recording);
  recorder.set_quality({.render_scale = 0.5f, .shadow_size = 1024, .soft_shadows = false});
  paint_sample(recorder, scene, viewport);
  EXPECT_TRUE(recording.finished());

  CallLogRenderer replayed;
  recording.replay(replayed);
  EXPECT_EQ(replayed.calls, direct.calls);
  // Replaying again gives the same frame: a replay reads the recording and changes nothing.
  CallLogRenderer again;
  recording.replay(again);
  EXPECT_EQ(again.calls, direct.calls);
}

TEST(FrameRecording, OwnsWhatItsCallsReferTo) {
  FrameRecording recording;
  RenderRecorder recorder;
  recorder.record_into(recording);
  std::string text = "ammo 30/90, a text long enough that it is not kept inside the string";
  std::string sprite = "icon_grenade_with_a_long_name";
  auto scene = std::make_unique<SceneView>(scene_with_everything(4.0f));
  auto skin = std::make_unique<std::vector<glm::mat4>>(3, glm::mat4(5.0f));
  scene->models[0].skin = skin.get();

  CallLogRenderer direct;
  for (Renderer* r : std::initializer_list<Renderer*>{&direct, &recorder}) {
    r->begin_frame(640, 360, {0, 0, 0, 1});
    r->draw_meshes(*scene);
    r->draw_text({0, 0, 100, 20}, text, {});
    r->draw_image({0, 0, 10, 10}, sprite, {1, 1, 1, 1});
    r->end_frame();
  }
  // What the world does after painting: its texts change, its skinning matrices are rewritten,
  // and the view it gathered is gone.
  text.assign(text.size(), 'x');
  sprite.assign(sprite.size(), 'y');
  (*skin)[0] = glm::mat4(-1.0f);
  skin.reset();
  scene.reset();

  CallLogRenderer replayed;
  recording.replay(replayed);
  EXPECT_EQ(replayed.calls, direct.calls);
}

TEST(FrameRecording, EachFrameStartsAfreshAndAQualityWaitsForTheNextFrame) {
  FrameRecording recording;
  RenderRecorder recorder;
  recorder.record_into(recording);
  recorder.begin_frame(100, 100, {0, 0, 0, 1});
  recorder.draw_meshes(scene_with_everything(1.0f));
  recorder.draw_text({0, 0, 1, 1}, "first frame", {});
  recorder.end_frame();
  // Set between frames, as the host does before painting: it belongs to the frame that follows.
  recorder.set_quality({.render_scale = 0.75f});
  // The painter asks for it while painting (a model's detail goes by the world's pixels).
  EXPECT_EQ(recorder.quality().render_scale, 0.75f);
  recorder.begin_frame(200, 100, {0, 0, 0, 1});
  recorder.draw_text({0, 0, 1, 1}, "second frame", {});
  recorder.set_quality({.render_scale = 0.25f});  // inside a frame: kept where it was made
  recorder.end_frame();

  CallLogRenderer direct;
  direct.set_quality({.render_scale = 0.75f});
  direct.begin_frame(200, 100, {0, 0, 0, 1});
  direct.draw_text({0, 0, 1, 1}, "second frame", {});
  direct.set_quality({.render_scale = 0.25f});
  direct.end_frame();
  CallLogRenderer replayed;
  recording.replay(replayed);
  EXPECT_EQ(replayed.calls, direct.calls);
}

TEST(FrameRecording, AFrameCutShortIsNotFinished) {
  FrameRecording recording;
  RenderRecorder recorder;
  recorder.record_into(recording);
  EXPECT_FALSE(recording.finished());
  recorder.begin_frame(100, 100, {0, 0, 0, 1});
  recorder.fill_rect({0, 0, 1, 1}, {1, 1, 1, 1});
  EXPECT_FALSE(recording.finished());
  recorder.end_frame();
  EXPECT_TRUE(recording.finished());
  recorder.begin_frame(100, 100, {0, 0, 0, 1});
  EXPECT_FALSE(recording.finished()) << "a new frame begun is not whole yet";
  EXPECT_EQ(recording.call_count(), 1u);

  PixelImage image;
  std::string why;
  EXPECT_FALSE(recorder.read_pixels(image, why));
  EXPECT_FALSE(why.empty());
}

}  // namespace
}  // namespace eng

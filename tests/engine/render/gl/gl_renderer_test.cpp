// The OpenGL renderer draws fixed scenes off-screen (Mesa's llvmpipe in CI) that match reference
// pictures made by this renderer and kept beside this test, within a tolerance: a textured wall
// in sunlight with its shadow, characters of capsules and spheres, the game's arms holding a gun
// in front of a wall it would sink into, effects. A broken shader, texture lookup, batching or pass order
// changes the picture and fails here. Set KORVALENT_WRITE_REFERENCES=1 to write new references
// (look at them before committing).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/limb_reach.h"
#include "engine/animation/pose.h"
#include "engine/assets/asset_error.h"
#include "engine/assets/model_library.h"
#include "engine/assets/png_image.h"
#include "engine/render/font_library.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/offscreen_context.h"
#include "engine/render/scene_view.h"

namespace eng::gl {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;
const glm::u8vec4 kCheckerA{200, 40, 40, 255};
const glm::u8vec4 kCheckerB{240, 230, 210, 255};

std::filesystem::path references() {
  return std::filesystem::path(KORVALENT_SOURCE_DIR) / "tests/engine/render/gl/references";
}

// A 64x64 checker of 8x8 squares: the only texture the scenes use.
bool test_pictures(std::string_view kind, std::string_view name, PixelImage& out) {
  if (kind != "texture" || name != "checker") return false;
  out.width = out.height = 64;
  out.rgba.clear();
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const glm::u8vec4 c = ((x / 8 + y / 8) % 2) ? kCheckerA : kCheckerB;
      out.rgba.insert(out.rgba.end(), {c.r, c.g, c.b, c.a});
    }
  }
  return true;
}

DrawItem box(glm::vec3 position, glm::vec3 size, glm::vec4 colour, std::string material = {}) {
  return {PrimitiveShape::box, glm::scale(glm::translate(glm::mat4(1.0f), position), size), size, colour,
          std::move(material)};
}

// A camera at eye looking at target, with the renderer's default lens at the test's size.
SceneView camera_at(glm::vec3 eye, glm::vec3 target) {
  SceneView s;
  s.has_camera = true;
  s.eye = eye;
  s.view = glm::lookAt(eye, target, {0.0f, 1.0f, 0.0f});
  const float aspect = static_cast<float>(kWidth) / kHeight;
  s.projection = glm::perspective(glm::radians(60.0f), aspect, 0.05f, 500.0f);
  s.hand_projection = glm::perspective(glm::radians(54.0f), aspect, 0.01f, 10.0f);
  return s;
}

int channel_difference(glm::u8vec4 a, glm::u8vec4 b) {
  int d = 0;
  for (int i = 0; i < 3; ++i) d = std::max(d, std::abs(int(a[i]) - int(b[i])));
  return d;
}

class GlRendererTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string why;
    context_ = OffscreenContext::create(why).release();
    ASSERT_NE(context_, nullptr) << "no off-screen OpenGL: " << why;
    fonts_ = new FontLibrary(std::filesystem::path(KORVALENT_SOURCE_DIR) / "assets/fonts");
    renderer_ = GlRenderer::create(*fonts_, test_pictures, why).release();
    ASSERT_NE(renderer_, nullptr) << why;
  }
  static void TearDownTestSuite() {
    delete renderer_;
    delete fonts_;
    delete context_;
    renderer_ = nullptr;
    fonts_ = nullptr;
    context_ = nullptr;
  }

  PixelImage draw(const SceneView& scene, RenderQuality quality = {.shadow_size = 1024}) {
    context_->make_current();
    renderer_->set_target(context_->framebuffer(kWidth, kHeight));
    renderer_->set_quality(quality);
    renderer_->begin_frame(kWidth, kHeight, {0.0f, 0.0f, 0.0f, 1.0f});
    renderer_->draw_meshes(scene);
    renderer_->end_frame();
    PixelImage image;
    std::string why;
    EXPECT_TRUE(renderer_->read_pixels(image, why)) << why;
    return image;
  }

  // Compares with the reference of that name: at most 1% of the pixels may differ by more than
  // 48 in a channel (rasterisers round edges differently), and none may be missing.
  void expect_matches(const PixelImage& image, const std::string& name) {
    const std::filesystem::path file = references() / (name + ".png");
    std::string why;
    if (std::getenv("KORVALENT_WRITE_REFERENCES")) {
      ASSERT_TRUE(write_png(file, image, why)) << why;
      return;
    }
    PixelImage reference;
    try {
      reference = load_png(file, file.filename().string());
    } catch (const AssetError& e) {
      FAIL() << e.what();
    }
    ASSERT_EQ(reference.width, image.width);
    ASSERT_EQ(reference.height, image.height);
    int differing = 0;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        if (channel_difference(image.at(x, y), reference.at(x, y)) > 48) ++differing;
      }
    }
    const std::filesystem::path actual = std::filesystem::path(KORVALENT_TEST_BINARY_DIR) / (name + ".actual.png");
    if (differing > image.width * image.height / 100) write_png(actual, image, why);
    EXPECT_LE(differing, image.width * image.height / 100)
        << name << ": " << differing << " pixels differ; this frame is in " << actual;
  }

  static OffscreenContext* context_;
  static FontLibrary* fonts_;
  static GlRenderer* renderer_;
};

OffscreenContext* GlRendererTest::context_ = nullptr;
FontLibrary* GlRendererTest::fonts_ = nullptr;
GlRenderer* GlRendererTest::renderer_ = nullptr;

TEST_F(GlRendererTest, TexturedWallInSunlightWithAShadow) {
  SceneView s = camera_at({0.0f, 1.6f, 4.0f}, {0.0f, 1.2f, -2.0f});
  s.items.push_back(box({0.0f, -0.05f, 0.0f}, {20.0f, 0.1f, 20.0f}, {0.5f, 0.5f, 0.5f, 1.0f}));
  s.items.push_back(box({0.0f, 1.5f, -3.0f}, {6.0f, 3.0f, 0.3f}, glm::vec4(1.0f), "checker"));
  s.items.push_back(box({1.0f, 0.5f, 0.5f}, {1.0f, 1.0f, 1.0f}, {0.3f, 0.4f, 0.7f, 1.0f}));
  const PixelImage image = draw(s);
  // The wall shows both squares of the checker, not a flat colour.
  int a = 0, b = 0;
  for (int x = 60; x < 260; ++x) {
    const glm::u8vec4 p = image.at(x, 50);
    if (p.r > p.g + 60) ++a;
    if (p.g > 120 && std::abs(int(p.r) - int(p.g)) < 40) ++b;
  }
  EXPECT_GT(a, 30) << "no red squares on the wall";
  EXPECT_GT(b, 30) << "no pale squares on the wall";
  expect_matches(image, "textured_wall");
}

// A new renderer links only the UI's programs; prepare_world() links the world's that the quality
// in use draws with, one a call, and says when none is left; the other scenes here are drawn by a
// renderer that never calls it, so the world's programs also link on first use.
TEST_F(GlRendererTest, TheWorldsProgramsAreLinkedOneACallForTheQualityInUse) {
  context_->make_current();
  std::string why;
  const std::unique_ptr<GlRenderer> fresh = GlRenderer::create(*fonts_, test_pictures, why);
  ASSERT_NE(fresh, nullptr) << why;
  const auto links_left = [&] {
    int linked = 0;
    while (fresh->prepare_world()) ++linked;
    return linked;
  };
  struct Step {
    RenderQuality quality;
    int newly_linked;
    const char* what;
  };
  const Step steps[] = {
      {{.shadow_size = 1024}, 6, "the soft-shadowed meshes, the shadow casters, the sky and the effects"},
      {{.shadow_size = 1024}, 0, "nothing more at the same quality"},
      {{.shadow_size = 0}, 2, "the meshes without shadows"},
      {{.shadow_size = 1024, .soft_shadows = false}, 2, "the meshes with one-tap shadows"},
      {{.shadow_size = 0}, 0, "nothing more: every program is linked"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    fresh->set_quality(step.quality);
    EXPECT_EQ(links_left(), step.newly_linked);
  }
  EXPECT_EQ(fresh->take_error(), "");
}

// The shadow maps are 16-bit depth (the still copy and the live map), the smaller world's buffer
// is colour and depth at the scaled size, and a quality that needs neither holds neither.
TEST_F(GlRendererTest, RenderTargetsAreTheQualitysOwnAndGoWhenItNoLongerNeedsThem) {
  const SceneView scene = camera_at({0.0f, 2.0f, 6.0f}, {0.0f, 0.5f, 0.0f});
  const auto scaled = [](float scale) {
    return static_cast<std::size_t>(std::lround(kWidth * scale)) *
           static_cast<std::size_t>(std::lround(kHeight * scale)) * (4 + 3);  // RGBA8 and 24-bit depth
  };
  const auto shadow = [](std::size_t size) { return 2 * size * size * 2; };
  struct Step {
    const char* what;
    RenderQuality quality;
    std::size_t bytes;
  };
  const Step steps[] = {
      {"shadows and a smaller world", {.render_scale = 0.75f, .shadow_size = 1024}, shadow(1024) + scaled(0.75f)},
      {"larger shadows at full size", {.render_scale = 1.0f, .shadow_size = 2048}, shadow(2048)},
      {"neither", {.render_scale = 1.0f, .shadow_size = 0}, 0},
      {"a smaller world alone", {.render_scale = 0.5f, .shadow_size = 0}, scaled(0.5f)},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    draw(scene, step.quality);
    EXPECT_EQ(renderer_->render_target_bytes(), step.bytes);
  }
}

TEST_F(GlRendererTest, ShadowsGoWithTheQualityAndTheCaster) {
  struct Case {
    const char* what;
    RenderQuality quality;
    bool slab_casts;
    bool shadowed;
    bool crate_model = false;  // a floating crate model instead of the slab
  };
  const Case cases[] = {
      {"one tap", {.shadow_size = 1024, .soft_shadows = false}, true, true},
      {"four taps", {.shadow_size = 2048, .soft_shadows = true}, true, true},
      {"no shadow map", {.shadow_size = 0}, true, false},
      {"a slab that casts none", {.shadow_size = 1024}, false, false},
      {"a model", {.shadow_size = 1024}, true, true, true},
      {"a model that casts none", {.shadow_size = 1024}, false, false, true},
  };
  std::shared_ptr<const Model> crate;
  try {
    crate = ModelLibrary(std::filesystem::path(KORVALENT_SOURCE_DIR) / "assets").get("models/props/crate.glb");
  } catch (const AssetError& e) {
    FAIL() << e.what();
  }
  // The middle of the picture is the ground right under the floating slab, seen past its edge.
  auto ground_below = [](const PixelImage& image) { return image.at(kWidth / 2, kHeight / 2); };
  int unshadowed = -1;
  for (bool reference : {true, false}) {
    for (const Case& c : cases) {
      if (reference != (c.quality.shadow_size == 0)) continue;
      SceneView s = camera_at({0.0f, 3.0f, 6.0f}, {0.0f, 0.0f, 0.0f});
      s.environment.sun_direction = {0.0f, 1.0f, 0.0f};  // straight down: the shadow is under the box
      s.items.push_back(box({0.0f, -0.05f, 0.0f}, {20.0f, 0.1f, 20.0f}, {0.8f, 0.8f, 0.8f, 1.0f}));
      if (c.crate_model) {
        s.models.push_back({.model = crate,
                            .world = glm::translate(glm::mat4(1.0f), {0.0f, 1.5f, 0.0f}),
                            .casts_shadow = c.slab_casts});
      } else {
        s.items.push_back(box({0.0f, 2.0f, 0.0f}, {1.5f, 0.2f, 1.5f}, {0.2f, 0.6f, 0.3f, 1.0f}));
        s.items.back().casts_shadow = c.slab_casts;
      }
      const int green = ground_below(draw(s, c.quality)).g;
      if (reference) {
        unshadowed = green;
      } else if (c.shadowed) {
        EXPECT_LT(green + 40, unshadowed) << c.what << ": the slab casts no shadow";
      } else {
        EXPECT_NEAR(green, unshadowed, 8) << c.what << ": the ground is darkened";
      }
    }
  }
}

// Where a point of the world shows in the picture (rows from the top).
glm::ivec2 pixel_of(const SceneView& s, glm::vec3 point) {
  const glm::vec4 clip = s.projection * s.view * glm::vec4(point, 1.0f);
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return {static_cast<int>((ndc.x * 0.5f + 0.5f) * kWidth), static_cast<int>((0.5f - ndc.y * 0.5f) * kHeight)};
}

TEST_F(GlRendererTest, StillShadowsAreKeptAndFollowWhatMoves) {
  // A slab floats over the ground with the sun straight above, so its shadow lies right below it.
  auto scene = [](glm::vec3 eye, glm::vec3 slab) {
    SceneView s = camera_at(eye, eye + glm::vec3(0.0f, -3.0f, -6.0f));
    s.environment.sun_direction = {0.0f, 1.0f, 0.0f};
    s.items.push_back(box({0.0f, -0.05f, 0.0f}, {80.0f, 0.1f, 80.0f}, {0.8f, 0.8f, 0.8f, 1.0f}));
    s.items.push_back(box(slab, {1.5f, 0.2f, 1.5f}, {0.2f, 0.6f, 0.3f, 1.0f}));
    return s;
  };
  // The ground's green right under where a slab would be.
  auto ground_under = [](const SceneView& s, const PixelImage& image, glm::vec3 slab) {
    const glm::ivec2 p = pixel_of(s, {slab.x, 0.0f, slab.z});
    return static_cast<int>(image.at(p.x, p.y).g);
  };
  const glm::vec3 eye{0.0f, 3.0f, 6.0f};
  const glm::vec3 here{0.0f, 2.0f, 0.0f};
  const glm::vec3 there{-3.0f, 2.0f, 0.0f};

  const SceneView settled = scene(eye, here);
  for (int i = 0; i < GlRenderer::kStillFrames; ++i) draw(settled);
  const int redraws = renderer_->still_shadow_redraws();
  PixelImage image = draw(settled);
  EXPECT_EQ(renderer_->still_shadow_redraws(), redraws) << "nothing moved, yet the still shadows were drawn again";
  EXPECT_LT(ground_under(settled, image, here) + 40, ground_under(settled, image, there));

  // A step of the eye keeps the sun's square where it is.
  const SceneView stepped = scene(eye + glm::vec3(1.0f, 0.0f, 0.0f), here);
  draw(stepped);
  draw(stepped);
  EXPECT_EQ(renderer_->still_shadow_redraws(), redraws) << "a step of the eye redrew the still shadows";

  // The slab moves: its shadow goes with it in the very frame it moved, and stays there.
  const SceneView moved = scene(eye + glm::vec3(1.0f, 0.0f, 0.0f), there);
  for (int frame = 0; frame < 3; ++frame) {
    image = draw(moved);
    EXPECT_LT(ground_under(moved, image, there) + 40, ground_under(moved, image, here))
        << "frame " << frame << " after the move: no shadow under the slab";
  }
  EXPECT_GT(renderer_->still_shadow_redraws(), redraws) << "the moved slab stayed in the still shadows";

  // The eye walks far: the sun's square follows it and the still shadows are drawn for it.
  const int before_walk = renderer_->still_shadow_redraws();
  const SceneView walked = scene(eye + glm::vec3(-3.0f, 0.0f, 8.0f), there);
  image = draw(walked);
  EXPECT_GT(renderer_->still_shadow_redraws(), before_walk);
  EXPECT_LT(ground_under(walked, image, there) + 40, ground_under(walked, image, there + glm::vec3(4.0f, 0.0f, 0.0f)));
}

// What a soldier carries moves with his pose, also in the frames his pose is not advanced (far
// characters are posed every second frame): it never joins the still shadows, which would then
// be drawn again at every move. And the shadow map draws the item's own shadow model.
TEST_F(GlRendererTest, ACarriedModelCastsAMovingShadowWithItsShadowModel) {
  ModelLibrary library(std::filesystem::path(KORVALENT_SOURCE_DIR) / "assets");
  std::shared_ptr<const Model> crate, barrel;
  try {
    crate = library.get("models/props/crate.glb");
    barrel = library.get("models/props/barrel_red.glb");
  } catch (const AssetError& e) {
    FAIL() << e.what();
  }
  const auto index_count = [](const Model& m) {
    long long n = 0;
    for (const ModelMesh& mesh : m.meshes) n += static_cast<long long>(mesh.indices.size());
    return n;
  };
  ASSERT_NE(index_count(*crate), index_count(*barrel));
  auto scene = [&](float x, bool carried, std::shared_ptr<const Model> shadow) {
    SceneView s = camera_at({0.0f, 3.0f, 6.0f}, {0.0f, 0.5f, 0.0f});
    s.environment.sun_direction = {0.0f, 1.0f, 0.0f};
    s.items.push_back(box({0.0f, -0.05f, 0.0f}, {80.0f, 0.1f, 80.0f}, {0.8f, 0.8f, 0.8f, 1.0f}));
    s.models.push_back({.model = crate,
                        .world = glm::translate(glm::mat4(1.0f), {x, 1.0f, 0.0f}),
                        .follows_pose = carried,
                        .shadow_model = std::move(shadow)});
    return s;
  };
  // Long enough in one place to count as still, then moved every second frame, as a far
  // soldier's gun is: a model that is not carried leaves the still shadows, which are drawn again.
  const auto redraws_while_posed_every_other_frame = [&](bool carried) {
    for (int i = 0; i <= GlRenderer::kStillFrames; ++i) draw(scene(0.0f, carried, nullptr));
    const int before = renderer_->still_shadow_redraws();
    for (int frame = 0; frame < 8; ++frame) draw(scene(0.1f * static_cast<float>(frame / 2), carried, nullptr));
    return renderer_->still_shadow_redraws() - before;
  };
  EXPECT_GE(redraws_while_posed_every_other_frame(false), 1) << "the case the mark is for did not happen";
  EXPECT_EQ(redraws_while_posed_every_other_frame(true), 0) << "a carried model joined the still shadows";

  draw(scene(0.0f, true, nullptr));
  const long long own = renderer_->vertices();
  draw(scene(0.0f, true, barrel));
  EXPECT_EQ(renderer_->vertices() - own, index_count(*barrel) - index_count(*crate))
      << "the shadow map did not draw the shadow model in the model's place";
}

TEST_F(GlRendererTest, WhatMovesInFixedStepsStaysOutOfTheStillShadows) {
  // The game moves things in fixed steps, so at a high frame rate a moving slab stands still in
  // every other frame: the still shadows must not be drawn again for it each time, and its shadow
  // must still follow it.
  auto scene = [](glm::vec3 slab) {
    SceneView s = camera_at({0.0f, 3.0f, 6.0f}, {0.0f, 0.0f, 0.0f});
    s.environment.sun_direction = {0.0f, 1.0f, 0.0f};
    s.items.push_back(box({0.0f, -0.05f, 0.0f}, {80.0f, 0.1f, 80.0f}, {0.8f, 0.8f, 0.8f, 1.0f}));
    s.items.push_back(box({3.0f, 1.0f, -2.0f}, {1.0f, 2.0f, 1.0f}, {0.5f, 0.4f, 0.3f, 1.0f}));  // stands still
    s.items.push_back(box(slab, {1.5f, 0.2f, 1.5f}, {0.2f, 0.6f, 0.3f, 1.0f}));
    return s;
  };
  const glm::vec3 start{-2.0f, 2.0f, 0.0f};
  for (int i = 0; i <= GlRenderer::kStillFrames; ++i) draw(scene(start));
  const int redraws = renderer_->still_shadow_redraws();
  glm::vec3 slab = start;
  PixelImage image;
  for (int frame = 0; frame < 60; ++frame) {
    if (frame % 2 == 0) slab.x += 0.1f;
    image = draw(scene(slab));
  }
  // The slab has left the still part once (its first step); it never joins it again.
  EXPECT_LE(renderer_->still_shadow_redraws(), redraws + 1) << "the stepping slab kept redrawing the still shadows";
  const SceneView last = scene(slab);
  const glm::ivec2 under = pixel_of(last, {slab.x, 0.0f, slab.z});
  const glm::ivec2 beside = pixel_of(last, {slab.x + 1.6f, 0.0f, slab.z});
  EXPECT_LT(image.at(under.x, under.y).g + 40, image.at(beside.x, beside.y).g) << "no shadow under the slab";
  // Where it started, three metres back, its shadow is gone.
  const glm::ivec2 left = pixel_of(last, {start.x, 0.0f, start.z});
  EXPECT_LT(image.at(under.x, under.y).g + 40, image.at(left.x, left.y).g) << "the slab's old shadow stayed behind";
}

TEST_F(GlRendererTest, CopiesOfAModelAreDrawnTogether) {
  // Six crates of the game's assets in a row and one posed enemy: every crate is drawn, with far
  // fewer calls than crates.
  ModelLibrary library(std::filesystem::path(KORVALENT_SOURCE_DIR) / "assets");
  std::shared_ptr<const Model> crate, enemy;
  try {
    crate = library.get("models/props/crate.glb");
    enemy = library.get("models/characters/enemy_rifleman.glb");
  } catch (const AssetError& e) {
    FAIL() << e.what();
  }
  const std::vector<glm::mat4> skin =
      skin_matrices(enemy->skeleton, model_matrices(enemy->skeleton, rest_pose(enemy->skeleton)));
  SceneView s = camera_at({0.0f, 1.0f, 6.0f}, {0.0f, 0.5f, 0.0f});
  s.environment.fog_colour = {0.9f, 0.9f, 0.95f};
  const float xs[] = {-3.75f, -2.25f, -0.75f, 0.75f, 2.25f, 3.75f};
  for (float x : xs) s.models.push_back({crate, glm::translate(glm::mat4(1.0f), {x, 0.0f, 0.0f}), glm::vec4(1.0f)});
  s.models.push_back({enemy, glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, -3.0f}), glm::vec4(1.0f), &skin});
  const PixelImage image = draw(s, {.shadow_size = 0});
  const PixelImage empty = draw(camera_at({0.0f, 1.0f, 6.0f}, {0.0f, 0.5f, 0.0f}), {.shadow_size = 0});
  const glm::mat4 view_projection = s.projection * s.view;
  for (float x : xs) {
    // The crate's model stands on the ground; look a little above its foot.
    const glm::vec4 clip = view_projection * glm::vec4(x, 0.3f, 0.0f, 1.0f);
    const int px = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * kWidth);
    const int py = static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * kHeight);
    ASSERT_TRUE(px >= 0 && px < kWidth && py >= 0 && py < kHeight) << x;
    EXPECT_GT(channel_difference(image.at(px, py), empty.at(px, py)), 30) << "no crate at x = " << x;
  }
  const int crate_meshes = 2;  // at most, one per texture
  EXPECT_LE(renderer_->draw_calls(), 1 + crate_meshes + 2) << "the crates were drawn one by one";
}

TEST_F(GlRendererTest, PicturesDrawnInPartKeepTheirPart) {
  struct Case {
    const char* what;
    Fill fill;
    glm::vec2 inside;  // share of the rectangle from its bottom-left corner
    glm::vec2 outside;
  };
  const Case cases[] = {
      {"horizontal", {FillMethod::horizontal, 0.5f}, {0.25f, 0.5f}, {0.75f, 0.5f}},
      {"vertical", {FillMethod::vertical, 0.5f}, {0.5f, 0.25f}, {0.5f, 0.75f}},
      {"radial", {FillMethod::radial, 0.25f}, {0.75f, 0.75f}, {0.25f, 0.25f}},
  };
  const Rect rect{40.0f, 20.0f, 200.0f, 120.0f};
  for (const Case& c : cases) {
    context_->make_current();
    renderer_->set_target(context_->framebuffer(kWidth, kHeight));
    renderer_->begin_frame(kWidth, kHeight, {0.0f, 0.0f, 0.0f, 1.0f});
    renderer_->fill_rect({0.0f, 0.0f, 20.0f, 20.0f}, {0.0f, 0.0f, 1.0f, 1.0f});  // a whole one before
    renderer_->fill_rect(rect, {1.0f, 0.5f, 0.0f, 1.0f}, c.fill);
    renderer_->end_frame();
    PixelImage image;
    std::string why;
    ASSERT_TRUE(renderer_->read_pixels(image, why)) << why;
    // Pictures run top down, the renderer's rectangles bottom up.
    auto at = [&](glm::vec2 share) {
      return image.at(static_cast<int>(rect.x + share.x * rect.width),
                      kHeight - 1 - static_cast<int>(rect.y + share.y * rect.height));
    };
    EXPECT_GT(at(c.inside).r, 200) << c.what << ": the filled part is missing";
    EXPECT_LT(at(c.outside).r, 40) << c.what << ": the part left out is drawn";
    EXPECT_GT(image.at(10, kHeight - 10).b, 200) << c.what << ": the whole rectangle before it is missing";
  }
}

TEST_F(GlRendererTest, CharactersOfCapsulesAndSpheres) {
  SceneView s = camera_at({0.0f, 1.4f, 4.0f}, {0.0f, 1.0f, 0.0f});
  s.environment.fog_colour = {0.7f, 0.75f, 0.8f};
  s.items.push_back(box({0.0f, -0.05f, 0.0f}, {30.0f, 0.1f, 30.0f}, {0.45f, 0.42f, 0.38f, 1.0f}));
  for (float x : {-1.2f, 0.0f, 1.2f}) {
    const glm::vec3 body_size{0.6f, 1.8f, 0.6f};
    s.items.push_back({PrimitiveShape::capsule,
                       glm::scale(glm::translate(glm::mat4(1.0f), {x, 0.9f, 0.0f}), body_size),
                       body_size,
                       {0.3f, 0.35f + x * 0.1f, 0.2f, 1.0f},
                       {}});
    s.items.push_back({PrimitiveShape::sphere,
                       glm::scale(glm::translate(glm::mat4(1.0f), {x, 1.95f, 0.0f}), glm::vec3(0.35f)),
                       glm::vec3(0.35f),
                       {0.8f, 0.6f, 0.5f, 1.0f},
                       {}});
  }
  // A see-through pane in front of the middle one, drawn after the opaque ones.
  s.items.push_back(box({0.0f, 1.0f, 1.5f}, {0.8f, 0.8f, 0.05f}, {0.2f, 0.4f, 1.0f, 0.4f}));
  expect_matches(draw(s), "characters");
}

TEST_F(GlRendererTest, SkinnedCharacterInAKnownPose) {
  // The enemy model of the game's assets, half a second into its run, beside the same model in
  // its bind pose: a broken skinning path shows them alike (or the posed one torn apart).
  ModelLibrary library(std::filesystem::path(KORVALENT_SOURCE_DIR) / "assets");
  std::shared_ptr<const Model> model;
  try {
    model = library.get("models/characters/enemy_rifleman.glb");
  } catch (const AssetError& e) {
    FAIL() << e.what();
  }
  const AnimationClip* run = model->find_clip("run");
  ASSERT_NE(run, nullptr);
  Pose pose = rest_pose(model->skeleton);
  sample_clip(*run, 0.5f, true, pose);
  const std::vector<glm::mat4> skin = skin_matrices(model->skeleton, model_matrices(model->skeleton, pose));

  SceneView s = camera_at({0.0f, 1.1f, 3.2f}, {0.0f, 0.9f, 0.0f});
  s.items.push_back(box({0.0f, -0.05f, 0.0f}, {20.0f, 0.1f, 20.0f}, {0.5f, 0.5f, 0.5f, 1.0f}));
  // Both turned to face the camera (a character faces its local -z).
  const glm::mat4 facing = glm::rotate(glm::mat4(1.0f), glm::pi<float>(), {0.0f, 1.0f, 0.0f});
  s.models.push_back({model, glm::translate(glm::mat4(1.0f), {-0.7f, 0.0f, 0.0f}) * facing, glm::vec4(1.0f), &skin});
  s.models.push_back({model, glm::translate(glm::mat4(1.0f), {0.7f, 0.0f, 0.0f}) * facing, glm::vec4(1.0f), nullptr});
  const PixelImage image = draw(s);
  // Each figure stands out from the grey ground somewhere in its half.
  auto figure_pixels = [&](int x0, int x1) {
    int n = 0;
    for (int y = 20; y < kHeight - 20; ++y) {
      for (int x = x0; x < x1; ++x) n += channel_difference(image.at(x, y), image.at(5, y)) > 30 ? 1 : 0;
    }
    return n;
  };
  EXPECT_GT(figure_pixels(0, kWidth / 2), 500);
  EXPECT_GT(figure_pixels(kWidth / 2, kWidth), 500);
  expect_matches(image, "skinned_character");
}

// The game's first-person arms holding its service pistol at the hip, as the first-person view
// holds a gun: the gun before the eye by its "hip" point, the arms' shoulders below and behind the
// eye, each arm reaching so that its palm socket lands on the gun's "grip" and "support" points.
// A wall 20 cm from the eye would hide most of the gun; the hand pass draws it in front.
TEST_F(GlRendererTest, GunInHandStaysInFrontOfAWallItWouldSinkInto) {
  ModelLibrary library(std::filesystem::path(KORVALENT_SOURCE_DIR) / "assets");
  std::shared_ptr<const Model> arms, gun;
  try {
    arms = library.get("models/characters/player_arms.glb");
    gun = library.get("models/weapons/service_pistol.glb");
  } catch (const AssetError& e) {
    FAIL() << e.what();
  }
  const auto socket = [](const Model& m, const char* name) {
    const ModelSocket* s = m.find_socket(name);
    EXPECT_NE(s, nullptr) << m.name << " has no socket " << name;
    return s ? *s : ModelSocket{};
  };
  SceneView s = camera_at({0.0f, 1.6f, 0.0f}, {0.0f, 1.6f, -1.0f});
  s.items.push_back(box({0.0f, 1.5f, -0.2f}, {4.0f, 3.0f, 0.05f}, glm::vec4(1.0f), "checker"));
  const glm::mat4 eye = glm::inverse(s.view);
  // In the eye's space: the gun, and the arms with their shoulders' midpoint (1.45 m up in the
  // model) 26 cm below and 8 cm ahead of the eye.
  const glm::mat4 gun_at = glm::inverse(socket(*gun, "hip").placement);
  const glm::mat4 arms_at = glm::translate(glm::mat4(1.0f), {0.0f, -0.26f - 1.45f, -0.08f});
  Pose pose = rest_pose(arms->skeleton);
  const AnimationClip* aim = arms->find_clip("aim");
  ASSERT_NE(aim, nullptr);
  sample_clip(*aim, 0.0f, true, pose);
  std::vector<glm::mat4> joints = model_matrices(arms->skeleton, pose);
  const Skeleton& bones = arms->skeleton;
  const glm::mat4 to_arms = glm::inverse(arms_at) * gun_at;
  const ModelSocket palm_r = socket(*arms, "palm_r"), palm_l = socket(*arms, "palm_l");
  reach_limb(bones,
             {.upper = bones.find("upperarm_r"),
              .middle = bones.find("forearm_r"),
              .end = bones.find("hand_r"),
              .target = to_arms * socket(*gun, "grip").placement * glm::inverse(palm_r.placement),
              .pole = {0.8f, -1.0f, 0.3f}},
             pose, joints);
  reach_limb(bones,
             {.upper = bones.find("upperarm_l"),
              .middle = bones.find("forearm_l"),
              .end = bones.find("hand_l"),
              .target = to_arms * socket(*gun, "support").placement * glm::inverse(palm_l.placement),
              .pole = {-0.3f, -1.0f, 0.2f}},
             pose, joints);
  const std::vector<glm::mat4> skin = skin_matrices(bones, joints);
  s.models.push_back({.model = gun, .world = eye * gun_at, .in_hand = true});
  const PixelImage gun_alone = draw(s);
  s.models.push_back({.model = arms, .world = eye * arms_at, .skin = &skin, .in_hand = true});
  const PixelImage image = draw(s);

  // Where a point in the eye's space shows on a picture.
  const auto pixel = [&](glm::vec3 in_eye, const PixelImage& picture = {}) {
    const glm::vec4 clip = s.hand_projection * glm::vec4(in_eye, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    const PixelImage& from = picture.width ? picture : image;
    return from.at(static_cast<int>((ndc.x * 0.5f + 0.5f) * kWidth), static_cast<int>((0.5f - ndc.y * 0.5f) * kHeight));
  };
  // Each hand shows where its palm holds the gun, in skin (warm, green over blue, unlike the
  // checker's red) over what is there without it: the back of each hand, behind its palm.
  for (const ModelSocket& palm : {palm_r, palm_l}) {
    SCOPED_TRACE(palm.name);
    const glm::vec3 at = glm::vec3(arms_at * joints[static_cast<std::size_t>(palm.joint)] * palm.placement *
                                   glm::vec4(-0.024f, 0.0f, 0.0f, 1.0f));
    const glm::u8vec4 c = pixel(at);
    EXPECT_GT(channel_difference(c, pixel(at, gun_alone)), 40) << "no hand there";
    EXPECT_GT(int(c.r) - int(c.b), 20) << "not skin: " << int(c.r) << "," << int(c.g) << "," << int(c.b);
    EXPECT_GT(int(c.g), int(c.b)) << "not skin: " << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
  // The gun's dark slide, just ahead of the grip, over the bright wall.
  const glm::u8vec4 receiver = pixel(glm::vec3(gun_at * glm::vec4(0.0f, 0.075f, -0.1f, 1.0f)));
  EXPECT_LT(int(receiver.r) + receiver.g + receiver.b, 200) << "the gun sank into the wall";
  expect_matches(image, "gun_in_hand");
}

TEST_F(GlRendererTest, EffectsGlowAndBlend) {
  SceneView s = camera_at({0.0f, 1.0f, 3.0f}, {0.0f, 1.0f, 0.0f});
  s.items.push_back(box({0.0f, 1.0f, -1.0f}, {6.0f, 4.0f, 0.2f}, {0.25f, 0.25f, 0.28f, 1.0f}));
  s.effects.push_back(
      {.position = {-1.0f, 1.0f, 0.0f}, .size = 0.8f, .colour = {1.0f, 0.8f, 0.3f, 1.0f}, .additive = true});
  s.effects.push_back({.position = {1.0f, 1.0f, 0.0f}, .size = 0.8f, .colour = {0.1f, 0.1f, 0.1f, 0.8f}});
  s.effects.push_back({.position = {-2.0f, 0.3f, 0.0f},
                       .tail = {2.0f, 0.5f, 0.0f},
                       .size = 0.05f,
                       .colour = {1.0f, 0.9f, 0.5f, 1.0f},
                       .additive = true,
                       .has_tail = true});
  s.effects.push_back({.position = {0.0f, 1.8f, -0.89f},
                       .normal = {0.0f, 0.0f, 1.0f},
                       .size = 0.4f,
                       .colour = {0.05f, 0.05f, 0.05f, 0.9f}});
  s.lights.push_back({.position = {-1.0f, 1.0f, -0.5f}, .radius = 3.0f, .colour = {1.5f, 1.0f, 0.4f}});
  expect_matches(draw(s), "effects");
}

TEST_F(GlRendererTest, EveryPointLightInViewLightsItsSpot) {
  // Four short lights before a grey wall, each brightening its own spot, and one behind the eye
  // that reaches nothing in view listed first: the renderer takes up to four lights, the ones
  // that reach into the view, so all four spots are lit.
  SceneView s = camera_at({0.0f, 1.0f, 5.0f}, {0.0f, 1.0f, 0.0f});
  s.items.push_back(box({0.0f, 1.0f, -0.1f}, {12.0f, 6.0f, 0.2f}, {0.3f, 0.3f, 0.3f, 1.0f}));
  const RenderQuality quality{.shadow_size = 0};
  const PixelImage dark = draw(s, quality);
  s.lights.push_back({.position = {0.0f, 1.0f, 8.0f}, .radius = 1.0f, .colour = {3.0f, 3.0f, 3.0f}});
  const float xs[] = {-3.0f, -1.0f, 1.0f, 3.0f};
  for (float x : xs) s.lights.push_back({.position = {x, 1.0f, 0.4f}, .radius = 1.2f, .colour = {3.0f, 2.4f, 1.2f}});
  const PixelImage lit = draw(s, quality);
  for (float x : xs) {
    const glm::ivec2 spot = pixel_of(s, {x, 1.0f, 0.0f});
    EXPECT_GT(lit.at(spot.x, spot.y).r, dark.at(spot.x, spot.y).r + 40) << "the light at x " << x << " lit nothing";
    // Between two lights, beyond both reaches, the wall stays as it was.
    const glm::ivec2 between = pixel_of(s, {x + 1.0f, 2.5f, 0.0f});
    EXPECT_NEAR(lit.at(between.x, between.y).r, dark.at(between.x, between.y).r, 4) << x;
  }
}

TEST_F(GlRendererTest, RenderScaleDrawsTheWorldSmallerAndStretchesIt) {
  SceneView s = camera_at({0.0f, 1.6f, 4.0f}, {0.0f, 1.2f, -2.0f});
  s.items.push_back(box({0.0f, 1.5f, -3.0f}, {6.0f, 3.0f, 0.3f}, glm::vec4(1.0f), "checker"));
  const PixelImage full = draw(s, {.render_scale = 1.0f, .shadow_size = 0});
  const PixelImage low = draw(s, {.render_scale = 0.5f, .shadow_size = 0});
  ASSERT_EQ(low.width, kWidth);
  // The same picture, only softer: most pixels agree, the checker's edges do not.
  int differing = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) differing += channel_difference(full.at(x, y), low.at(x, y)) > 48 ? 1 : 0;
  }
  EXPECT_GT(differing, 0);
  EXPECT_LT(differing, kWidth * kHeight / 4);
  EXPECT_GT(renderer_->draw_calls(), 0);
}

TEST_F(GlRendererTest, PassesAreCountedOnlyWhileAskedTo) {
  // A wall over the lower half of the view, the sky over the rest: the wall's pixels pass in the
  // opaque pass, the others in the sky's, and together they are the picture's every pixel.
  SceneView s = camera_at({0.0f, 1.0f, 4.0f}, {0.0f, 1.0f, 0.0f});
  s.items.push_back(box({0.0f, 0.0f, 0.0f}, {40.0f, 2.0f, 0.3f}, {0.6f, 0.6f, 0.6f, 1.0f}));
  const RenderQuality quality{.shadow_size = 0};
  draw(s, quality);
  renderer_->count_passes(true);
  for (int i = 0; i < 3; ++i) draw(s, quality);
  int frames = 0;
  const std::vector<PassCount> counts = renderer_->pass_counts(frames);
  renderer_->count_passes(false);
  EXPECT_EQ(frames, 3);
  auto find = [&counts](const std::string& name) -> const PassCount* {
    for (const PassCount& c : counts) {
      if (c.name == name) return &c;
    }
    return nullptr;
  };
  const PassCount* opaque = find("opaque");
  const PassCount* sky = find("sky");
  ASSERT_NE(opaque, nullptr);
  ASSERT_NE(sky, nullptr);
  EXPECT_EQ(opaque->times, 3);
  const double pixels = 3.0 * kWidth * kHeight;
  EXPECT_GT(opaque->samples, pixels * 0.3);
  EXPECT_GT(sky->samples, pixels * 0.3);
  EXPECT_NEAR(opaque->samples + sky->samples, pixels, pixels * 0.01);
  EXPECT_EQ(find("shadow moving"), nullptr) << "a quality without shadows counted a shadow pass";

  // Counting stopped: the next frames add nothing, and counting again starts from nothing.
  draw(s, quality);
  renderer_->count_passes(true);
  EXPECT_TRUE(renderer_->pass_counts(frames).empty());
  EXPECT_EQ(frames, 0);
  renderer_->count_passes(false);
}

}  // namespace
}  // namespace eng::gl

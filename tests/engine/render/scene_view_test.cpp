// What the 3D view gathers from a world: meshes of live, active objects only, placed through
// their parents and stretched to their shape's size; a camera that looks down its own -Z with a
// projection at the screen's aspect; and nothing at all without a camera. The painter hands the
// view to the renderer before the UI.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/render/camera_description.h"
#include "engine/render/headless_renderer.h"
#include "engine/render/mesh.h"
#include "engine/render/scene_view.h"
#include "engine/render/ui_painter.h"

namespace eng {
namespace {

constexpr float kTolerance = 1e-4f;

void expect_near(glm::vec3 actual, glm::vec3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

glm::vec3 apply(const glm::mat4& m, glm::vec3 p) { return glm::vec3(m * glm::vec4(p, 1.0f)); }

class SceneViewTest : public ::testing::Test {
 protected:
  SceneViewTest() : world_(std::make_shared<Log>()) {}

  // A camera object tagged "MainCamera" at position, under parent when given.
  Object& camera(glm::vec3 position = glm::vec3(0.0f), Object* parent = nullptr, float fov = 60.0f) {
    Object& o = world_.create("Camera", parent);
    o.set_tag("MainCamera");
    o.transform().position = position;
    o.add_component<CameraDescription>(fov, 0.1f, 100.0f);
    return o;
  }
  // A box mesh whose red channel tells it apart from the others.
  Object& box(const std::string& name, float id, Object* parent = nullptr) {
    Object& o = world_.create(name, parent);
    o.add_component<MeshDescription>(PrimitiveShape::box, glm::vec3(1.0f), glm::vec4(id, 0.0f, 0.0f, 1.0f));
    return o;
  }
  std::vector<float> drawn_ids(int width = 1280, int height = 720) {
    std::vector<float> ids;
    for (const DrawItem& item : collect_scene_view(world_, width, height).items) ids.push_back(item.colour.r);
    return ids;
  }

  World world_;
};

TEST_F(SceneViewTest, DrawsOnlyEnabledMeshesOfLiveActiveObjects) {
  camera();
  box("Shown", 1.0f);
  box("Off", 2.0f).set_active(false);
  Object& hidden_parent = world_.create("HiddenParent");
  box("UnderInactive", 3.0f, &hidden_parent);
  hidden_parent.set_active(false);
  box("Disabled", 4.0f).get_component<MeshDescription>()->set_enabled(false);
  world_.destroy(box("Destroyed", 5.0f));  // still in the world until the frame ends
  Object& shown_parent = world_.create("ShownParent");
  box("UnderActive", 6.0f, &shown_parent);
  world_.create("NoMesh");

  EXPECT_EQ(drawn_ids(), (std::vector<float>{1.0f, 6.0f}));

  hidden_parent.set_active(true);
  EXPECT_EQ(drawn_ids(), (std::vector<float>{1.0f, 3.0f, 6.0f}));
}

TEST_F(SceneViewTest, ModelMatrixComposesParentsThenShapeSize) {
  camera();
  Object& parent = world_.create("Parent");
  parent.transform().position = {10.0f, 0.0f, 0.0f};
  parent.transform().set_euler_degrees({0.0f, 90.0f, 0.0f});  // turns +x to -z
  parent.transform().scale = glm::vec3(2.0f);
  Object& child = world_.create("Child", &parent);
  child.transform().position = {1.0f, 0.0f, 0.0f};
  child.add_component<MeshDescription>(PrimitiveShape::box, glm::vec3(1.0f, 2.0f, 3.0f), glm::vec4(1.0f));

  const SceneView scene = collect_scene_view(world_, 1280, 720);
  ASSERT_EQ(scene.items.size(), 1u);
  const glm::mat4& model = scene.items[0].model;
  // Centre: child at (1,0,0), doubled to (2,0,0), turned to (0,0,-2), moved by (10,0,0).
  expect_near(apply(model, glm::vec3(0.0f)), {10.0f, 0.0f, -2.0f}, "centre");
  // Unit corner (0.5,0.5,0.5): sized to (0.5,1,1.5), at (1.5,1,1.5) in the parent, doubled to
  // (3,2,3), turned to (3,2,-3), moved to (13,2,-3).
  expect_near(apply(model, glm::vec3(0.5f)), {13.0f, 2.0f, -3.0f}, "corner");
  expect_near(apply(world_matrix(child), glm::vec3(0.0f)), child.world_position(), "world_matrix");
}

TEST_F(SceneViewTest, EachShapeStretchesTheUnitShapeByItsOwnRule) {
  struct Case {
    PrimitiveShape shape;
    glm::vec3 size;
    glm::vec3 scale;
  };
  // Spheres take their diameter from x alone; capsules and cylinders are round in x and z; a
  // plane's y stays 1 so that its matrix can still be inverted for lighting.
  const std::vector<Case> cases = {
      {PrimitiveShape::box, {1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 3.0f}},
      {PrimitiveShape::sphere, {0.5f, 7.0f, 9.0f}, {0.5f, 0.5f, 0.5f}},
      {PrimitiveShape::capsule, {0.7f, 1.8f, 0.2f}, {0.7f, 1.8f, 0.7f}},
      {PrimitiveShape::cylinder, {0.5f, 0.05f, 3.0f}, {0.5f, 0.05f, 0.5f}},
      {PrimitiveShape::plane, {400.0f, 0.0f, 300.0f}, {400.0f, 1.0f, 300.0f}},
  };
  camera();
  for (const Case& c : cases) {
    Object& o = world_.create("Shape");
    o.transform().position = {0.0f, 5.0f, 0.0f};
    o.add_component<MeshDescription>(c.shape, c.size, glm::vec4(1.0f));
  }
  const SceneView scene = collect_scene_view(world_, 1280, 720);
  ASSERT_EQ(scene.items.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const DrawItem& item = scene.items[i];
    const std::string what = "shape " + std::to_string(i);
    EXPECT_EQ(item.shape, cases[i].shape) << what;
    expect_near(item.scale, cases[i].scale, what);
    expect_near(apply(item.model, glm::vec3(0.5f)), glm::vec3(0.0f, 5.0f, 0.0f) + cases[i].scale * 0.5f, what);
  }
}

TEST_F(SceneViewTest, ViewLooksDownTheCameraForwardThroughItsParents) {
  // The rig turns the camera a quarter left, so the camera's -Z is the world's -X.
  Object& rig = world_.create("Rig");
  rig.transform().position = {3.0f, 0.0f, 4.0f};
  rig.transform().set_euler_degrees({0.0f, 90.0f, 0.0f});
  camera({0.0f, 1.6f, 0.0f}, &rig);

  const SceneView scene = collect_scene_view(world_, 1280, 720);
  ASSERT_TRUE(scene.has_camera);
  expect_near(scene.eye, {3.0f, 1.6f, 4.0f}, "eye");
  expect_near(apply(scene.view, scene.eye), glm::vec3(0.0f), "eye in view space");
  expect_near(apply(scene.view, {-2.0f, 1.6f, 4.0f}), {0.0f, 0.0f, -5.0f}, "ahead");
  expect_near(apply(scene.view, {8.0f, 1.6f, 4.0f}), {0.0f, 0.0f, 5.0f}, "behind");
  expect_near(apply(scene.view, {3.0f, 1.6f, 2.0f}), {2.0f, 0.0f, 0.0f}, "to the right");

  // Straight ahead lands in the middle of the screen, in front of the far plane.
  const glm::vec4 clip = scene.projection * scene.view * glm::vec4(-2.0f, 1.6f, 4.0f, 1.0f);
  ASSERT_GT(clip.w, 0.0f);
  expect_near(glm::vec3(clip) / clip.w * glm::vec3(1.0f, 1.0f, 0.0f), glm::vec3(0.0f), "centre of screen");
  EXPECT_LT(clip.z / clip.w, 1.0f);
  EXPECT_GT(clip.z / clip.w, -1.0f);
}

TEST_F(SceneViewTest, ProjectionFollowsTheScreenAspectAndTheLens) {
  struct Case {
    int width;
    int height;
    glm::vec3 corner;  // a view-space point at the top-right corner of the screen, fov 90
  };
  const std::vector<Case> cases = {
      {1600, 800, {2.0f, 1.0f, -1.0f}},
      {800, 800, {1.0f, 1.0f, -1.0f}},
      {720, 1280, {0.5625f, 1.0f, -1.0f}},
      {1280, 720, {16.0f / 9.0f * 3.0f, 3.0f, -3.0f}},
  };
  camera(glm::vec3(0.0f), nullptr, 90.0f);
  for (const Case& c : cases) {
    const SceneView scene = collect_scene_view(world_, c.width, c.height);
    const glm::vec4 clip = scene.projection * glm::vec4(c.corner, 1.0f);
    const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_NEAR(clip.x / clip.w, 1.0f, kTolerance) << what;
    EXPECT_NEAR(clip.y / clip.w, 1.0f, kTolerance) << what;
  }
  // The lens's near and far planes bound the depth range.
  const SceneView scene = collect_scene_view(world_, 1280, 720);
  const glm::vec4 near_point = scene.projection * glm::vec4(0.0f, 0.0f, -0.1f, 1.0f);
  const glm::vec4 far_point = scene.projection * glm::vec4(0.0f, 0.0f, -100.0f, 1.0f);
  EXPECT_NEAR(near_point.z / near_point.w, -1.0f, kTolerance);
  EXPECT_NEAR(far_point.z / far_point.w, 1.0f, 1e-3f);
}

TEST_F(SceneViewTest, NoActiveCameraMeansNothingToDraw) {
  box("Level", 1.0f);
  world_.create("Untagged").add_component<CameraDescription>();
  const SceneView none = collect_scene_view(world_, 1280, 720);
  EXPECT_FALSE(none.has_camera);
  EXPECT_TRUE(none.items.empty());

  Object& cam = camera();
  cam.set_active(false);
  EXPECT_TRUE(drawn_ids().empty());
  cam.set_active(true);
  EXPECT_EQ(drawn_ids(), (std::vector<float>{1.0f}));
  EXPECT_TRUE(drawn_ids(0, 0).empty()) << "a window with no area";
}

TEST_F(SceneViewTest, AViewCollectedOverTheLastFramesHoldsOnlyThisFrame) {
  Object& eye = camera({0, 0, 5});
  Object& in_hand = box("Gun", 9.0f, &eye);
  box("A", 1.0f);
  Object& b = box("B", 2.0f);
  SceneView reused;
  collect_scene_view(world_, 1280, 720, 1.0f, reused);
  ASSERT_EQ(reused.items.size(), 2u);
  ASSERT_EQ(reused.view_items.size(), 1u);

  // Fewer meshes the next frame: nothing of the last one is left over.
  b.set_active(false);
  in_hand.set_active(false);
  collect_scene_view(world_, 1280, 720, 1.0f, reused);
  const SceneView fresh = collect_scene_view(world_, 1280, 720);
  ASSERT_EQ(reused.items.size(), 1u);
  EXPECT_EQ(reused.items[0].colour.r, 1.0f);
  EXPECT_TRUE(reused.view_items.empty());
  EXPECT_EQ(reused.view, fresh.view);
  EXPECT_EQ(reused.projection, fresh.projection);

  // No camera: an empty view, as a fresh one would be.
  eye.set_active(false);
  collect_scene_view(world_, 1280, 720, 1.0f, reused);
  EXPECT_FALSE(reused.has_camera);
  EXPECT_TRUE(reused.items.empty());
  EXPECT_EQ(reused.view, glm::mat4(1.0f));
}

TEST_F(SceneViewTest, PainterDrawsTheMeshesOfFramesWithACamera) {
  box("A", 1.0f);
  box("B", 2.0f);
  HeadlessRenderer renderer;
  UiPainter painter;
  painter.paint_frame(world_, renderer, 1280, 720);
  EXPECT_EQ(renderer.mesh_items(), 0u) << "menus: no camera";

  camera();
  painter.paint_frame(world_, renderer, 1280, 720);
  EXPECT_EQ(renderer.mesh_items(), 2u);
  painter.paint_frame(world_, renderer, 1280, 720);
  EXPECT_EQ(renderer.mesh_items(), 2u) << "each frame counts afresh";
}

// A point of the gun in hand, moved into the world's view, shows on the same spot of the screen
// through the world's lens as it does through the hand's, at the same depth, at any zoom.
TEST(HandPointInWorld, ShowsWhereTheHandsLensDrawsIt) {
  const glm::mat4 eye = glm::rotate(glm::translate(glm::mat4(1.0f), {3.0f, 1.6f, -2.0f}), 0.7f, {0.0f, 1.0f, 0.0f});
  const glm::mat4 hand = glm::perspective(glm::radians(kHandFieldOfView), 16.0f / 9.0f, 0.01f, 10.0f);
  for (const float fov : {60.0f, 36.0f, 12.0f, 90.0f}) {
    const glm::mat4 world = glm::perspective(glm::radians(fov), 16.0f / 9.0f, 0.05f, 500.0f);
    for (const glm::vec3 local :
         {glm::vec3(0.15f, -0.1f, -0.8f), glm::vec3(-0.05f, 0.2f, -0.3f), glm::vec3(0, 0, -1)}) {
      const glm::vec3 point = glm::vec3(eye * glm::vec4(local, 1.0f));
      const glm::vec3 moved = hand_point_in_world(eye, fov, point);
      const glm::vec4 a = hand * glm::inverse(eye) * glm::vec4(point, 1.0f);
      const glm::vec4 b = world * glm::inverse(eye) * glm::vec4(moved, 1.0f);
      EXPECT_LT(glm::distance(glm::vec2(a) / a.w, glm::vec2(b) / b.w), 1e-4f) << fov;
      EXPECT_NEAR((glm::inverse(eye) * glm::vec4(moved, 1.0f)).z, local.z, 1e-4f) << fov;
    }
  }
}

}  // namespace
}  // namespace eng

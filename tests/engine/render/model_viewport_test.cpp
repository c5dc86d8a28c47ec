// A UI element with a model viewport frames its subject's active child and shows it inside the
// element's rectangle; a press there names the mesh object under the pointer (what a drag on the
// armory's gun turns), and a press elsewhere, or on an empty part of the stand, names nothing.

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/render/mesh.h"
#include "engine/render/model_viewport.h"
#include "engine/render/scene_view.h"
#include "support/ui_fixture.h"

namespace eng {
namespace {

class ModelViewportTest : public ::testing::Test {
 protected:
  ModelViewportTest() {
    Object& root = ui_.canvas("Canvas");
    // The stand: 400 x 200 pixels with its bottom-left corner at (100, 100).
    stand_ = &test::UiWorld::element(root, "Stand", 100.0f, 100.0f, 400.0f, 200.0f);
    Object& guns = ui_.world().create("Guns");
    guns.transform().position = {50.0f, 0.0f, 0.0f};  // anywhere: the camera comes to it
    Object& hidden = guns.add_child("Hidden");
    hidden.add_component<MeshDescription>(PrimitiveShape::box, glm::vec3(1.0f), glm::vec4(1.0f));
    hidden.set_active(false);
    Object& shown = guns.add_child("Shown");
    body_ = &shown.add_child("Body");
    body_->add_component<MeshDescription>(PrimitiveShape::box, glm::vec3(0.6f, 0.2f, 0.1f), glm::vec4(1.0f));
    auto& viewport = stand_->add_component<ModelViewport>();
    viewport.subject = &guns;
    viewport_ = &viewport;
  }

  test::UiWorld ui_;
  Object* stand_ = nullptr;
  Object* body_ = nullptr;
  ModelViewport* viewport_ = nullptr;
};

TEST_F(ModelViewportTest, FramesTheActiveModelInsideTheElement) {
  const SceneView view = collect_viewport_view(*viewport_, {100.0f, 100.0f, 400.0f, 200.0f});
  ASSERT_TRUE(view.has_camera);
  ASSERT_TRUE(view.viewport.has_value());
  EXPECT_EQ(view.items.size(), 1u);  // the hidden model is left out
  // The body's corners all land inside the lens's view.
  const glm::mat4 vp = view.projection * view.view;
  for (float x : {-0.5f, 0.5f}) {
    for (float y : {-0.5f, 0.5f}) {
      const glm::vec4 clip = vp * view.items[0].model * glm::vec4(x, y, 0.5f, 1.0f);
      EXPECT_LT(std::abs(clip.x / clip.w), 1.0f);
      EXPECT_LT(std::abs(clip.y / clip.w), 1.0f);
    }
  }
}

TEST_F(ModelViewportTest, APressOnTheModelNamesItsMeshObject) {
  struct Case {
    glm::vec2 pointer;
    bool hits;
  };
  for (const Case& c : {Case{{300.0f, 200.0f}, true},      // the stand's centre: the gun
                        Case{{110.0f, 110.0f}, false},     // the stand's corner: nothing there
                        Case{{700.0f, 500.0f}, false}}) {  // off the stand
    Object* picked = pick_viewport_object(ui_.world(), c.pointer, 1280.0f, 720.0f);
    EXPECT_EQ(picked == body_, c.hits) << c.pointer.x << "," << c.pointer.y;
    if (!c.hits) {
      EXPECT_EQ(picked, nullptr);
    }
  }
}

TEST_F(ModelViewportTest, NoSubjectShowsNothingAndPicksNothing) {
  viewport_->subject = nullptr;
  EXPECT_FALSE(collect_viewport_view(*viewport_, {100.0f, 100.0f, 400.0f, 200.0f}).has_camera);
  EXPECT_EQ(pick_viewport_object(ui_.world(), {300.0f, 200.0f}, 1280.0f, 720.0f), nullptr);
}

}  // namespace
}  // namespace eng

/*
 * Checks that a DrawGizmo component leaves the world untouched during ordinary frames and records
 * a sphere once on_draw_gizmos is called by hand with a Gizmos collector. The fixture nests the
 * marker under a displaced parent, so a local position cannot pass for a world position.
 */
#include "game/widgets/draw_gizmo.h"

#include <gtest/gtest.h>

#include "widget_world.h"

namespace {

using widgets_test::WidgetWorld;

class DrawGizmoTest : public ::testing::Test {
 protected:
  DrawGizmoTest() {
    eng::Object& spawns = w.world().create("SpawnPoints");
    spawns.transform().position = {1.0f, 2.0f, 3.0f};
    marker = &spawns.add_child("EnemySpawn");
    // In the world this offset lands at (1 + 0, 2 + 1, 3 − 4) = (1, 3, −1), the centre expected of
    // the sphere.
    marker->transform().position = {0.0f, 1.0f, -4.0f};
    gizmo = &marker->add_component<game::DrawGizmo>();
    gizmo->col = {1.0f, 0.0f, 0.0f, 0.5f};
  }

  WidgetWorld w;
  eng::Object* marker = nullptr;
  game::DrawGizmo* gizmo = nullptr;
};

TEST_F(DrawGizmoTest, DoesNothingInTheRunningGame) {
  const std::size_t objects = w.world().object_count();
  w.frames(10);
  EXPECT_TRUE(w.world().gui().labels().empty()) << "draws no label";
  EXPECT_TRUE(w.log().lines().empty()) << "logs nothing";
  EXPECT_EQ(w.world().object_count(), objects) << "creates no marker object";
  EXPECT_EQ(marker->transform().position, glm::vec3(0.0f, 1.0f, -4.0f));
  EXPECT_EQ(marker->transform().rotation, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(DrawGizmoTest, TheEditorPassGetsAHalfUnitSphereInItsColourAtTheWorldPosition) {
  game::Gizmos gizmos;
  // Starts out green, so the last check can tell that the call replaced it.
  gizmos.colour = {0.0f, 1.0f, 0.0f, 1.0f};
  gizmo->on_draw_gizmos(gizmos);
  ASSERT_EQ(gizmos.spheres().size(), 1u);
  const game::GizmoSphere& sphere = gizmos.spheres().front();
  EXPECT_EQ(sphere.center, glm::vec3(1.0f, 3.0f, -1.0f));
  EXPECT_FLOAT_EQ(sphere.radius, 0.5f);
  EXPECT_EQ(sphere.colour, gizmo->col);
  EXPECT_EQ(gizmos.colour, gizmo->col) << "the marker colour stays set for what is drawn next";
}

}  // namespace

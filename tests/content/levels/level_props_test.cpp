// The levels dressed with props at their natural sizes: each cover box filled by a group of crates,
// barrels or sandbags standing inside it, shipping containers and closed doors set into the walls,
// every prop drawn unscaled with a collider exactly where its model is (a barrel's is round).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/art/art_data.h"
#include "content/data/game_config.h"
#include "content/levels/level_builder.h"
#include "content/levels/prop_catalogue.h"
#include "engine/core/object.h"
#include "engine/render/model_description.h"
#include "engine/render/scene_view.h"
#include "kit/physics/collider.h"
#include "support/kit_world.h"
#include "walk_grid.h"

namespace content {
namespace {

constexpr float kTolerance = 0.01f;  // the level files are rounded to millimetres

glm::vec3 size_of(const PropKind& kind) { return {kind.width, kind.height, kind.depth}; }

float largest(const glm::vec3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

class LevelProps : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    levels_ = new std::vector<LevelData>(load_story_levels(default_assets_dir()));
    art_ = new std::shared_ptr<const CoverArt>(load_cover_art(default_assets_dir()));
  }
  static void TearDownTestSuite() {
    delete levels_;
    delete art_;
  }
  static const std::vector<LevelData>& levels() { return *levels_; }
  static const std::shared_ptr<const CoverArt>& art() { return *art_; }

 private:
  static inline std::vector<LevelData>* levels_ = nullptr;
  static inline std::shared_ptr<const CoverArt>* art_ = nullptr;
};

TEST_F(LevelProps, EachModelStandsOnTheOriginAtItsPropsSize) {
  for (const PropKind& kind : kPropKinds) {
    SCOPED_TRACE(std::string(kind.name));
    const auto& model = art()->by_prop.at(std::string(kind.name));
    ASSERT_NE(model, nullptr);
    EXPECT_LT(largest((model->bounds_max - model->bounds_min) * kind.scale - size_of(kind)), kTolerance);
    EXPECT_NEAR(model->bounds_min.y, 0.0f, kTolerance) << "stands on its origin";
    EXPECT_LT(largest((model->bounds_min + model->bounds_max) * glm::vec3(0.5f, 0.0f, 0.5f)), kTolerance)
        << "centred in x and z";
  }
}

// Built as the game builds them: every drawn prop keeps its model's proportions, and its collider
// is the box its model fills in the world; a cover box with props collides through its props
// only, all inside it.
TEST_F(LevelProps, EveryDrawnPropCollidesExactlyWhereItIsDrawn) {
  kit::test::KitWorld w;
  const EnemyTable enemies = load_enemy_table(default_assets_dir());
  for (int number : {1, 7, 16, 20}) {
    SCOPED_TRACE("level " + std::to_string(number));
    const LevelData& level = levels()[static_cast<std::size_t>(number - 1)];
    eng::Object& root = build_level(w.world(), number, level, enemies, nullptr, art());
    std::size_t expected = 0;
    for (const GeometryPiece& piece : level.geometry) expected += piece.props.size() + (piece.prop ? 1 : 0);
    std::size_t drawn = 0, round = 0;
    for (const eng::ModelDescription* model : w.world().find_components<eng::ModelDescription>()) {
      const eng::Object* prop = model->object().parent();
      if (!prop || !prop->get_component<kit::BoxCollider>()) continue;
      ++drawn;
      const kit::BoxCollider& collider = *prop->get_component<kit::BoxCollider>();
      const glm::mat4 place = eng::world_matrix(model->object());
      const float scale = glm::length(glm::vec3(place[0]));
      for (int axis = 1; axis < 3; ++axis) EXPECT_NEAR(glm::length(glm::vec3(place[axis])), scale, 1e-4f);
      EXPECT_LT(largest((model->model->bounds_max - model->model->bounds_min) * scale - collider.size), kTolerance);
      const glm::vec3 model_centre(place * glm::vec4((model->model->bounds_min + model->model->bounds_max) * 0.5f, 1));
      const glm::vec3 collider_centre(eng::world_matrix(*prop) * glm::vec4(collider.center, 1.0f));
      EXPECT_LT(glm::distance(model_centre, collider_centre), kTolerance) << prop->name();
      // A barrel collides as the cylinder its model fills; everything else as its box.
      const auto entry = std::find_if(art()->by_prop.begin(), art()->by_prop.end(),
                                      [&](const auto& e) { return e.second == model->model; });
      ASSERT_NE(entry, art()->by_prop.end());
      EXPECT_EQ(dynamic_cast<const kit::CylinderCollider*>(&collider) != nullptr, find_prop(entry->first)->round)
          << prop->name() << " (" << entry->first << ")";
      if (find_prop(entry->first)->round) ++round;
    }
    EXPECT_EQ(drawn, expected);
    EXPECT_GT(round, 0u) << "no barrel on this level to look at";

    for (std::size_t i = 0; i < level.geometry.size(); ++i) {
      const GeometryPiece& piece = level.geometry[i];
      if (piece.props.empty()) continue;
      const eng::Object* cover = root.child("Cover" + std::to_string(i));
      ASSERT_NE(cover, nullptr);
      EXPECT_EQ(cover->get_component<kit::BoxCollider>(), nullptr) << cover->name() << " collides as a plain box";
      ASSERT_EQ(cover->children().size(), piece.props.size());
      for (const eng::Object* prop : cover->children()) {
        const kit::BoxCollider* collider = prop->get_component<kit::BoxCollider>();
        ASSERT_NE(collider, nullptr) << prop->name();
        const glm::mat4 place = eng::world_matrix(*prop);
        for (float sx : {-0.5f, 0.5f}) {
          for (float sy : {-0.5f, 0.5f}) {
            for (float sz : {-0.5f, 0.5f}) {
              const glm::vec3 corner(place * glm::vec4(collider->size * glm::vec3(sx, sy, sz), 1.0f));
              const glm::vec3 shrink = glm::normalize(piece.position - corner) * kTolerance;
              EXPECT_TRUE(levels_test::inside_box(corner + shrink, piece.position, piece.rotation_degrees,
                                                  piece.size + 2 * kTolerance))
                  << prop->name() << " stands out of " << cover->name();
            }
          }
        }
      }
    }
    w.world().destroy(root);
    w.frames(1);
  }
}

// Groups rather than single props, a mix of them on every site, every prop of the set used
// somewhere, and cover that stays chest-high for crouching behind and firing over.
TEST_F(LevelProps, EverySiteFillsItsCoverWithAMixOfPropGroups) {
  std::set<std::string> everywhere;
  for (const LevelData& level : levels()) {
    SCOPED_TRACE(level.file);
    std::set<std::string> looks;
    int groups = 0;
    for (const GeometryPiece& piece : level.geometry) {
      if (piece.prop) everywhere.insert(std::string(piece.prop->name));
      if (piece.kind != PieceKind::cover) continue;
      EXPECT_FALSE(piece.props.empty()) << "a cover box without props";
      EXPECT_GE(piece.size.y, 0.9f);
      EXPECT_LE(piece.size.y, 1.25f);
      groups += piece.props.size() > 1;
      std::string look;
      for (const PlacedProp& placed : piece.props) {
        everywhere.insert(std::string(placed.kind->name));
        look = placed.kind->name;
      }
      looks.insert(look.rfind("crate", 0) == 0 ? "crates" : look);
    }
    EXPECT_GE(looks.size(), 2u) << "one kind of cover only";
    EXPECT_GT(groups, 0);
  }
  for (const PropKind& kind : kPropKinds) EXPECT_TRUE(everywhere.contains(std::string(kind.name))) << kind.name;
}

// A door is set into a wall or a raised block: its back in the solid face, its front standing out
// of it, its foot on the ground, and nothing else in front of it.
TEST_F(LevelProps, DoorsAreSetIntoWallsAndBlocksStandingOnTheGround) {
  for (const LevelData& level : levels()) {
    SCOPED_TRACE(level.file);
    int doors = 0;
    for (const GeometryPiece& door : level.geometry) {
      if (!door.prop || std::string_view(door.prop->name).rfind("door", 0) != 0) continue;
      ++doors;
      EXPECT_NEAR(door.position.y - door.size.y / 2, 0.0f, kTolerance) << "a door off the ground";
      const glm::quat turn(glm::radians(door.rotation_degrees));
      const glm::vec3 across = turn * glm::vec3(0, 0, door.size.z / 2 - 0.02f);
      int behind = 0;
      for (const GeometryPiece& piece : level.geometry) {
        if (&piece == &door || (piece.kind != PieceKind::wall && piece.kind != PieceKind::floor)) continue;
        for (const glm::vec3& face : {door.position + across, door.position - across}) {
          behind += levels_test::inside_box(face, piece.position, piece.rotation_degrees, piece.size);
        }
      }
      EXPECT_GE(behind, 1) << "a door at " << door.position.x << ", " << door.position.z << " is in no wall";
      EXPECT_LE(behind, 1) << "a door at " << door.position.x << ", " << door.position.z << " is buried in walls";
    }
    EXPECT_GE(doors, 2);
  }
}

}  // namespace
}  // namespace content

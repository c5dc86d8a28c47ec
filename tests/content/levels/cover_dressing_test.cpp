// The levels' cover boxes drawn as props: the prop the level names for the box (crates, barrels,
// sandbags, containers by the site's theme), else the prop of its material, each stretched to
// fill exactly the box its collider fills, with the box's plain shape kept only as the stand-in.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include <glm/geometric.hpp>

#include "content/art/art_data.h"
#include "content/data/game_config.h"
#include "content/levels/level_builder.h"
#include "engine/core/object.h"
#include "engine/render/mesh.h"
#include "engine/render/model_description.h"
#include "engine/render/scene_view.h"
#include "support/kit_world.h"

namespace content {
namespace {

TEST(CoverDressing, EveryPropFillsItsCoverBoxExactly) {
  kit::test::KitWorld w;
  const std::vector<LevelData> levels = load_story_levels(default_assets_dir());
  const auto cover_art = load_cover_art(default_assets_dir());
  const EnemyTable enemies = load_enemy_table(default_assets_dir());
  int dressed = 0;
  for (int number : {1, 7, 14}) {
    const LevelData& level = levels[static_cast<std::size_t>(number - 1)];
    eng::Object& root = build_level(w.world(), number, level, enemies, nullptr, cover_art);
    for (const GeometryPiece& piece : level.geometry) {
      if (piece.kind != PieceKind::cover) continue;
      const eng::Object* box = nullptr;
      for (const eng::Object* child : root.children()) {
        if (glm::distance(child->transform().position, piece.position) < 1e-4f &&
            child->get_component<eng::MeshDescription>())
          box = child;
      }
      ASSERT_NE(box, nullptr) << "level " << number;
      const eng::Object* dressing = box->child("Dressing");
      const bool has_prop = !piece.prop.empty() ? cover_art->by_prop.count(piece.prop) > 0
                                                : cover_art->by_material.count(piece.material) > 0;
      ASSERT_EQ(dressing != nullptr, has_prop) << "level " << number << " material " << piece.material;
      EXPECT_EQ(box->get_component<eng::MeshDescription>()->stand_in, has_prop);
      if (!has_prop) continue;
      ++dressed;
      const auto& drawn = dressing->get_component<eng::ModelDescription>()->model;
      if (!piece.prop.empty()) {
        EXPECT_EQ(drawn, cover_art->by_prop.at(piece.prop)) << "level " << number;
      }
      const eng::Model& model = *drawn;
      // The model's bounds, placed by the dressing in the box's space, are the box's extents.
      const glm::mat4 place = dressing->transform().matrix();
      const glm::vec3 lo = glm::vec3(place * glm::vec4(model.bounds_min, 1.0f));
      const glm::vec3 hi = glm::vec3(place * glm::vec4(model.bounds_max, 1.0f));
      EXPECT_LT(glm::distance(lo, -piece.size * 0.5f), 1e-3f) << "level " << number << " " << piece.material;
      EXPECT_LT(glm::distance(hi, piece.size * 0.5f), 1e-3f) << "level " << number << " " << piece.material;
    }
  }
  EXPECT_GT(dressed, 10);
}

TEST(CoverDressing, EachSiteDressesItsCoverWithAMixOfProps) {
  const std::vector<LevelData> levels = load_story_levels(default_assets_dir());
  std::set<std::string> everywhere;
  for (const LevelData& level : levels) {
    std::set<std::string> here;
    for (const GeometryPiece& piece : level.geometry) {
      if (piece.kind != PieceKind::cover) continue;
      EXPECT_FALSE(piece.prop.empty()) << level.name << ": a cover box without a prop";
      here.insert(piece.prop);
    }
    EXPECT_GE(here.size(), 2u) << level.name << " has one kind of prop only";
    everywhere.insert(here.begin(), here.end());
  }
  EXPECT_EQ(everywhere.size(), kPropNames.size()) << "some prop is never used";
}

}  // namespace
}  // namespace content

// The survival arena (assets/levels/survival.json), dressed with the catalogue's props like the
// story levels yet kept fair: cover groups in every quarter of the yard, containers along the walls,
// every spawn point clear and reachable on foot and by the navigation mesh, whose paths bend round
// the props, and an open lane from the start to each spawn point. The loader refuses what survival
// would silently ignore.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/data/data_file.h"
#include "content/data/game_config.h"
#include "content/levels/level_builder.h"
#include "content/levels/level_data.h"
#include "kit/characters/cover_point.h"
#include "kit/navigation/navigation.h"
#include "support/bad_data_file.h"
#include "support/kit_world.h"
#include "walk_grid.h"

namespace content {
namespace {

class SurvivalArenaTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { arena_ = new LevelData(load_survival_arena(default_assets_dir())); }
  static void TearDownTestSuite() {
    delete arena_;
    arena_ = nullptr;
  }
  static const LevelData& arena() { return *arena_; }

  // The arena built as the game builds it, with its props' colliders.
  void build(kit::test::KitWorld& w) {
    eng::Object& root = w.world().create("Arena");
    build_level_geometry(w.world(), root, arena());
    w.frames(1);
  }

 private:
  static inline LevelData* arena_ = nullptr;
};

TEST_F(SurvivalArenaTest, IsDressedWithCoverGroupsInEveryQuarterAndContainersAlongTheWalls) {
  std::set<std::string> props;
  int quarters[4] = {};
  int containers = 0;
  for (const GeometryPiece& piece : arena().geometry) {
    if (piece.kind == PieceKind::cover) {
      EXPECT_FALSE(piece.props.empty()) << "a plain box among the cover";
      EXPECT_GE(piece.props.size(), 1u);
      for (const PlacedProp& p : piece.props) props.insert(std::string(p.kind->name));
      ++quarters[(piece.position.x > 0 ? 1 : 0) + (piece.position.z > 0 ? 2 : 0)];
    }
    if (piece.kind == PieceKind::prop && piece.prop->name.starts_with("container")) {
      ++containers;
      // Along a wall: its outer side within a few centimetres of the wall's inner face.
      const float reach = std::max(std::abs(piece.position.x), std::abs(piece.position.z)) + piece.size.z / 2;
      EXPECT_NEAR(reach, arena().area_size.x / 2 - 1.0f, 0.1f);
    }
  }
  for (int q = 0; q < 4; ++q) EXPECT_GE(quarters[q], 2) << "quarter " << q;
  EXPECT_GE(containers, 2);
  for (const char* kind : {"crate", "crate_small", "barrel_red", "barrel_blue", "sandbags"}) {
    EXPECT_TRUE(props.contains(kind)) << kind;
  }
}

TEST_F(SurvivalArenaTest, EverySpawnPointIsClearReachableOnFootAndOnTheNavigationMesh) {
  ASSERT_GE(arena().enemy_spawns.size(), 4u);
  levels_test::WalkGrid grid(arena());
  grid.flood_from(arena().player_spawn.position);
  kit::test::KitWorld w;
  build(w);
  const kit::NavMesh& mesh = kit::Navigation::of(w.world()).mesh();
  ASSERT_FALSE(mesh.empty());
  for (std::size_t i = 0; i < arena().enemy_spawns.size(); ++i) {
    const glm::vec3 spawn = arena().enemy_spawns[i].position;
    SCOPED_TRACE("spawn " + std::to_string(i + 1));
    // Nothing of the arena where the body of an enemy that comes in here stands.
    EXPECT_FALSE(w.physics().sweep_capsule(0.35f, 1.8f, spawn + glm::vec3(0, 0.95f, 0), spawn + glm::vec3(0, 0.96f, 0),
                                           kit::layer::kStatic, nullptr));
    EXPECT_TRUE(grid.reached(spawn));
    // To the start, and to the place behind each cover group, where enemies go to crouch: the
    // route bends round every prop, no leg of it running into anything at knee height.
    std::vector<std::pair<std::string, glm::vec3>> goals{{"the start", arena().player_spawn.position}};
    for (const kit::CoverPoint* cover : w.world().find_components<kit::CoverPoint>()) {
      goals.emplace_back(cover->object().name(), cover->object().world_position());
    }
    ASSERT_GT(goals.size(), 20u);
    for (const auto& [name, goal] : goals) {
      const kit::NavPath path = mesh.find_path(spawn, goal);
      ASSERT_TRUE(path.complete) << name;
      EXPECT_LT(glm::distance(path.corners.back(), goal), 0.8f) << name;
      for (std::size_t c = 1; c < path.corners.size(); ++c) {
        const glm::vec3 knee(0, 0.4f, 0);
        EXPECT_FALSE(w.physics().raycast(path.corners[c - 1] + knee, path.corners[c] + knee, kit::layer::kStatic))
            << "to " << name << ", leg " << c;
      }
    }
  }
}

// Fair ground: an enemy coming in at any spawn point has a straight run to the start, wide enough
// for a body, and the player at the start sees each spawn point at crouching height.
TEST_F(SurvivalArenaTest, ALaneWideEnoughToWalkLeadsStraightFromTheStartToEverySpawnPoint) {
  kit::test::KitWorld w;
  build(w);
  const glm::vec3 start = arena().player_spawn.position;
  for (std::size_t i = 0; i < arena().enemy_spawns.size(); ++i) {
    const glm::vec3 spawn = arena().enemy_spawns[i].position;
    SCOPED_TRACE("spawn " + std::to_string(i + 1));
    EXPECT_FALSE(w.physics().sweep_capsule(0.5f, 1.8f, start + glm::vec3(0, 0.95f, 0), spawn + glm::vec3(0, 0.95f, 0),
                                           kit::layer::kStatic, nullptr));
    EXPECT_FALSE(
        w.physics().raycast(start + glm::vec3(0, 0.6f, 0), spawn + glm::vec3(0, 0.6f, 0), kit::layer::kStatic));
  }
}

TEST_F(SurvivalArenaTest, NoPropStandsNearTheStart) {
  for (const GeometryPiece& piece : arena().geometry) {
    if (piece.kind != PieceKind::cover && piece.kind != PieceKind::prop) continue;
    const float reach = std::hypot(piece.size.x, piece.size.z) / 2;
    const glm::vec3 d = piece.position - arena().player_spawn.position;
    EXPECT_GT(std::hypot(d.x, d.z) - reach, 4.0f) << "a prop at " << piece.position.x << ", " << piece.position.z;
  }
}

struct BadArena {
  const char* what;
  void (*spoil)(nlohmann::json&);
  const char* error;  // what the one-line refusal says after the file's name
};

class BadSurvivalArenaTest : public ::testing::TestWithParam<BadArena> {};

TEST_P(BadSurvivalArenaTest, IsRefusedNamingTheFileAndTheField) {
  const BadArena& c = GetParam();
  testing_support::BadDataFile file("levels/survival.json");
  file.write(c.spoil);
  const std::string refusal = testing_support::refusal_of([&] { load_survival_arena(file.folder()); });
  EXPECT_NE(refusal.find(std::string("levels/survival.json: ") + c.error), std::string::npos) << refusal;
  EXPECT_EQ(refusal.find('\n'), std::string::npos) << refusal;
}

INSTANTIATE_TEST_SUITE_P(
    Arena, BadSurvivalArenaTest,
    ::testing::Values(BadArena{"no_enemy_spawn",
                               [](nlohmann::json& j) { j["spawns"] = nlohmann::json::array({j["spawns"][0]}); },
                               "field \"spawns\": has no enemy spawn"},
                      BadArena{"a_weapon", [](nlohmann::json& j) { j["spawns"][2]["weapon"] = "sniper"; },
                               "field \"spawns[2].weapon\": is not used in the survival arena"},
                      BadArena{"a_skill", [](nlohmann::json& j) { j["spawns"][1]["skill"] = 0.9; },
                               "field \"spawns[1].skill\": is not used in the survival arena"},
                      BadArena{"a_hostage",
                               [](nlohmann::json& j) {
                                 j["hostages"] = nlohmann::json::array({{{"name", "Girl"}, {"position", {6, 0, 3}}}});
                               },
                               "field \"hostages\": is not used in the survival arena"},
                      BadArena{"a_spawn_inside_a_container",
                               [](nlohmann::json& j) {
                                 for (const auto& piece : j["geometry"]) {
                                   if (piece.value("prop", "").starts_with("container")) {
                                     j["spawns"][3]["position"] = {piece["position"][0], 0, piece["position"][2]};
                                     return;
                                   }
                                 }
                               },
                               "field \"spawns[3].position\""},
                      BadArena{"a_barrel_that_is_not_a_prop",
                               [](nlohmann::json& j) {
                                 for (auto& piece : j["geometry"]) {
                                   if (piece.contains("props")) {
                                     piece["props"][0]["prop"] = "barrel";
                                     return;
                                   }
                                 }
                               },
                               "field \"geometry[5].props[0].prop\": expected \"crate\""}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(SurvivalArenaFileTest, AMissingArenaIsRefusedByName) {
  testing_support::ScratchFolder folder("arena");
  const std::string refusal = testing_support::refusal_of([&] { load_survival_arena(folder.path()); });
  EXPECT_NE(refusal.find("levels/survival.json: is missing"), std::string::npos) << refusal;
}

}  // namespace
}  // namespace content

// Every shipped level's navigation mesh, built from the colliders the level builder makes: a
// walking path leads from the player's spawn to each enemy spawn and each hostage, over the
// ramps onto the platforms, both before and after the triggers have switched their blockers on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "content/data/game_config.h"
#include "content/levels/level_builder.h"
#include "content/levels/level_data.h"
#include "kit/navigation/navigation.h"
#include "support/kit_world.h"

namespace {

using content::LevelData;

// How far a path's end may lie from the spot asked for: the mesh keeps clear of walls by a
// character's radius and a little room, so a spawn near a wall is that far off its edge.
constexpr float kEndSlack = 0.8f;

class LevelNavigation : public ::testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() {
    levels_ = new std::vector<LevelData>(content::load_story_levels(content::default_assets_dir()));
    enemies_ = new content::EnemyTable(content::load_enemy_table(content::default_assets_dir()));
  }
  static void TearDownTestSuite() {
    delete levels_;
    levels_ = nullptr;
    delete enemies_;
    enemies_ = nullptr;
  }
  static const LevelData& level(int number) { return (*levels_)[static_cast<std::size_t>(number - 1)]; }
  static const content::EnemyTable& enemies() { return *enemies_; }

 private:
  static inline std::vector<LevelData>* levels_ = nullptr;
  static inline content::EnemyTable* enemies_ = nullptr;
};

// Checks a path from the player's spawn to every enemy and hostage of the level as built now.
void expect_everyone_reachable(kit::Navigation& navigation, const LevelData& data, const std::string& when) {
  const kit::NavMesh& mesh = navigation.mesh();
  ASSERT_FALSE(mesh.empty()) << data.file << " " << when;
  std::vector<std::pair<std::string, glm::vec3>> goals;
  for (std::size_t i = 0; i < data.enemy_spawns.size(); ++i) {
    goals.emplace_back("enemy spawn " + std::to_string(i + 1), data.enemy_spawns[i].position);
  }
  for (const content::HostageSpawn& h : data.hostages) goals.emplace_back("hostage", h.position);
  for (const content::HostageCopy& h : data.hostage_copies) goals.emplace_back("hostage copy", h.position);
  const glm::vec3 start = data.player_spawn.position;
  for (const auto& [name, goal] : goals) {
    const kit::NavPath path = mesh.find_path(start, goal);
    ASSERT_TRUE(path.complete) << data.file << " " << when << ": no path to " << name;
    ASSERT_GE(path.corners.size(), 2u);
    EXPECT_LT(glm::distance(path.corners.front(), start), kEndSlack) << data.file << " " << name;
    EXPECT_LT(glm::distance(path.corners.back(), goal), kEndSlack) << data.file << " " << when << " " << name;
  }
}

TEST_P(LevelNavigation, APathLeadsFromThePlayersSpawnToEveryEnemyAndHostage) {
  const LevelData& data = level(GetParam());
  kit::test::KitWorld w;
  eng::Object& root = content::build_level(w.world(), GetParam(), data, enemies());
  kit::Navigation& navigation = kit::Navigation::of(w.world());
  expect_everyone_reachable(navigation, data, "as it starts");
  const std::uint64_t builds = navigation.builds();
  // Switch on every collider a trigger would enable.
  bool switched = false;
  for (const content::LevelTrigger& trigger : data.triggers) {
    const content::GeometryPiece& piece = data.geometry[trigger.target];
    eng::Object* box = root.find_descendant(piece.name);
    ASSERT_NE(box, nullptr) << piece.name;
    box->get_component<kit::BoxCollider>()->set_enabled(true);
    switched = true;
  }
  if (!switched) return;
  navigation.mesh();  // starts the build the switch asks for
  w.seconds(kit::Navigation::kSwapSeconds + 0.05);
  expect_everyone_reachable(navigation, data, "with its blockers on");
  EXPECT_EQ(navigation.builds(), builds + 1) << "a switched collider rebuilds the mesh once";
}

INSTANTIATE_TEST_SUITE_P(Story, LevelNavigation, ::testing::Range(1, content::kStoryLevelCount + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Level" + std::to_string(info.param);
                         });

}  // namespace

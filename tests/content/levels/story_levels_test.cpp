// The twenty story level files as shipped: they load, the fight grows from level to level, the
// hostage missions carry hostages, and every layout is fair for a walking character: each spawn
// stands on the ground or a platform inside the area, clear of every box, and every enemy and
// hostage can be reached on foot from the player's spawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/data/data_file.h"
#include "content/data/game_config.h"
#include "content/levels/level_builder.h"
#include "content/levels/level_data.h"
#include "walk_grid.h"

namespace {

using content::LevelData;
using levels_test::WalkGrid;

class StoryLevelsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    levels_ = new std::vector<LevelData>(content::load_story_levels(content::default_assets_dir()));
  }
  static void TearDownTestSuite() {
    delete levels_;
    levels_ = nullptr;
  }
  static const std::vector<LevelData>& levels() { return *levels_; }
  static const std::vector<content::HostageCopy>& copies(int number) {
    return levels()[static_cast<std::size_t>(number - 1)].hostage_copies;
  }

 private:
  static inline std::vector<LevelData>* levels_ = nullptr;
};

// Where a character's body is; the point a spawn's feet stand on plus its waist and head.
std::vector<glm::vec3> body_points(const glm::vec3& feet) {
  return {feet + glm::vec3(0, 0.1f, 0), feet + glm::vec3(0, 0.9f, 0), feet + glm::vec3(0, 1.7f, 0)};
}

TEST_F(StoryLevelsTest, AllTwentyLoadInLevelOrder) {
  ASSERT_EQ(levels().size(), 20u);
  for (std::size_t i = 0; i < levels().size(); ++i) {
    EXPECT_EQ(levels()[i].name, "Level " + std::to_string(i + 1));
    EXPECT_NE(levels()[i].file.find(content::story_level_file_name(static_cast<int>(i) + 1)), std::string::npos);
  }
}

TEST_F(StoryLevelsTest, EnemyCountGrowsFromThreeToAtLeastTwelveAndNeverDrops) {
  ASSERT_EQ(levels().size(), 20u);
  EXPECT_EQ(levels().front().enemy_spawns.size(), 3u);
  EXPECT_GE(levels().back().enemy_spawns.size(), 12u);
  for (std::size_t i = 1; i < levels().size(); ++i) {
    EXPECT_GE(levels()[i].enemy_spawns.size(), levels()[i - 1].enemy_spawns.size()) << levels()[i].file;
  }
}

// The end sequences remove hostages by the names "Girl" and "Girl(Clone)": a file holds one
// "Girl", and a second hostage is a copy of the hostage template made when the level is built.
TEST_F(StoryLevelsTest, OneGirlInLevelsElevenToTwentyAndACopyFromLevelFourteenOn) {
  for (std::size_t i = 0; i < levels().size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    const LevelData& level = levels()[i];
    EXPECT_EQ(level.hostages.size(), number >= 11 ? 1u : 0u) << level.file;
    for (const auto& hostage : level.hostages) EXPECT_EQ(hostage.name, "Girl") << level.file;
    EXPECT_EQ(copies(number).size(), number >= 14 ? 1u : 0u) << level.file;
  }
}

TEST_F(StoryLevelsTest, ArenasAreBetweenThirtyAndSeventyMetres) {
  for (const LevelData& level : levels()) {
    EXPECT_GE(level.area_size.x, 30.0f) << level.file;
    EXPECT_LE(level.area_size.x, 70.0f) << level.file;
    EXPECT_GE(level.area_size.z, 30.0f) << level.file;
    EXPECT_LE(level.area_size.z, 70.0f) << level.file;
  }
}

TEST_F(StoryLevelsTest, EveryLevelHasLightsCoverAndARamp) {
  for (const LevelData& level : levels()) {
    EXPECT_FALSE(level.lights.empty()) << level.file;
    const auto count = [&](content::PieceKind kind) {
      return std::count_if(level.geometry.begin(), level.geometry.end(), [&](const auto& p) { return p.kind == kind; });
    };
    EXPECT_GE(count(content::PieceKind::cover), 3) << level.file;
    EXPECT_GE(count(content::PieceKind::ramp), 1) << level.file;
    EXPECT_GE(count(content::PieceKind::wall), 4) << level.file;
  }
}

TEST_F(StoryLevelsTest, TheSetUsesTheEdgeClimbTriggerOnADisabledCollider) {
  int uses = 0;
  for (const LevelData& level : levels()) {
    for (const auto& trigger : level.triggers) {
      ++uses;
      EXPECT_EQ(trigger.script, "EdgeClimbTriggerActivate");
      ASSERT_LT(trigger.target, level.geometry.size());
      EXPECT_EQ(level.geometry[trigger.target].name, trigger.triggerToActivate);
      EXPECT_FALSE(level.geometry[trigger.target].enabled) << level.file;
    }
  }
  EXPECT_GE(uses, 1);
}

TEST_F(StoryLevelsTest, SpawnsAndHostagesAreInsideTheAreaAndClearOfEveryBox) {
  for (const LevelData& level : levels()) {
    std::vector<glm::vec3> feet{level.player_spawn.position};
    for (const auto& e : level.enemy_spawns) feet.push_back(e.position);
    for (const auto& h : level.hostages) feet.push_back(h.position);
    for (const auto& c : copies(std::stoi(level.name.substr(6)))) feet.push_back(c.position);
    for (const glm::vec3& f : feet) {
      EXPECT_LE(std::abs(f.x), level.area_size.x / 2) << level.file;
      EXPECT_LE(std::abs(f.z), level.area_size.z / 2) << level.file;
      EXPECT_GE(f.y, 0.0f) << level.file;
      for (const glm::vec3& p : body_points(f)) {
        for (const auto& piece : level.geometry) {
          EXPECT_FALSE(levels_test::inside_box(p, piece.position, piece.rotation_degrees, piece.size))
              << level.file << ": a body at " << f.x << ", " << f.y << ", " << f.z << " is inside a "
              << content::piece_kind_name(piece.kind) << " at " << piece.position.x << ", " << piece.position.z;
        }
      }
    }
  }
}

TEST_F(StoryLevelsTest, NoEnemyStartsWithinFourMetresOfThePlayer) {
  for (const LevelData& level : levels()) {
    for (const auto& enemy : level.enemy_spawns) {
      EXPECT_GE(glm::distance(enemy.position, level.player_spawn.position), 4.0f) << level.file;
    }
  }
}

// A character looks along its local -z, turned by its facing about +y.
glm::vec3 forward_of(float facing_degrees) {
  return glm::quat(glm::radians(glm::vec3(0, facing_degrees, 0))) * glm::vec3(0, 0, -1);
}

TEST_F(StoryLevelsTest, EnemiesStartFacingThePlayerAndThePlayerFacesTheFight) {
  for (const LevelData& level : levels()) {
    const glm::vec3 player = level.player_spawn.position;
    glm::vec3 towards_enemies{0.0f};
    for (const auto& enemy : level.enemy_spawns) {
      const glm::vec3 to_player =
          glm::normalize(glm::vec3(player.x - enemy.position.x, 0, player.z - enemy.position.z));
      EXPECT_GT(glm::dot(forward_of(enemy.facing), to_player), 0.99f) << level.file;
      towards_enemies += glm::normalize(glm::vec3(enemy.position.x - player.x, 0, enemy.position.z - player.z));
    }
    EXPECT_GT(glm::dot(forward_of(level.player_spawn.facing), glm::normalize(towards_enemies)), 0.7f) << level.file;
  }
}

TEST_F(StoryLevelsTest, StoryEnemiesAllReportTheirDeaths) {
  for (const LevelData& level : levels()) {
    for (const auto& enemy : level.enemy_spawns) EXPECT_FALSE(enemy.single_body) << level.file;
  }
}

// Enemies must be able to walk to the player (and the player to them and to the hostages), both
// at the start and once every edge-climb trigger has switched its collider on.
TEST_F(StoryLevelsTest, EveryEnemyHostageAndTriggerIsReachableOnFoot) {
  for (const LevelData& level : levels()) {
    std::set<std::size_t> triggered;
    for (const auto& t : level.triggers) triggered.insert(t.target);
    for (const auto& solid_extra : {std::set<std::size_t>{}, triggered}) {
      WalkGrid grid(level, solid_extra);
      grid.flood_from(level.player_spawn.position);
      const auto check = [&](const glm::vec3& p, const char* what) {
        EXPECT_TRUE(grid.standable_at(p)) << level.file << ": " << what << " at " << p.x << ", " << p.z;
        EXPECT_NEAR(grid.height_under(p), p.y, 0.3f) << level.file << ": " << what << " does not stand on a surface";
        EXPECT_TRUE(grid.reached(p)) << level.file << ": " << what << " at " << p.x << ", " << p.y << ", " << p.z
                                     << " cannot be reached from the player's spawn";
      };
      check(level.player_spawn.position, "the player");
      for (const auto& e : level.enemy_spawns) check(e.position, "an enemy");
      for (const auto& h : level.hostages) check(h.position, "a hostage");
      for (const auto& c : copies(std::stoi(level.name.substr(6)))) check(c.position, "a hostage copy");
      for (const auto& t : level.triggers) {
        EXPECT_TRUE(grid.reached(t.position)) << level.file << ": a trigger nobody can walk into";
      }
    }
  }
}

// The grid must tell a sealed room from an open one, or the test above proves nothing.
TEST(WalkGridTest, AnEnemySealedInARoomIsUnreachable) {
  LevelData level;
  level.area_size = {30, 10, 30};
  const glm::vec3 colour{0.5f};
  level.geometry = {
      {content::PieceKind::floor, "", {0, -0.25f, 0}, {}, {30, 0.5f, 30}, colour, "", true},
      {content::PieceKind::wall, "", {5, 1.5f, 0}, {}, {0.5f, 3, 8}, colour, "", true},
      {content::PieceKind::wall, "", {13, 1.5f, 0}, {}, {0.5f, 3, 8}, colour, "", true},
      {content::PieceKind::wall, "", {9, 1.5f, -4}, {}, {8.5f, 3, 0.5f}, colour, "", true},
      {content::PieceKind::wall, "", {9, 1.5f, 4}, {}, {8.5f, 3, 0.5f}, colour, "", true},
  };
  WalkGrid grid(level);
  grid.flood_from({-8, 0, 0});
  EXPECT_TRUE(grid.reached({-8, 0, 10}));
  EXPECT_FALSE(grid.reached({9, 0, 0}));

  level.geometry.pop_back();  // open the room's north side
  WalkGrid open(level);
  open.flood_from({-8, 0, 0});
  EXPECT_TRUE(open.reached({9, 0, 0}));
}

TEST(WalkGridTest, AWalkableRampLeadsOntoAPlatformAndASteepOneDoesNot) {
  LevelData level;
  level.area_size = {30, 10, 30};
  const glm::vec3 colour{0.5f};
  level.geometry = {
      {content::PieceKind::floor, "", {0, -0.25f, 0}, {}, {30, 0.5f, 30}, colour, "", true},
      {content::PieceKind::floor, "", {0, 1.25f, 5}, {}, {6, 2.5f, 6}, colour, "", true},
  };
  WalkGrid without(level);
  without.flood_from({0, 0, -10});
  EXPECT_FALSE(without.reached({0, 2.5f, 5}));

  // A 25 degree slab whose top face runs from the ground at z = -3.36 up to the block at z = 2.
  const float theta = glm::radians(25.0f), run = 2.5f / std::tan(theta);
  const glm::vec3 centre{0, 1.25f - 0.15f * std::cos(theta), 2 - run / 2 + 0.15f * std::sin(theta)};
  level.geometry.push_back({content::PieceKind::ramp,
                            "",
                            centre,
                            {-25, 0, 0},
                            {2.6f, 0.3f, std::hypot(2.5f, run) + 0.2f},
                            colour,
                            "",
                            true});
  WalkGrid with(level);
  with.flood_from({0, 0, -10});
  EXPECT_TRUE(with.reached({0, 2.5f, 5}));
}

// Runs a program with one argument, without a shell, its output discarded; returns its exit code.
int run_quietly(const std::filesystem::path& program, const std::string& argument) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const std::string path = program.string();
  std::vector<char*> argv{const_cast<char*>(path.c_str()), const_cast<char*>(argument.c_str()), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The files (the story's and the survival arena) are the generator's output; hand edits would be
// lost at the next run.
TEST(StoryLevelFilesTest, MatchWhatTheGeneratorWrites) {
  const std::filesystem::path generator = std::filesystem::path(KORVALENT_TEST_BINARY_DIR) / "tools" / "levelgen";
  if (!std::filesystem::exists(generator)) GTEST_SKIP() << "levelgen is not built in " << KORVALENT_TEST_BINARY_DIR;
  // The process id keeps runs from other build folders on the same machine apart.
  const auto out = std::filesystem::path(::testing::TempDir()) / ("levelgen_output_" + std::to_string(::getpid()));
  std::filesystem::remove_all(out);
  ASSERT_EQ(run_quietly(generator, out.string()), 0);
  const auto read = [](const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  std::vector<std::string> names{std::string(content::kSurvivalArenaFile)};
  for (int n = 1; n <= content::kStoryLevelCount; ++n) names.push_back(content::story_level_file_name(n));
  for (const std::string& name : names) {
    EXPECT_EQ(read(out / name), read(content::default_assets_dir() / "levels" / name))
        << name << " differs from the generator's output; run levelgen (docs/levels.md)";
  }
  std::filesystem::remove_all(out);
}

}  // namespace

// The enemy table: the build's enemies.json covers every enemy weapon, its skill-driven numbers
// make the enemies of later levels harder, and a bad file is refused naming the file and field.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/data/game_config.h"
#include "content/enemies/enemy_data.h"
#include "content/levels/level_builder.h"
#include "content/levels/level_data.h"
#include "support/bad_data_file.h"

namespace content {
namespace {

// The average tuning of a level's enemies, per weapon spread factor taken out.
struct LevelFight {
  // Mean of the tuned spread in degrees with the enemy's weapon factor divided out, so levels with
  // different weapon mixes can be compared.
  float spread = 0.0f;
  float reaction = 0.0f;
  // Kept as a float because the mean of whole shooter counts is usually a fraction.
  float shooters = 0.0f;
  float hearing = 0.0f;
  float skill = 0.0f;
};

// Averages as it goes, adding each enemy's share divided by n. With no enemy spawns the loop body
// never runs, so nothing is divided by zero and the fields stay 0.
LevelFight average_fight(const EnemyTable& table, const LevelData& level) {
  LevelFight f;
  const float n = static_cast<float>(level.enemy_spawns.size());
  for (const EnemySpawn& spawn : level.enemy_spawns) {
    const kit::EnemyTuning t = enemy_tuning(table, spawn);
    // Stays 1 when no table entry carries the tuning's weapon name, which leaves that enemy's
    // spread as tuned.
    float factor = 1.0f;
    for (const EnemyWeaponData& w : table.weapons) {
      if (w.name == t.weapon) factor = w.spread_factor;
    }
    // A tuned spread of 6 degrees on a weapon with factor 2 adds 3 / n here.
    f.spread += t.spread_degrees / factor / n;
    f.reaction += t.reaction_seconds / n;
    f.shooters += static_cast<float>(t.shooters_at_once) / n;
    f.hearing += t.hearing_range / n;
    f.skill += t.skill / n;
  }
  return f;
}

// Compares averages over whole levels rather than single enemies, so one easy guard in a late
// level does not fail it.
TEST(EnemyTableTest, TheBuildsTableMakesLaterLevelsHarder) {
  const EnemyTable table = load_enemy_table(default_assets_dir());
  // With the loader refusing unknown, repeated and left-out weapons, as the bad cases below check,
  // the count ties the table to the list of names.
  ASSERT_EQ(table.weapons.size(), std::size(kEnemyWeaponNames));
  const std::vector<LevelData> levels = load_story_levels(default_assets_dir());
  std::vector<LevelFight> fights;
  for (const LevelData& level : levels) fights.push_back(average_fight(table, level));
  for (std::size_t i = 1; i < fights.size(); ++i) {
    // Neighbouring levels may be equal or fall by up to 0.01, which absorbs rounding in the
    // averages. The index counts from 0, so i = 1 is printed as level 2.
    EXPECT_GE(fights[i].skill, fights[i - 1].skill - 0.01f) << "level " << i + 1;
  }
  const LevelFight& first = fights.front();
  const LevelFight& last = fights.back();
  // The last level must come in under three quarters of the first: an average of 4 degrees at the
  // start needs less than 3 at the end.
  EXPECT_LT(last.spread, first.spread * 0.75f);
  EXPECT_LT(last.reaction, first.reaction * 0.75f);
  EXPECT_GT(last.shooters, first.shooters);
  EXPECT_GT(last.hearing, first.hearing);
  // A newcomer's first level: one enemy fires at a time and the first shots go wide.
  const kit::EnemyTuning newcomer = enemy_tuning(table, levels.front().enemy_spawns.front());
  EXPECT_EQ(newcomer.shooters_at_once, 1);
  EXPECT_GT(newcomer.first_shot_spread_factor, 1.0f);
  EXPECT_GT(newcomer.first_wide_shots, 0);
}

TEST(EnemyTableTest, ASurvivalEnemyFightsWithTheTablesWeaponAndSkill) {
  const EnemyTable table = load_enemy_table(default_assets_dir());
  const kit::EnemyTuning t = table.survival_tuning();
  EXPECT_EQ(t.weapon, table.survival_weapon);
  EXPECT_FLOAT_EQ(t.skill, table.survival_skill);
  // The expected value is the table's by-skill spread read at the survival skill, with no weapon
  // factor applied.
  EXPECT_FLOAT_EQ(t.spread_degrees, table.spread_degrees.at(table.survival_skill));
  EXPECT_GT(t.hearing_range, 0.0f);
}

// One way to spoil the enemy file: spoil edits the parsed JSON in place, and message is a piece of
// text the refusal must contain.
struct BadCase {
  const char* what;
  std::function<void(nlohmann::json&)> spoil;
  const char* message;
};

class BadEnemyFileTest : public ::testing::TestWithParam<BadCase> {};

// The spoiled copy is loaded under the display name "assets/enemies.json", and the refusal must
// show that name along with the expected field text.
TEST_P(BadEnemyFileTest, IsRefusedNamingTheField) {
  const testing_support::BadDataFile file("enemies.json");
  const auto path = file.write(GetParam().spoil);
  const std::string message = testing_support::refusal_of([&] { load_enemy_table(path, "assets/enemies.json"); });
  EXPECT_NE(message.find(GetParam().message), std::string::npos) << GetParam().what << ": " << message;
  EXPECT_NE(message.find("assets/enemies.json"), std::string::npos) << message;
}

// The edits go by position in the build's file: entry 4 must be the sniper, and "rifle" must stand
// before entry 2 for the repeat to be reported there. Reordering the weapons means updating these
// cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadEnemyFileTest,
    ::testing::Values(
        BadCase{"a weapon left out", [](nlohmann::json& j) { j["weapons"].erase(4); }, "has no entry for the sniper"},
        BadCase{"an unknown weapon", [](nlohmann::json& j) { j["weapons"][1]["name"] = "bow"; },
                "field \"weapons[1].name\": is not an enemy weapon"},
        BadCase{"a weapon twice", [](nlohmann::json& j) { j["weapons"][2]["name"] = "rifle"; },
                "field \"weapons[2].name\": is the name of an earlier weapon"},
        BadCase{"a skill range of one value", [](nlohmann::json& j) { j["by_skill"]["spread_degrees"] = {3.0}; },
                "field \"by_skill.spread_degrees\""},
        BadCase{"no one may fire",
                [](nlohmann::json& j) {
                  // Only the first number of the range is wrong, so the refusal has to point at
                  // element 0 and not at the whole range.
                  j["by_skill"]["shooters_at_once"] = {0, 2};
                },
                "field \"by_skill.shooters_at_once[0]\""},
        BadCase{"a negative damage", [](nlohmann::json& j) { j["weapons"][0]["shot_damage"] = -1; },
                "field \"weapons[0].shot_damage\""},
        BadCase{"a survival skill above 1", [](nlohmann::json& j) { j["survival"]["skill"] = 1.5; },
                "field \"survival.skill\""}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace content

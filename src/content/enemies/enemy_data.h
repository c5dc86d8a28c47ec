#pragma once
// How enemies fight: assets/enemies.json, read through the data-file reader. Each of the five
// enemy weapons sets damage, rate, ranges and spread; an enemy's skill (0 to 1, from its level
// spawn) moves each skill-driven number from its value at skill 0 to its value at skill 1; the
// rest hold for every enemy; the survival waves field enemies of one weapon and skill.
//
//   { "weapons": [ { "name": "rifle", "shot_damage": 3, ... }, ... ],
//     "by_skill": { "spread_degrees": [9, 4], "reaction_seconds": [0.9, 0.4], ... },
//     "common": { "walk_speed": 3, ... },
//     "survival": { "weapon": "rifle", "skill": 0.2, "hit_points": 100 } }

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "kit/characters/enemy_ai.h"

namespace content {

// The weapons an enemy may carry, as level files name them.
inline constexpr std::string_view kEnemyWeaponNames[] = {"rifle", "pistol", "smg", "shotgun", "sniper"};

struct EnemyWeaponData {
  std::string name;
  float shot_damage = 0.0f;
  float shot_interval = 0.0f;
  int burst = 1;
  float burst_pause = 0.0f;
  float shot_range = 0.0f;
  float preferred_range = 0.0f;
  float sight_range = 0.0f;
  float spread_factor = 1.0f;
};

// A number that grows (or falls) with skill: its value at skill 0 and at skill 1.
struct SkillRange {
  float at_0 = 0.0f;
  float at_1 = 0.0f;
  float at(float skill) const { return at_0 + (at_1 - at_0) * skill; }
};

struct EnemyTable {
  std::vector<EnemyWeaponData> weapons;  // one per name of kEnemyWeaponNames
  SkillRange spread_degrees;
  SkillRange reaction_seconds;
  SkillRange first_shot_spread_factor;
  SkillRange first_wide_shots;
  SkillRange shooters_at_once;
  SkillRange hearing_range;
  SkillRange cover_hold_seconds;
  float explosion_hearing_range = 0.0f;
  float walk_speed = 3.0f;
  float run_speed = 4.5f;
  float turn_degrees_per_second = 240.0f;
  float grenade_margin = 1.5f;
  float look_around_seconds = 3.0f;
  std::string survival_weapon = "rifle";
  float survival_skill = 0.5f;
  float survival_hit_points = 100.0f;

  // The tuning of an enemy with this weapon (a name of kEnemyWeaponNames) and skill.
  kit::EnemyTuning tuning(std::string_view weapon, float skill) const;
  // The tuning of a survival wave's enemy.
  kit::EnemyTuning survival_tuning() const { return tuning(survival_weapon, survival_skill); }
};

// Reads an enemy table; throws DataError on the first bad field.
EnemyTable load_enemy_table(const std::filesystem::path& file, const std::string& display_name);
// Reads enemies.json from the assets folder.
EnemyTable load_enemy_table(const std::filesystem::path& assets_dir);

}  // namespace content

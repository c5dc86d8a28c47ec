/*
 * Reads the enemy data file into one checked table, and later blends that table into the settings
 * for a single enemy. Loading goes first: it throws on the first bad field and returns a table
 * only when every enemy weapon has exactly one entry. The tuning step relies on that, since it
 * reports no errors itself: it picks the weapon's row, interpolates the skill pairs and copies the
 * numbers that hold for every enemy.
 */
#include "content/enemies/enemy_data.h"

#include <algorithm>
#include <cmath>

#include "content/data/data_file.h"

namespace content {

namespace {

bool is_enemy_weapon(std::string_view name) {
  return std::find(std::begin(kEnemyWeaponNames), std::end(kEnemyWeaponNames), name) != std::end(kEnemyWeaponNames);
}

// as_array(2) asks for at least two values, so the size test is what refuses a third. Both ends
// obey the same limits, which keeps a blend between them inside those limits as well; either end
// may be the larger.
SkillRange skill_range(const DataNode& by_skill, std::string_view name, float min, float max) {
  const std::vector<DataNode> pair = by_skill[name].as_array(2);
  if (pair.size() != 2) by_skill[name].fail("must be [at skill 0, at skill 1]");
  return {pair[0].as_float(min, max), pair[1].as_float(min, max)};
}

}  // namespace

// Needs a non-empty weapon list, because front() is the starting choice. A name that matches no
// row silently keeps that first row, in file order, instead of failing.
kit::EnemyTuning EnemyTable::tuning(std::string_view weapon_name, float skill) const {
  skill = std::clamp(skill, 0.0f, 1.0f);
  const EnemyWeaponData* weapon = &weapons.front();
  for (const EnemyWeaponData& w : weapons) {
    if (w.name == weapon_name) weapon = &w;
  }
  kit::EnemyTuning t;
  // With a pair of [9, 4], skill 0.2 gives 9 + (4 - 9) * 0.2 = 8 degrees; a weapon factor of 1.5
  // widens that to 12.
  t.spread_degrees = spread_degrees.at(skill) * weapon->spread_factor;
  t.reaction_seconds = reaction_seconds.at(skill);
  t.first_shot_spread_factor = first_shot_spread_factor.at(skill);
  // Rounds to the nearest whole shot, halves upward: 2.5 gives 3. The shooter count below drops
  // its fraction instead, so 2.9 gives 2.
  t.first_wide_shots = static_cast<int>(std::lround(first_wide_shots.at(skill)));
  // Whole shooters only: a share of one more comes with the next whole skill step.
  t.shooters_at_once = std::max(1, static_cast<int>(std::floor(shooters_at_once.at(skill))));
  t.hearing_range = hearing_range.at(skill);
  t.cover_hold_seconds = cover_hold_seconds.at(skill);
  t.explosion_hearing_range = explosion_hearing_range;
  t.walk_speed = walk_speed;
  t.run_speed = run_speed;
  t.turn_degrees_per_second = turn_degrees_per_second;
  t.grenade_margin = grenade_margin;
  t.look_around_seconds = look_around_seconds;
  t.sight.range = weapon->sight_range;
  t.shot_damage = weapon->shot_damage;
  t.shot_interval = weapon->shot_interval;
  t.burst = weapon->burst;
  t.burst_pause = weapon->burst_pause;
  t.shot_range = weapon->shot_range;
  t.preferred_range = weapon->preferred_range;
  t.weapon = weapon->name;
  // The clamped skill is stored, so a request for 1.4 reads back as 1.
  t.skill = skill;
  return t;
}

EnemyTable load_enemy_table(const std::filesystem::path& file, const std::string& display_name) {
  DataNode root = load_data_file(file, display_name);
  EnemyTable table;
  DataNode list = root["weapons"];
  for (const DataNode& entry : list.as_array(1)) {
    EnemyWeaponData w;
    DataNode name = entry["name"];
    w.name = name.as_name();
    if (!is_enemy_weapon(w.name)) name.fail("is not an enemy weapon (rifle, pistol, smg, shotgun, sniper)");
    // A repeat is refused because tuning keeps the last matching row: it would override the
    // earlier one without a message.
    for (const EnemyWeaponData& earlier : table.weapons) {
      if (earlier.name == w.name) name.fail("is the name of an earlier weapon");
    }
    w.shot_damage = entry["shot_damage"].as_float(0.0f, 100.0f);
    w.shot_interval = entry["shot_interval"].as_float(0.01f, 10.0f);
    w.burst = entry["burst"].as_int(1, 30);
    w.burst_pause = entry["burst_pause"].as_float(0.0f, 10.0f);
    w.shot_range = entry["shot_range"].as_float(1.0f, 500.0f);
    w.preferred_range = entry["preferred_range"].as_float(1.0f, 200.0f);
    w.sight_range = entry["sight_range"].as_float(1.0f, 500.0f);
    w.spread_factor = entry["spread_factor"].as_float(0.0f, 10.0f);
    table.weapons.push_back(std::move(w));
  }
  // Unknown and repeated names are already refused, so passing this check leaves exactly one row
  // per name, in whatever order the file has.
  for (std::string_view name : kEnemyWeaponNames) {
    const bool listed = std::any_of(table.weapons.begin(), table.weapons.end(),
                                    [name](const EnemyWeaponData& w) { return w.name == name; });
    if (!listed) list.fail("has no entry for the " + std::string(name));
  }
  DataNode by_skill = root["by_skill"];
  table.spread_degrees = skill_range(by_skill, "spread_degrees", 0.0f, 45.0f);
  table.reaction_seconds = skill_range(by_skill, "reaction_seconds", 0.0f, 10.0f);
  table.first_shot_spread_factor = skill_range(by_skill, "first_shot_spread_factor", 1.0f, 10.0f);
  table.first_wide_shots = skill_range(by_skill, "first_wide_shots", 0.0f, 20.0f);
  table.shooters_at_once = skill_range(by_skill, "shooters_at_once", 1.0f, 20.0f);
  table.hearing_range = skill_range(by_skill, "hearing_range", 0.0f, 200.0f);
  table.cover_hold_seconds = skill_range(by_skill, "cover_hold_seconds", 0.0f, 120.0f);
  DataNode common = root["common"];
  table.explosion_hearing_range = common["explosion_hearing_range"].as_float(0.0f, 200.0f);
  table.walk_speed = common["walk_speed"].as_float(0.5f, 10.0f);
  table.run_speed = common["run_speed"].as_float(0.5f, 15.0f);
  table.turn_degrees_per_second = common["turn_degrees_per_second"].as_float(10.0f, 2000.0f);
  table.grenade_margin = common["grenade_margin"].as_float(0.0f, 20.0f);
  table.look_around_seconds = common["look_around_seconds"].as_float(0.0f, 60.0f);
  DataNode survival = root["survival"];
  DataNode weapon = survival["weapon"];
  table.survival_weapon = weapon.as_name();
  if (!is_enemy_weapon(table.survival_weapon))
    weapon.fail("is not an enemy weapon (rifle, pistol, smg, shotgun, sniper)");
  table.survival_skill = survival["skill"].as_float(0.0f, 1.0f);
  table.survival_hit_points = survival["hit_points"].as_float(1.0f, 10000.0f);
  return table;
}

// Messages show only the folder's own name: for /opt/game/assets they say "assets/enemies.json".
EnemyTable load_enemy_table(const std::filesystem::path& assets_dir) {
  return load_enemy_table(assets_dir / "enemies.json", (assets_dir.filename() / "enemies.json").string());
}

}  // namespace content

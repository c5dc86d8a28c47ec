#pragma once
// Builds a story level template from its data with the kit's factories, and registers the
// templates the story controller creates: one per level ("Levels/Level7"), the enemy made at each
// enemy spawn point and the hostage template "Girl" that copies of a second hostage come from.
//
//   Level7 (LevelContent: raises onHostageKilled)
//   ├ the geometry boxes (walls, floors, cover, ramps, invisible blockers), cover points, lights
//   ├ PlayerSpawner (tag "playerspawner"), EnemySpawner1.. (tag "enemyspawner")
//   ├ Girl (a hostage), Girl(Clone) (made from the hostage template, where the level has one)
//   └ triggers with EdgeClimbTriggerActivate naming the collider they switch on

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "content/art/art_data.h"
#include "content/enemies/enemy_data.h"
#include "content/levels/level_data.h"
#include "engine/core/component.h"
#include "kit/characters/character_art.h"
#include "kit/characters/enemy_ai.h"

namespace eng {
class Object;
class World;
}  // namespace eng

namespace content {

inline constexpr std::string_view kEnemyTemplatePath = "Characters/Enemy";
inline constexpr std::string_view kHostageTemplatePath = "Characters/Girl";
// The hostage template's child the story controller hides on a copy ("Girl(Clone)", child 2).
inline constexpr std::string_view kCloneMeshName = "CloneMesh";

// A light of the level, for the renderer.
class LevelLight : public eng::Component {
 public:
  std::string_view class_name() const override { return "LevelLight"; }
  glm::vec3 colour{1.0f};
  float intensity = 1.0f;
};

// The path of story level n's template: "Levels/Level7".
std::string level_template_path(int level);

// How an enemy made at a spawn fights: its weapon sets range, damage and rate; its skill its aim,
// reaction time, hearing and how many may fire at once, as the enemy table says.
kit::EnemyTuning enemy_tuning(const EnemyTable& enemies, const EnemySpawn& spawn);

// Builds a level's geometry under root: its boxes and props (each named after its file name, else
// after its kind and place in the file, "Cover12"), a cover point either side of each cover box,
// and its lights. The pieces in file order. With cover_art, props are drawn by their models.
std::vector<eng::Object*> build_level_geometry(eng::World& world, eng::Object& root, const LevelData& level,
                                               const CoverArt* cover_art = nullptr);

// Builds one level's objects under a new top-level root named "Level<n>".
eng::Object& build_level(eng::World& world, int number, const LevelData& level, const EnemyTable& enemies,
                         const std::shared_ptr<const kit::CharacterArt>& art = nullptr,
                         const std::shared_ptr<const CoverArt>& cover_art = nullptr);

// Registers the enemy and hostage templates and one template per level of levels (level 1
// first). The enemy template fights as the table's survival enemy; a story level's spawn points
// carry each enemy's own tuning. With art, the people are drawn by their models.
void register_level_templates(eng::World& world, const std::vector<LevelData>& levels, const EnemyTable& enemies,
                              std::shared_ptr<const kit::CharacterArt> art = nullptr,
                              std::shared_ptr<const CoverArt> cover_art = nullptr);

}  // namespace content

/*
 * Turns a LevelData into world objects. build_level makes a root, lets build_level_geometry fill
 * it with boxes, props, cover points and lights, then adds spawn points, hostages and triggers.
 * The geometry comes first because a trigger refers to its target by index into the list of built
 * pieces. register_level_templates wraps this, the enemy and the hostage in factories stored under
 * template paths; a level with hostage copies instantiates the hostage template by its path, so
 * that one must be registered before such a level is built.
 */
#include "content/levels/level_builder.h"

#include <algorithm>
#include <cmath>

#include "content/data/data_file.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/render/mesh.h"
#include "engine/render/model_description.h"
#include "game/story/edge_climb_trigger_activate.h"
#include "game/story/game_manager.h"
#include "game/story/level_content.h"
#include "kit/characters/character_factory.h"
#include "kit/physics/collider.h"
#include "kit/physics/level_geometry.h"

namespace content {

namespace {

constexpr float kCoverStandOff = 0.6f;  // from a cover box's edge to the point behind it

// An unnamed piece gets its kind with a capital and its zero-based place in the file: a cover at
// index 12 becomes "Cover12". The cast to unsigned char is needed because toupper is undefined for
// negative char values.
std::string piece_object_name(const GeometryPiece& piece, std::size_t index) {
  if (!piece.name.empty()) return piece.name;
  std::string kind(piece_kind_name(piece.kind));
  kind[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(kind[0])));
  return kind + std::to_string(index);
}

// A flat slab whose top is the ground itself: its shadow could only fall under the floor.
bool on_the_ground(const GeometryPiece& piece) {
  // The top is the centre plus half the height: a floor at y -0.1 and 0.2 thick has its top at 0
  // and counts, while one at y 3 does not and keeps its shadow. The rotation must be exactly zero,
  // since the sum gives the top only for an unturned box.
  return piece.kind == PieceKind::floor && piece.rotation_degrees == glm::vec3(0.0f) &&
         piece.position.y + piece.size.y * 0.5f <= 0.01f;
}

glm::vec3 yaw(float facing) { return glm::vec3(0.0f, facing, 0.0f); }

// Uses the table's survival numbers; a story enemy's own numbers travel on its spawn point
// instead, as EnemySpawnSettings.
eng::Object& build_enemy(eng::World& world, const EnemyTable& enemies,
                         const std::shared_ptr<const kit::CharacterArt>& art) {
  return kit::make_enemy(
      world,
      {.hit_points = enemies.survival_hit_points, .name = "Enemy", .tuning = enemies.survival_tuning(), .art = art});
}

// The hostage template: a humanoid named "Girl" whose third child is the mesh the controller
// hides on a copy made at run time.
eng::Object& build_hostage_template(eng::World& world, const std::shared_ptr<const kit::CharacterArt>& art) {
  eng::Object& girl = kit::make_hostage(world, {.name = std::string(kHostageName), .art = art});
  // The limbs are copied into their own vector first, because add_child and set_parent below
  // change the child list that the iterators walk. At least two children must exist for begin() +
  // 2 to be valid.
  std::vector<eng::Object*> limbs(girl.children().begin() + 2, girl.children().end());
  eng::Object& mesh = girl.add_child(std::string(kCloneMeshName));
  mesh.transform().position = glm::vec3(0.0f, 2.1f, 0.0f);
  mesh.add_component<eng::MeshDescription>(eng::PrimitiveShape::cylinder, glm::vec3(0.5f, 0.05f, 0.5f),
                                           glm::vec4(1.0f, 0.85f, 0.2f, 1.0f));
  // Moving the remaining limbs behind the mesh puts it at child index 2.
  for (eng::Object* limb : limbs) {
    // With children A, B, C, D and then the mesh M, re-adding C gives A, B, D, M, C and re-adding
    // D gives A, B, M, C, D, which keeps the limbs in their old order.
    limb->set_parent(nullptr);
    limb->set_parent(&girl);
  }
  return girl;
}

// A prop at its own size, centred on `centre` in its parent's space: a collider of exactly the
// prop's size (a round prop's the cylinder standing in it), and its model where one is loaded
// (the plain box is then only the stand-in).
eng::Object& build_prop(eng::World& world, eng::Object& parent, const std::string& name, const PropKind& kind,
                        const glm::vec3& centre, const glm::vec3& rotation_degrees, const GeometryPiece& piece,
                        const CoverArt* art) {
  // The size comes from the prop's kind and not from the piece, which supplies only the colour and
  // material here.
  const glm::vec3 size{kind.width, kind.height, kind.depth};
  eng::Object& prop = kit::make_box(world,
                                    {.position = centre,
                                     .rotation_degrees = rotation_degrees,
                                     .size = size,
                                     .name = name,
                                     .colour = glm::vec4(piece.colour, 1.0f),
                                     .material = piece.material,
                                     .round = kind.round},
                                    &parent);
  const auto model = art ? art->by_prop.find(kind.name) : decltype(art->by_prop.end()){};
  // The test of art must stay first: without art, model is a default-made iterator that may not be
  // compared with end(). No art, no entry for this kind and an entry holding a null model all
  // leave the plain box as the result.
  if (!art || model == art->by_prop.end() || !model->second) return prop;
  prop.get_component<eng::MeshDescription>()->stand_in = true;
  // The model stands on its origin; the prop's object is its centre.
  eng::Object& drawn = prop.add_child("Model");
  // A prop 1.2 high has its centre 0.6 above its base, so the model goes to y -0.6 to put its
  // origin on the base.
  drawn.transform().position = glm::vec3(0.0f, -size.y * 0.5f, 0.0f);
  drawn.transform().scale = glm::vec3(kind.scale);
  // A door's shadow would fall only on the wall it is set into.
  drawn.add_component<eng::ModelDescription>(model->second).casts_shadow = !kind.flat;
  return prop;
}

// A cover box filled with props: the box is only the cover's outline; each prop stands in it at
// its own size with its own collider.
eng::Object& build_cover_props(eng::World& world, eng::Object& root, const std::string& name,
                               const GeometryPiece& piece, const CoverArt* art) {
  // This object gets neither mesh nor collider, only the box's pose; the props are its children,
  // so they move and turn with it.
  eng::Object& cover = world.create(name, &root);
  cover.transform().position = piece.position;
  cover.transform().set_euler_degrees(piece.rotation_degrees);
  for (std::size_t i = 0; i < piece.props.size(); ++i) {
    const PlacedProp& placed = piece.props[i];
    // A placed prop's y counts from the bottom of the cover box, but children are placed from its
    // centre. For a box 2 high and a prop 1.2 high at y 0, the centre is (1.2 - 2) / 2 = -0.4, so
    // the prop spans -1.0 to 0.2 and stands on the box's bottom.
    const glm::vec3 centre = placed.position + glm::vec3(0.0f, (placed.kind->height - piece.size.y) * 0.5f, 0.0f);
    build_prop(world, cover, name + "Prop" + std::to_string(i + 1), *placed.kind, centre,
               glm::vec3(0.0f, placed.yaw_degrees, 0.0f), piece, art);
  }
  return cover;
}

}  // namespace

std::string level_template_path(int level) { return "Levels/Level" + std::to_string(level); }

kit::EnemyTuning enemy_tuning(const EnemyTable& enemies, const EnemySpawn& spawn) {
  return enemies.tuning(spawn.weapon, spawn.skill);
}

// Each pass of the loop pushes exactly one object, so pieces[i] is what was built from
// level.geometry[i]. build_level relies on this to find trigger targets, so a piece must not be
// skipped or split into two entries.
std::vector<eng::Object*> build_level_geometry(eng::World& world, eng::Object& root, const LevelData& level,
                                               const CoverArt* cover_art) {
  std::vector<eng::Object*> pieces;
  for (std::size_t i = 0; i < level.geometry.size(); ++i) {
    const GeometryPiece& piece = level.geometry[i];
    const std::string name = piece_object_name(piece, i);
    eng::Object* built = nullptr;
    if (piece.kind == PieceKind::prop) {
      built = &build_prop(world, root, name, *piece.prop, piece.position, piece.rotation_degrees, piece, cover_art);
    } else if (!piece.props.empty()) {
      built = &build_cover_props(world, root, name, piece, cover_art);
    } else {
      // Being seen and being solid are separate: a blocker collides without being drawn, and a
      // piece with enabled false is drawn but does not collide until something switches its
      // collider on.
      built = &kit::make_box(world,
                             {.position = piece.position,
                              .rotation_degrees = piece.rotation_degrees,
                              .size = piece.size,
                              .name = name,
                              .colour = glm::vec4(piece.colour, 1.0f),
                              .material = piece.material,
                              .visible = piece.kind != PieceKind::blocker,
                              .collides = piece.enabled,
                              .casts_shadow = !on_the_ground(piece)},
                             &root);
    }
    eng::Object& box = *built;
    pieces.push_back(&box);
    if (piece.kind == PieceKind::cover) {
      // A place to crouch on either side: north for the enemies, south for the player.
      const float reach = std::hypot(piece.size.x, piece.size.z) * 0.5f + kCoverStandOff;
      // The reach is half the footprint's diagonal plus the stand-off, so a point stays clear of
      // the box whatever its yaw. A 3 by 4 box gives 5 / 2 + 0.6 = 3.1 on either side along z. The
      // points hang from the root, not from the box, so the box's rotation does not carry them
      // round.
      for (float side : {1.0f, -1.0f}) {
        kit::make_cover_point(world,
                              {.position = {piece.position.x, 0.0f, piece.position.z + side * reach},
                               .name = box.name() + (side > 0 ? "CoverNorth" : "CoverSouth")},
                              &root);
      }
    }
  }
  // Lights are numbered from 1, unlike unnamed pieces, which count from 0.
  for (std::size_t i = 0; i < level.lights.size(); ++i) {
    eng::Object& light = root.add_child("Light" + std::to_string(i + 1));
    light.transform().position = level.lights[i].position;
    auto& l = light.add_component<LevelLight>();
    l.colour = level.lights[i].colour;
    l.intensity = level.lights[i].intensity;
  }
  return pieces;
}

eng::Object& build_level(eng::World& world, int number, const LevelData& level, const EnemyTable& enemies,
                         const std::shared_ptr<const kit::CharacterArt>& art,
                         const std::shared_ptr<const CoverArt>& cover_art) {
  eng::Object& root = world.create("Level" + std::to_string(number));
  const std::vector<eng::Object*> pieces = build_level_geometry(world, root, level, cover_art.get());

  eng::Object& player_spawn = root.add_child("PlayerSpawner");
  player_spawn.set_tag("playerspawner");
  player_spawn.transform().position = level.player_spawn.position;
  player_spawn.transform().set_euler_degrees(yaw(level.player_spawn.facing));
  for (std::size_t i = 0; i < level.enemy_spawns.size(); ++i) {
    const EnemySpawn& spawn = level.enemy_spawns[i];
    eng::Object& point = root.add_child("EnemySpawner" + std::to_string(i + 1));
    point.set_tag("enemyspawner");
    point.transform().position = spawn.position;
    point.transform().set_euler_degrees(yaw(spawn.facing));
    // No enemy is made here; the point only carries the tuning worked out from this spawn's weapon
    // and skill.
    auto& settings = point.add_component<game::EnemySpawnSettings>();
    settings.tuning = enemy_tuning(enemies, spawn);
  }

  for (const HostageSpawn& hostage : level.hostages) {
    kit::make_hostage(
        world,
        {.position = hostage.position, .rotation_degrees = yaw(hostage.facing), .name = hostage.name, .art = art},
        &root);
  }
  for (const HostageCopy& copy : level.hostage_copies) {
    // An instantiate that gives null skips this copy and the level is built without it. The pose
    // is written after set_parent, so the values from the file are the last ones set.
    eng::Object* girl = world.instantiate(kHostageTemplatePath);
    if (!girl) continue;
    girl->set_parent(&root);
    girl->transform().position = copy.position;
    girl->transform().set_euler_degrees(yaw(copy.facing));
  }

  for (std::size_t i = 0; i < level.triggers.size(); ++i) {
    const LevelTrigger& trigger = level.triggers[i];
    eng::Object& volume = kit::make_trigger(world,
                                            {.position = trigger.position,
                                             .rotation_degrees = trigger.rotation_degrees,
                                             .size = trigger.size,
                                             .name = "EdgeClimbTrigger" + std::to_string(i + 1)},
                                            &root);
    auto& script = volume.add_component<game::EdgeClimbTriggerActivate>();
    // The target is an index into level.geometry and so into pieces; one past the end leaves the
    // script's member as it was. In a level read from a file the target starts disabled, and the
    // reader refuses disabled props, so it is a plain box from make_box and not a prop group,
    // which has no collider of its own.
    if (trigger.target < pieces.size())
      script.triggerToActivate = pieces[trigger.target]->get_component<kit::BoxCollider>();
  }

  root.add_component<game::LevelContent>();
  return root;
}

// The factories run after this call has returned. They hold enemies by reference and each level by
// its address in the vector, so both must outlive the templates and the vector must not be resized
// or moved from. The art is held through copied shared pointers and needs no such care.
void register_level_templates(eng::World& world, const std::vector<LevelData>& levels, const EnemyTable& enemies,
                              std::shared_ptr<const kit::CharacterArt> art, std::shared_ptr<const CoverArt> cover_art) {
  world.templates().add(std::string(kEnemyTemplatePath),
                        [&enemies, art](eng::World& w) -> eng::Object& { return build_enemy(w, enemies, art); });
  world.templates().add(std::string(kHostageTemplatePath),
                        [art](eng::World& w) -> eng::Object& { return build_hostage_template(w, art); });
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    // A pointer to the element is captured by value; capturing the loop's own variables by
    // reference would leave the factory with dead locals.
    const LevelData* level = &levels[i];
    world.templates().add(level_template_path(number),
                          [level, number, &enemies, art, cover_art](eng::World& w) -> eng::Object& {
                            return build_level(w, number, *level, enemies, art, cover_art);
                          });
  }
}

}  // namespace content

/*
 * Draws the level from above as flat marks on a panel, with dots for the player and for enemies in
 * view. awake() makes the dots, and the first update() that finds visible walls fixes centre_ and
 * scale_; to_map() depends on both, so update() places nothing before then. After that the
 * player's dots follow every frame, while enemy dots are refreshed only once per
 * seconds_between_looks and stand still in between.
 */
#include "game/hud/mini_map.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/mesh.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/widgets.h"
#include "kit/kit.h"

namespace game {

namespace {
constexpr glm::vec4 kBlock{0.62f, 0.66f, 0.62f, 0.85f};
constexpr glm::vec4 kPlayer{0.3f, 1.0f, 0.45f, 1.0f};
constexpr glm::vec4 kEnemy{1.0f, 0.2f, 0.15f, 1.0f};
// Blocks lower than this are floor to walk on, not something in the way.
constexpr float kLowestBlock = 0.6f;
constexpr float kMargin = 0.92f;  // share of the panel the level fills
constexpr glm::vec3 kChest{0.0f, 1.2f, 0.0f};

struct Footprint {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  float height = 0.0f;
};

// The box's extent from above, its turn taken into account.
Footprint footprint_of(const kit::BoxCollider& box) {
  const eng::Object& o = box.object();
  const glm::quat turn = kit::world_rotation(o);
  const glm::vec3 half = box.size * 0.5f;
  glm::vec3 extent(0.0f);
  // Each half edge is turned and its absolute parts added, giving the upright box around the
  // turned one. Size (4, 1, 2) after a quarter turn about y yields extent (1, 0.5, 2): x and z
  // trade places.
  for (int axis = 0; axis < 3; ++axis) {
    glm::vec3 unit(0.0f);
    unit[axis] = half[axis];
    extent += glm::abs(turn * unit);
  }
  const glm::vec3 centre = o.world_position() + turn * box.center;
  return {{centre.x - extent.x, centre.z - extent.z}, {centre.x + extent.x, centre.z + extent.z}, extent.y * 2.0f};
}

float panel_side(const eng::Object& panel) {
  const auto* layout = panel.get_component<eng::RectLayout>();
  return layout ? std::min(layout->size.x, layout->size.y) : 200.0f;
}
}  // namespace

void MiniMap::awake() {
  blocks_group_ = &object().add_child("MiniMapBlocks");
  blocks_group_->add_component<eng::RectLayout>();
  for (int i = 0; i < kMaxEnemyDots; ++i) {
    eng::Image& dot = add_mark(object(), "MiniMapEnemy", {7.0f, 7.0f}, kEnemy);
    dot.object().set_active(false);
    enemy_dots_.emplace_back(&dot);
  }
  facing_dot_ = &add_mark(object(), "MiniMapFacing", {4.0f, 4.0f}, kPlayer);
  player_dot_ = &add_mark(object(), "MiniMapPlayer", {8.0f, 8.0f}, kPlayer);
}

// centre_.y holds a world z, and z is negated, so a larger z gets a smaller map y. With centre_
// (10, 20) and scale_ 2, x 15 and z 30 map to (10, -20).
glm::vec2 MiniMap::to_map(glm::vec3 p) const { return {(p.x - centre_.x) * scale_, -(p.z - centre_.y) * scale_}; }

void MiniMap::read_level() {
  std::vector<Footprint> walls;
  glm::vec2 lo(std::numeric_limits<float>::max());
  glm::vec2 hi(std::numeric_limits<float>::lowest());
  for (kit::BoxCollider* box : world().find_components<kit::BoxCollider>()) {
    // Only what the player can see: an invisible blocker is no wall on the map.
    if (!box->object().get_component<eng::MeshDescription>()) continue;
    const Footprint f = footprint_of(*box);
    // The bounds grow before the height and count checks, so floors and walls beyond kMaxBlocks
    // still widen the mapped area.
    lo = glm::min(lo, f.min);
    hi = glm::max(hi, f.max);
    if (f.height >= kLowestBlock && static_cast<int>(walls.size()) < kMaxBlocks) walls.push_back(f);
  }
  // scale_ is left as it was, so update() tries again next frame.
  if (walls.empty()) return;
  const glm::vec2 size = glm::max(hi - lo, glm::vec2(1.0f));
  centre_ = (lo + hi) * 0.5f;
  // The longer side sets the scale: a level 100 by 50 on a 200 panel gives 200 * 0.92 / 100 =
  // 1.84. The minimum size of 1 above rules out a zero divisor.
  scale_ = panel_side(object()) * kMargin / std::max(size.x, size.y);
  eng::Object& group = *blocks_group_;
  for (const Footprint& f : walls) {
    const glm::vec2 mid = (f.min + f.max) * 0.5f;
    // Thin walls keep at least 1.5 map units, or they could shrink out of sight.
    const glm::vec2 extent = glm::max((f.max - f.min) * scale_, glm::vec2(1.5f));
    eng::Image& block = add_mark(group, "MiniMapBlock", extent, kBlock);
    place_mark(block, to_map({mid.x, 0.0f, mid.y}));
    blocks_.emplace_back(&block);
  }
}

void MiniMap::look_for_enemies() {
  eng::Object* player = parts_.player();
  const kit::Camera* camera = parts_.camera();
  if (!player || !camera) return;
  const glm::vec3 eye = camera->object().world_position();
  const kit::PhysicsWorld& physics = kit::PhysicsWorld::of(world());
  std::size_t shown = 0;
  for (kit::NpcDamage* npc : world().active_components<kit::NpcDamage>()) {
    if (shown >= enemy_dots_.size()) break;
    eng::Object& enemy = npc->object();
    if (npc->dead() || !enemy.get_component<kit::EnemyAi>()) continue;
    const glm::vec3 at = enemy.world_position();
    if (!kit::line_of_sight(physics, eye, at + kChest, enemy, player)) continue;
    if (eng::Image* dot = enemy_dots_[shown].get()) {
      dot->object().set_active(true);
      place_mark(*dot, to_map(at));
    }
    ++shown;
  }
  // Dots left over from a look that found more enemies are hidden.
  for (std::size_t i = shown; i < enemy_dots_.size(); ++i) {
    if (eng::Image* dot = enemy_dots_[i].get()) dot->object().set_active(false);
  }
  enemies_shown_ = static_cast<int>(shown);
}

void MiniMap::update() {
  parts_.find(world());
  if (scale_ <= 0.0f) read_level();
  if (scale_ <= 0.0f) return;
  if (eng::Object* player = parts_.player()) {
    const glm::vec3 at = player->world_position();
    glm::vec3 facing = kit::forward_of(*player);
    facing.y = 0.0f;
    // Looking straight up or down leaves almost no flat direction, and normalizing that would
    // divide by about zero.
    if (glm::length(facing) > 1e-4f) facing = glm::normalize(facing);
    if (eng::Image* dot = player_dot_.get()) place_mark(*dot, to_map(at));
    if (eng::Image* dot = facing_dot_.get()) place_mark(*dot, to_map(at) + glm::vec2(facing.x, -facing.z) * 9.0f);
  }
  const double now = world().time().game_time;
  if (now + 1e-9 >= next_look_at_) {
    next_look_at_ = now + seconds_between_looks;
    look_for_enemies();
  }
}

}  // namespace game

/*
 * Assembles an enemy or hostage as one object with its components and child objects, from a plain
 * definition. make_character does the shared work: transform, visible body or ragdoll limbs,
 * collider, motor, damage and footsteps, and the animation parts if there is art. The public
 * functions then add what sets the two kinds apart. The order matters: the held gun needs the
 * CharacterAnimation that make_character adds, and the limbs must be listed in the order that the
 * joint table's indices assume.
 */
#include "kit/characters/character_factory.h"

#include "engine/animation/animator.h"
#include "engine/animation/socket_attachment.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/mesh.h"
#include "engine/render/model_description.h"
#include "kit/characters/flinch.h"
#include "kit/characters/hostage.h"
#include "kit/characters/npc_damage.h"
#include "kit/characters/ragdoll.h"
#include "kit/effects/footsteps.h"
#include "kit/physics/character_motor.h"
#include "kit/physics/collider.h"

namespace kit {

namespace {

constexpr float kRadius = kCharacterRadius;
constexpr float kHeight = kCharacterHeight;

struct LimbPlan {
  const char* name;
  eng::PrimitiveShape mesh;
  ShapeKind shape;
  glm::vec3 centre;
  // For the arms, 0.12 wide and 0.6 tall means a capsule of radius 0.06 whose 0.6 includes the
  // round ends.
  glm::vec3 size;  // full extents; capsules: diameter in x, total height in y
  float mass;
};

// A simple humanoid, 1.8 m tall, in the character's space (feet at the origin).
constexpr LimbPlan kLimbs[] = {
    {"Torso", eng::PrimitiveShape::box, ShapeKind::box, {0.0f, 1.2f, 0.0f}, {0.45f, 0.6f, 0.25f}, 15.0f},
    {"Head", eng::PrimitiveShape::sphere, ShapeKind::sphere, {0.0f, 1.65f, 0.0f}, {0.26f, 0.26f, 0.26f}, 4.0f},
    {"ArmL", eng::PrimitiveShape::capsule, ShapeKind::capsule, {-0.3f, 1.15f, 0.0f}, {0.12f, 0.6f, 0.12f}, 3.0f},
    {"ArmR", eng::PrimitiveShape::capsule, ShapeKind::capsule, {0.3f, 1.15f, 0.0f}, {0.12f, 0.6f, 0.12f}, 3.0f},
    {"LegL", eng::PrimitiveShape::capsule, ShapeKind::capsule, {-0.12f, 0.45f, 0.0f}, {0.16f, 0.9f, 0.16f}, 7.0f},
    {"LegR", eng::PrimitiveShape::capsule, ShapeKind::capsule, {0.12f, 0.45f, 0.0f}, {0.16f, 0.9f, 0.16f}, 7.0f},
};
// Neck, shoulders and hips.
const Ragdoll::Joint kJoints[] = {
    {0, 1, {0.0f, 1.52f, 0.0f}},  {0, 2, {-0.28f, 1.45f, 0.0f}}, {0, 3, {0.28f, 1.45f, 0.0f}},
    {0, 4, {-0.12f, 0.9f, 0.0f}}, {0, 5, {0.12f, 0.9f, 0.0f}},
};

// Turns full extents into the halves and radii a ShapeDef holds. It fills the fields for every
// kind of shape at once: the head's 0.26 gives a radius of 0.13.
ShapeDef shape_of(const LimbPlan& p) {
  ShapeDef s;
  s.kind = p.shape;
  s.half_extents = p.size * 0.5f;
  s.radius = p.size.x * 0.5f;
  s.height = p.size.y;
  return s;
}

eng::Object& make_character(eng::World& world, const std::string& name, const std::string& tag, glm::vec3 position,
                            glm::vec3 rotation_degrees, float hit_points, bool single_body, glm::vec4 colour,
                            const std::shared_ptr<const CharacterArt>& art, eng::Object* parent) {
  const bool stand_in = art != nullptr;
  eng::Object& o = world.create(name, parent);
  o.set_tag(tag);
  o.transform().position = position;
  o.transform().set_euler_degrees(glm::vec3(0.0f, rotation_degrees.y, 0.0f));
  if (single_body) {
    eng::Object& body = o.add_child("Body");
    // The capsule is placed by its middle, 0.9 m up, so it reaches from the feet at 0 to 1.8 m.
    body.transform().position = glm::vec3(0.0f, kHeight * 0.5f, 0.0f);
    body.add_component<eng::MeshDescription>(eng::PrimitiveShape::capsule, glm::vec3(kRadius * 2, kHeight, kRadius * 2),
                                             colour)
        .stand_in = stand_in;
  } else {
    auto& ragdoll = o.add_component<Ragdoll>();
    // The limbs go into the ragdoll in table order, so a limb's index there equals its row in
    // kLimbs.
    for (const LimbPlan& p : kLimbs) {
      eng::Object& limb = o.add_child(p.name);
      limb.transform().position = p.centre;
      const glm::vec4 tint = p.shape == ShapeKind::sphere ? glm::vec4(0.85f, 0.7f, 0.55f, 1.0f) : colour;
      limb.add_component<eng::MeshDescription>(p.mesh, p.size, tint).stand_in = stand_in;
      ragdoll.limbs.push_back({&limb, shape_of(p), p.mass});
    }
    // Joints name limbs by index: {0, 1} ties the torso to the head at 1.52 m, just where the
    // head's sphere begins (1.65 - 0.13). Reordering kLimbs without changing kJoints would join
    // the wrong parts.
    ragdoll.joints.assign(std::begin(kJoints), std::end(kJoints));
  }
  o.add_component<CapsuleCollider>(kRadius, kHeight);
  o.add_component<CharacterMotor>(kRadius, kHeight);
  o.add_component<NpcDamage>(hit_points);
  o.add_component<Footsteps>().stride = 1.6f;
  if (art) {
    // The model is chosen when the character starts, once its tuning is known.
    auto& animation = o.add_component<CharacterAnimation>();
    animation.art = art;
    // The model description is still without a model here; the animation keeps handles to it and
    // to the animator so it can fill and drive them later.
    animation.body = &o.add_component<eng::ModelDescription>();
    animation.animator = &o.add_component<eng::Animator>();
  }
  return o;
}

// An enemy's gun, on its right hand's socket.
void add_held_gun(eng::Object& enemy) {
  // A character made without art has no CharacterAnimation, and so gets no gun object.
  auto* animation = enemy.get_component<CharacterAnimation>();
  if (!animation) return;
  eng::Object& gun = enemy.add_child("HeldGun");
  animation->held_gun = &gun.add_component<eng::ModelDescription>();
  // The gun follows the same animator that poses the body.
  gun.add_component<eng::SocketAttachment>().animator = animation->animator;
}

}  // namespace

eng::Object& make_enemy(eng::World& world, const EnemyDef& def, eng::Object* parent) {
  eng::Object& o = make_character(world, def.name, def.tag, def.position, def.rotation_degrees, def.hit_points,
                                  def.single_body, def.colour, def.art, parent);
  add_held_gun(o);
  auto& ai = o.add_component<EnemyAi>();
  // Tuning is set after the component is added, so EnemyAi must not copy values out of it when it
  // is enabled.
  ai.tuning = def.tuning;
  o.add_component<Flinch>();
  return o;
}

eng::Object& make_hostage(eng::World& world, const HostageDef& def, eng::Object* parent) {
  eng::Object& o = make_character(world, def.name, def.tag, def.position, def.rotation_degrees, def.hit_points,
                                  def.single_body, def.colour, def.art, parent);
  // Must be set before the character starts, because that is when its look is picked.
  if (auto* animation = o.get_component<CharacterAnimation>()) animation->hostage = true;
  o.add_component<Hostage>();
  return o;
}

}  // namespace kit

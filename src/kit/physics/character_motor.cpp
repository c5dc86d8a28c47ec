#include "kit/physics/character_motor.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "kit/physics/physics_world.h"

namespace kit {

namespace {
// Kept between the capsule and what it touches, so the next sweep does not start inside it.
constexpr float kSkin = 0.02f;
constexpr int kSlideIterations = 3;
// A surface this steep or flatter counts as ground.
constexpr float kGroundNormalY = 0.5f;
}  // namespace

bool CharacterMotor::slide(glm::vec3 displacement) {
  PhysicsWorld& physics = PhysicsWorld::of(world());
  eng::Object& self = object();
  const glm::vec3 lift(0.0f, height * 0.5f, 0.0f);
  glm::vec3 centre = self.world_position() + lift;
  bool level_blocked = false;
  for (int i = 0; i < kSlideIterations; ++i) {
    const float length = glm::length(displacement);
    if (length < 1e-5f) break;
    // Other characters are met as circles on the ground (CharacterCrowd); only a move with a
    // vertical part (a jump, a fall) casts against their capsules in Bullet.
    const bool level = displacement.y == 0.0f && (mask & layer::kCharacter);
    auto hit = physics.sweep_capsule(radius, height, centre, centre + displacement,
                                     level ? mask & ~layer::kCharacter : mask, &self);
    if (hit) level_blocked = true;
    if (level) {
      auto met = physics.crowd().sweep(self, radius, height, centre - lift, displacement, physics.step_count());
      if (met && (!hit || met->fraction < hit->fraction)) hit = met;
    }
    if (!hit) {
      centre += displacement;
      break;
    }
    // Up to the contact, then a skin's width back out along the surface normal: backing off
    // along the motion instead would lose speed on every step up a ramp.
    centre += displacement * hit->fraction + hit->normal * kSkin;
    glm::vec3 rest = displacement * (1.0f - hit->fraction);
    rest -= hit->normal * glm::dot(rest, hit->normal);
    displacement = rest;
  }
  self.set_world_position(centre - lift);
  return level_blocked;
}

void CharacterMotor::step_up(glm::vec3 start, glm::vec3 move) {
  eng::Object& self = object();
  const glm::vec3 slid = self.world_position();
  const float wanted = glm::length(glm::vec2(move.x, move.z));
  const float got = glm::length(glm::vec2(slid.x - start.x, slid.z - start.z));
  if (step_height <= 0.0f || got >= wanted * 0.7f) return;
  // Up, across, and back down onto what is there; kept only if it gets further and lands.
  self.set_world_position(start);
  slide(glm::vec3(0.0f, step_height, 0.0f));
  const float lifted = self.world_position().y - start.y;
  slide(move);
  const glm::vec3 over = self.world_position();
  const float further = glm::length(glm::vec2(over.x - start.x, over.z - start.z));
  const glm::vec3 lift(0.0f, height * 0.5f, 0.0f);
  const glm::vec3 centre = over + lift;
  const float down = lifted + kSkin * 2.0f;
  auto hit =
      PhysicsWorld::of(world()).sweep_capsule(radius, height, centre, centre - glm::vec3(0, down, 0), mask, &self);
  if (further > got + 1e-4f && hit && hit->normal.y >= kGroundNormalY) {
    self.set_world_position(over - glm::vec3(0.0f, std::max(hit->fraction * down - kSkin, 0.0f), 0.0f));
  } else {
    self.set_world_position(slid);
  }
}

bool CharacterMotor::jump(float speed) {
  if (!grounded_) return false;
  vertical_speed_ = speed;
  grounded_ = false;
  return true;
}

void CharacterMotor::fixed_update() {
  const float dt = world().time().fixed_delta_time;
  glm::vec3 horizontal(velocity.x, 0.0f, velocity.z);
  const bool moving = glm::length(horizontal) > 0.0f;
  // Standing still on the ground it stays there: a standing crowd would otherwise sweep for the
  // ground under every one of its members every step. The ground is looked for again every
  // kStandingProbeSteps steps, and at once when it moves, jumps or is moved.
  const glm::vec3 at = object().world_position();
  if (!moving && grounded_ && at == rested_at_ && standing_steps_ < kStandingProbeSteps) {
    ++standing_steps_;
    return;
  }
  standing_steps_ = 0;
  if (moving) {
    const bool level_blocked = slide(horizontal * dt);
    if (grounded_ && level_blocked) step_up(at, horizontal * dt);
  }

  PhysicsWorld& physics = PhysicsWorld::of(world());
  eng::Object& self = object();
  vertical_speed_ += gravity * dt;
  // Standing characters still probe a little below their feet, so they follow a ramp down.
  const float drop = -vertical_speed_ * dt + (grounded_ ? 0.05f : 0.0f);
  if (drop < 0.0f) {
    // Rising: move up as far as the ceiling lets it, then fall.
    const glm::vec3 before = self.world_position();
    slide(glm::vec3(0, -drop, 0));
    if (self.world_position().y < before.y - drop - 1e-3f) vertical_speed_ = 0.0f;
    grounded_ = false;
    return;
  }
  const glm::vec3 lift(0.0f, height * 0.5f, 0.0f);
  const glm::vec3 centre = self.world_position() + lift;
  // The ground is the level's (a Bullet cast) or another character's head (CharacterCrowd).
  auto hit =
      physics.sweep_capsule(radius, height, centre, centre - glm::vec3(0, drop, 0), mask & ~layer::kCharacter, &self);
  if (mask & layer::kCharacter) {
    auto head = physics.crowd().drop(self, radius, centre - lift, drop, physics.step_count());
    if (head && (!hit || head->fraction < hit->fraction)) hit = head;
  }
  if (hit && hit->normal.y >= kGroundNormalY) {
    const float travel = std::max(hit->fraction * drop - kSkin, 0.0f);
    self.set_world_position(centre - lift - glm::vec3(0, travel, 0));
    vertical_speed_ = 0.0f;
    grounded_ = true;
    rested_at_ = self.world_position();
  } else if (hit) {
    // A steep face below: slide off it.
    slide(glm::vec3(0, -drop, 0));
    grounded_ = false;
  } else {
    self.set_world_position(centre - lift - glm::vec3(0, -vertical_speed_ * dt, 0));
    grounded_ = false;
  }
}

}  // namespace kit

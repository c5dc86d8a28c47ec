/*
 * Ages short-lived effects and turns those still alive into sprites, lights, hit markers and a
 * camera offset for the scene. Bursts are thinned by density and distance before they reach the
 * capped lists. step() moves and removes effects, and gather() only reads them, working out each
 * fade from age and life.
 */
#include "engine/render/effect_field.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/render/scene_view.h"

namespace eng {

float EffectField::world_delta() const { return world().time().delta_time; }

int EffectField::scaled(int count) const {
  if (count <= 0) return 0;
  // At density 0.25 a burst of 10 gives 2.5, rounded to 3. Even density 0 leaves one particle.
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(count) * std::clamp(density, 0.0f, 1.0f))));
}

int EffectField::scaled_at(glm::vec3 where, int count) const {
  if (!has_eye_) return scaled(count);
  const float d = glm::length(where - eye_);
  if (d > kNoneMetres || count <= 0) return 0;
  // Halfway between the two distances, at 31 m, the share is 0.5, so 10 particles become 5. From
  // 50 m to 90 m the share is 0 and the max below leaves one.
  const float share = std::clamp(1.0f - (d - kFullMetres) / (kFarMetres - kFullMetres), 0.0f, 1.0f);
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(scaled(count)) * share)));
}

void EffectField::add(const Particle& p) {
  // When full, the oldest make room: new effects matter more than fading ones.
  // Each list takes its full size at its first effect, so later effects never allocate.
  particles_.reserve(kMaxParticles);
  // New entries go to the back, so the front one is the oldest.
  if (particles_.size() >= kMaxParticles) particles_.erase(particles_.begin());
  particles_.push_back(p);
}

void EffectField::add(const Decal& d) {
  decals_.reserve(kMaxDecals);
  if (decals_.size() >= kMaxDecals) decals_.erase(decals_.begin());
  decals_.push_back(d);
}

void EffectField::add(const FlashLight& l) {
  lights_.reserve(kMaxLights);
  if (lights_.size() >= kMaxLights) lights_.erase(lights_.begin());
  lights_.push_back(l);
}

void EffectField::shake(float amplitude, float seconds) {
  // A new shake must beat what is left of the current one: 0.2 m over 1 s, half spent, counts as
  // 0.1, so a 0.08 shake is ignored.
  if (amplitude <= shake_amplitude_ * (shake_seconds_ > 0.0f ? shake_left_ / shake_seconds_ : 0.0f)) return;
  shake_amplitude_ = amplitude;
  shake_seconds_ = shake_left_ = std::max(seconds, 0.01f);
}

void EffectField::mark_hit_from(glm::vec3 from, float seconds) {
  constexpr std::size_t kMaxMarks = 8;
  marks_.reserve(kMaxMarks);
  if (marks_.size() >= kMaxMarks) marks_.erase(marks_.begin());
  // The minimum life keeps gather() from dividing by zero.
  marks_.push_back({from, std::max(seconds, 0.01f), 0.0f});
}

void EffectField::step(float dt) {
  // With no time passing nothing ages, so effects stay frozen but are still gathered.
  if (dt <= 0.0f) return;
  clock_ += dt;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= p.gravity * dt;
    // Drag 4 over a 0.1 s step keeps 0.6 of the velocity. The floor of 0 stops a long step from
    // reversing the motion.
    p.velocity *= std::max(0.0f, 1.0f - p.drag * dt);
    p.position += p.velocity * dt;
    p.size += p.growth * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
  for (Decal& d : decals_) d.age += dt;
  std::erase_if(decals_, [](const Decal& d) { return d.age >= d.life; });
  for (FlashLight& l : lights_) l.age += dt;
  std::erase_if(lights_, [](const FlashLight& l) { return l.age >= l.life; });
  for (HitMark& m : marks_) m.age += dt;
  std::erase_if(marks_, [](const HitMark& m) { return m.age >= m.life; });
  shake_left_ = std::max(0.0f, shake_left_ - dt);
}

void EffectField::gather(SceneView& scene) const {
  for (const Decal& d : decals_) {
    // Full strength until the last quarter: with a life of 8 s, age 7 gives 1 / 2 = 0.5.
    const float fade = std::clamp((d.life - d.age) / (d.life * 0.25f), 0.0f, 1.0f);
    scene.effects.push_back({.position = d.position,
                             .normal = d.normal,
                             .size = d.size,
                             .colour = {glm::vec3(d.colour), d.colour.a * fade}});
  }
  for (const Particle& p : particles_) {
    const float left = 1.0f - p.age / p.life;
    EffectSprite s{.position = p.position,
                   .size = std::max(p.size, 0.001f),
                   .colour = {glm::vec3(p.colour), p.colour.a * left},
                   .additive = p.additive};
    if (p.streak > 0.0f) {
      // The tail trails against the motion: 10 m/s with a streak of 0.02 s draws 0.2 m.
      s.tail = p.position - p.velocity * p.streak;
      s.has_tail = true;
    }
    scene.effects.push_back(s);
  }
  for (const FlashLight& l : lights_) {
    const float left = 1.0f - l.age / l.life;
    scene.lights.push_back({l.position, l.radius, l.colour * left});
  }
  scene.screen_tint = screen_tint;
  for (const HitMark& m : marks_) scene.hit_markers.push_back({m.from, 1.0f - m.age / m.life});
  if (shake_left_ > 0.0f && shake_seconds_ > 0.0f) {
    const float a = shake_amplitude_ * (shake_left_ / shake_seconds_);
    // The two axes swing at different rates, so the view wanders rather than sliding along one
    // line. The offset is added to any shake the scene already has.
    scene.shake += a * glm::vec3(std::sin(clock_ * 71.0f), std::sin(clock_ * 53.0f + 1.3f), 0.0f);
  }
}

}  // namespace eng

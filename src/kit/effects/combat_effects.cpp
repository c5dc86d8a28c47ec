/*
 * Answers combat events with particles, lights, decals and camera shake. awake subscribes four
 * handlers and on_destroy takes them off again; in between, each handler asks field() for the
 * EffectField on the same object and drops the event when there is none to draw into. A hit on the
 * player goes a longer way: it starts a fade on the ScreenFlash, and late_update copies that
 * flash's current colour into the field, along with the camera's position.
 */
#include "kit/effects/combat_effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>

#include <glm/geometric.hpp>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/effect_field.h"
#include "engine/render/mesh.h"
#include "engine/render/scene_view.h"
#include "kit/characters/npc_damage.h"
#include "kit/effects/surface.h"
#include "kit/player/screen_flash.h"
#include "kit/player/view_model.h"

namespace kit {

namespace {

// Each axis is drawn on its own, so the offsets fill a cube: a corner lies about 1.7 times amount
// from the centre.
glm::vec3 jitter(eng::Random& r, float amount) {
  return {r.range(-amount, amount), r.range(-amount, amount), r.range(-amount, amount)};
}

// A direction around normal, up to spread away from it.
glm::vec3 around(glm::vec3 normal, eng::Random& r, float spread) {
  // spread is the size of the offset added to a unit normal, not an angle. Below 1 the result
  // stays on the normal's side of an axis-aligned surface; above 1 it can point behind it. Should
  // the two nearly cancel, the plain normal is used, as there is no direction left to scale.
  const glm::vec3 d = normal + jitter(r, spread);
  const float l = glm::length(d);
  return l > 1e-4f ? d / l : normal;
}

// Metres per second: a little over 5 m in a frame at 60 a second.
constexpr float kTracerSpeed = 320.0f;
constexpr float kTracerLength = 6.0f;  // metres

// A muzzle flash that reads as one at phone size: a small white-hot core, a tongue of flame
// along the shot and four short petals across it, all gone within four frames at 60 a second. scale 1 is the
// gun in hand's; an enemy's far away gets a bigger one so it still shows.
void add_muzzle_flash(eng::EffectField& f, glm::vec3 muzzle, glm::vec3 dir, float scale) {
  // Crossing with the world's up gives nothing usable for a shot going nearly straight up or down,
  // so beyond 0.95 the x axis stands in for it.
  const glm::vec3 side = glm::normalize(std::abs(dir.y) > 0.95f ? glm::cross(dir, glm::vec3(1.0f, 0.0f, 0.0f))
                                                                : glm::cross(dir, glm::vec3(0.0f, 1.0f, 0.0f)));
  // side and dir are at right angles and of unit length, so this needs no normalising.
  const glm::vec3 up = glm::cross(side, dir);
  f.add(eng::Particle{
      .position = muzzle, .size = 0.08f * scale, .colour = {1.0f, 0.95f, 0.8f, 1.0f}, .life = 0.06f, .additive = true});
  // A streak runs from its position back along its velocity for streak seconds: here, back to
  // the muzzle, and it barely moves in its short life.
  const float tongue = 0.2f * scale;
  // The velocity is one metre a second, so a streak of 0.2 seconds is also 0.2 m long and its tail
  // falls right on the muzzle.
  f.add(eng::Particle{.position = muzzle + dir * tongue,
                      .velocity = dir,
                      .size = 0.07f * scale,
                      .colour = {1.0f, 0.72f, 0.28f, 1.0f},
                      .life = 0.07f,
                      .streak = tongue,
                      .additive = true});
  const float petal = 0.08f * scale;
  for (const glm::vec3 out : {side, -side, up, -up}) {
    // Leans each petal about 31 degrees forward from straight across the barrel.
    const glm::vec3 way = glm::normalize(out + dir * 0.6f);
    f.add(eng::Particle{.position = muzzle + way * petal,
                        .velocity = way,
                        .size = 0.03f * scale,
                        .colour = {1.0f, 0.8f, 0.4f, 0.9f},
                        .life = 0.06f,
                        .streak = petal,
                        .additive = true});
  }
}

}  // namespace

void CombatEffects::awake() {
  CombatEvents::Listener l;
  l.shot = [this](const ShotEvent& e) { on_shot(e); };
  l.impact = [this](const ImpactEvent& e) { on_impact(e); };
  l.explosion = [this](const ExplosionEvent& e) { on_explosion(e); };
  l.player_hit = [this](const PlayerHitEvent& e) { on_player_hit(e); };
  // The handlers capture this, so the number kept here must reach forget before the component is
  // gone.
  listener_ = CombatEvents::of(world()).listen(std::move(l));
}

void CombatEffects::on_destroy() { CombatEvents::of(world()).forget(listener_); }

// Looked up afresh at each use, so switching the field off or on takes effect at the next event.
eng::EffectField* CombatEffects::field() {
  auto* f = object().get_component<eng::EffectField>();
  return f && f->is_active_and_enabled() ? f : nullptr;
}

void CombatEffects::late_update() {
  eng::EffectField* f = field();
  if (!f) return;
  const ScreenFlash* flash = object().get_component_in_children<ScreenFlash>();
  // Without a flash the tint is cleared, so an old colour can't stay on the screen.
  f->screen_tint = flash ? flash->current_colour() : glm::vec4(0.0f);
  if (const eng::Object* camera = world().find_with_tag("MainCamera")) f->set_eye(camera->world_position());
}

void CombatEffects::on_shot(const ShotEvent& e) {
  eng::EffectField* f = field();
  // A blade's swing has no muzzle, so it draws nothing here.
  if (!f || e.blade) return;
  eng::Random& r = f->random();
  glm::vec3 muzzle = e.from;
  const glm::vec3 to = e.to - e.from;
  const float length = glm::length(to);
  // A shot with no length has no direction; a fixed one keeps zero vectors out of the normalising
  // further down.
  glm::vec3 dir = length > 1e-4f ? to / length : glm::vec3(0.0f, 0.0f, -1.0f);
  // Two directions from here on: barrel aims the flash, dir aims the smoke and the tracer. They
  // differ only for the player, whose drawn gun need not point exactly along the round's path.
  glm::vec3 barrel = dir;
  if (e.by_player) {
    // The player's rounds leave the muzzle of the gun in hand, where the first-person pass draws it.
    if (const ViewModel* view = object().get_component_in_children<ViewModel>()) {
      if (const std::optional<DrawnMuzzle> drawn = view->muzzle()) {
        muzzle = drawn->position;
        barrel = drawn->direction;
        // Aimed again from the drawn muzzle, so the tracer still heads for the point the round
        // reached although it starts somewhere else than e.from.
        const glm::vec3 path = e.to - muzzle;
        if (glm::length(path) > 1e-3f) dir = glm::normalize(path);
      }
    }
  } else {
    // Other shooters have no drawn muzzle to ask for, so the flash starts half a metre along the
    // shot.
    muzzle += dir * 0.5f;
  }
  f->add(eng::FlashLight{.position = muzzle, .radius = 5.0f, .colour = {2.2f, 1.6f, 0.7f}, .life = 0.06f});
  add_muzzle_flash(*f, muzzle, barrel, e.by_player ? 1.0f : 1.8f);
  f->burst_at(muzzle, 3, [&](int, eng::Random& rr) {
    return eng::Particle{.position = muzzle,
                         .velocity = dir * rr.range(2.0f, 5.0f) + jitter(rr, 0.8f),
                         .drag = 6.0f,
                         .size = 0.07f,
                         .growth = 0.5f,
                         .colour = {0.7f, 0.7f, 0.7f, 0.35f},
                         .life = 0.5f};
  });
  // A tracer from the muzzle that covers the round's path in a few frames: a streak whose tail
  // starts at the muzzle and whose head stops where the round does.
  const float travel = glm::length(e.to - muzzle);
  // Very short paths get no tracer. Otherwise the field's density is the chance of one, but never
  // under 35 percent, so a low density still shows some of the fire.
  if (travel > 1.5f && r.range(0.0f, 1.0f) < std::max(f->density, 0.35f)) {
    // At most half the path, so the head has room to fly. For 30 m the streak is 6 m: the head
    // starts 6 m out and covers the other 24 m in 0.075 s. The 0.02 s floor on life applies once
    // less than 6.4 m is left to fly.
    const float streak = std::min(kTracerLength, travel * 0.5f);
    f->add(eng::Particle{.position = muzzle + dir * streak,
                         .velocity = dir * kTracerSpeed,
                         .size = 0.03f,
                         .colour = {1.0f, 0.9f, 0.55f, 0.9f},
                         .life = std::max((travel - streak) / kTracerSpeed, 0.02f),
                         .streak = streak / kTracerSpeed,
                         .additive = true});
  }
}

void CombatEffects::on_impact(const ImpactEvent& e) {
  eng::EffectField* f = field();
  if (!f) return;
  glm::vec3 colour;
  // Also fills colour, which only the dust of stone, wood and soft surfaces uses.
  const Surface surface = surface_of(e.object, colour);
  // With no normal given, the surface is taken to face back along the round.
  const glm::vec3 n = glm::dot(e.normal, e.normal) > 0.0f ? glm::normalize(e.normal) : -e.direction;
  // Lifted 2 cm off the surface so the particles don't start inside it.
  const glm::vec3 at = e.point + n * 0.02f;
  switch (surface) {
    case Surface::character:
      // Thrown back towards the shooter rather than along the surface normal.
      f->burst_at(at, 6, [&](int, eng::Random& r) {
        return eng::Particle{.position = at,
                             .velocity = around(-e.direction, r, 0.8f) * r.range(0.5f, 2.0f),
                             .gravity = 3.0f,
                             .drag = 3.0f,
                             .size = r.range(0.08f, 0.16f),
                             .growth = 0.3f,
                             .colour = {0.55f, 0.05f, 0.04f, 0.85f},
                             .life = r.range(0.25f, 0.45f)};
      });
      // Returns instead of breaking, which skips the decal below: a bullet hole would hang in the
      // air once the character moved on.
      return;
    case Surface::metal:
      // No drag here, unlike the dust: sparks keep their speed and fall under full gravity during
      // their short life.
      f->burst_at(at, 10, [&](int, eng::Random& r) {
        return eng::Particle{.position = at,
                             .velocity = around(n, r, 0.9f) * r.range(3.0f, 8.0f),
                             .gravity = 9.8f,
                             .size = 0.02f,
                             .colour = {1.0f, 0.75f, 0.3f, 1.0f},
                             .life = r.range(0.15f, 0.35f),
                             .streak = 0.03f,
                             .additive = true};
      });
      break;
    case Surface::stone:
    case Surface::wood:
    case Surface::soft: {
      // Moved 30 percent towards light grey, so dust shows against the surface it came from: a
      // channel of 0.2 becomes 0.38.
      const glm::vec3 dust = glm::mix(colour, glm::vec3(0.8f), 0.3f);
      const int count = surface == Surface::soft ? 10 : 7;
      // Wood differs within the shared burst: small chips of fixed size that don't grow and fall
      // four times as hard as the dust of the other two.
      f->burst_at(at, count, [&](int, eng::Random& r) {
        return eng::Particle{.position = at,
                             .velocity = around(n, r, 0.6f) * r.range(0.6f, 2.2f),
                             .gravity = surface == Surface::wood ? 6.0f : 1.5f,
                             .drag = 2.5f,
                             .size = surface == Surface::wood ? 0.05f : r.range(0.07f, 0.14f),
                             .growth = surface == Surface::wood ? 0.0f : 0.35f,
                             .colour = {dust, 0.7f},
                             .life = r.range(0.4f, 0.8f)};
      });
      break;
    }
  }
  // Sits at the hit point itself, not at the lifted one the particles use.
  f->add(eng::Decal{.position = e.point, .normal = n, .size = f->random().range(0.08f, 0.12f)});
}

void CombatEffects::on_explosion(const ExplosionEvent& e) {
  eng::EffectField* f = field();
  if (!f) return;
  // Blasts under 1 m count as 1 m for the light, the scorch mark and the reach of the shake, which
  // also keeps the division below away from zero.
  const float r0 = std::max(e.radius, 1.0f);
  f->add(eng::FlashLight{.position = e.centre + glm::vec3(0.0f, 0.5f, 0.0f),
                         .radius = r0 * 3.0f,
                         .colour = {4.0f, 2.6f, 1.0f},
                         .life = 0.35f});
  // The fireball. Its slight negative gravity makes it rise, while the drag soon stops the first
  // outward rush.
  f->burst_at(e.centre, 40, [&](int, eng::Random& r) {
    return eng::Particle{.position = e.centre + jitter(r, 0.3f),
                         .velocity = around({0.0f, 1.0f, 0.0f}, r, 1.2f) * r.range(2.0f, 6.0f),
                         .gravity = -0.5f,
                         .drag = 3.0f,
                         .size = r.range(0.5f, 1.0f),
                         .growth = 1.5f,
                         .colour = {1.0f, r.range(0.45f, 0.7f), 0.15f, 1.0f},
                         .life = r.range(0.3f, 0.6f),
                         .additive = true};
  });
  // The smoke starts together with the fire but lives 1.6 to 2.6 s against at most 0.6, so it is
  // what remains when the flames are gone.
  f->burst_at(e.centre, 24, [&](int, eng::Random& r) {
    return eng::Particle{.position = e.centre + jitter(r, 0.5f),
                         .velocity = around({0.0f, 1.0f, 0.0f}, r, 0.9f) * r.range(0.8f, 2.5f),
                         .gravity = -0.6f,
                         .drag = 1.2f,
                         .size = r.range(0.8f, 1.4f),
                         .growth = 1.2f,
                         .colour = {0.22f, 0.21f, 0.2f, 0.75f},
                         .life = r.range(1.6f, 2.6f)};
  });
  // The spread of 1.6 is more than the upward unit, so some sparks fly sideways or even downwards.
  f->burst_at(e.centre, 30, [&](int, eng::Random& r) {
    return eng::Particle{.position = e.centre,
                         .velocity = around({0.0f, 1.0f, 0.0f}, r, 1.6f) * r.range(6.0f, 14.0f),
                         .gravity = 9.8f,
                         .size = 0.04f,
                         .colour = {1.0f, 0.8f, 0.4f, 1.0f},
                         .life = r.range(0.3f, 0.7f),
                         .streak = 0.03f,
                         .additive = true};
  });
  // The scorch mark lies flat at the centre, whatever the slope there.
  f->add(eng::Decal{.position = e.centre,
                    .normal = {0.0f, 1.0f, 0.0f},
                    .size = r0 * 0.8f,
                    .colour = {0.04f, 0.04f, 0.04f, 0.8f},
                    .life = 12.0f});
  // The nearer the blast, the harder the camera shakes.
  float closeness = 0.5f;
  // Without a camera the middle value of 0.5 stands. With one, the shake fades to nothing at four
  // radii: for a 5 m blast, a camera 5 m away gets 0.75 and so a strength of 0.09, and one at 20 m
  // or beyond gets none.
  if (const eng::Object* camera = world().find_with_tag("MainCamera")) {
    const float d = glm::length(camera->world_position() - e.centre);
    closeness = std::clamp(1.0f - d / (r0 * 4.0f), 0.0f, 1.0f);
  }
  if (closeness > 0.0f) f->shake(0.12f * closeness, 0.6f);
}

void CombatEffects::on_player_hit(const PlayerHitEvent&) {
  eng::EffectField* f = field();
  if (!f) return;
  // A hit that lands while the overlay's alpha is still 0.3 or more starts no new fade, so rapid
  // hits don't each add a routine.
  if (auto* flash = object().get_component_in_children<ScreenFlash>(); flash && flash->current_colour().a < 0.3f) {
    flash->start_routine(flash->fade_in(glm::vec4(0.8f, 0.0f, 0.0f, 0.35f), 0.35f));
  }
}

}  // namespace kit

/*
 * Shot, impact and explosion events become cues placed in the world, while update polls the
 * owner's PlayerStatus for the heartbeat. The handlers capture this, so the listener taken in
 * awake has to be given back in on_destroy.
 */
#include "kit/effects/combat_sounds.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "kit/effects/sound_cues.h"
#include "kit/effects/surface.h"
#include "kit/player/player_status.h"

namespace kit {

void CombatSounds::awake() {
  name_.reserve(32);
  CombatEvents::Listener l;
  l.shot = [this](const ShotEvent& e) { on_shot(e); };
  l.impact = [this](const ImpactEvent& e) { on_impact(e); };
  l.explosion = [this](const ExplosionEvent& e) { on_explosion(e); };
  listener_ = CombatEvents::of(world()).listen(std::move(l));
}

void CombatSounds::on_destroy() { CombatEvents::of(world()).forget(listener_); }

void CombatSounds::on_shot(const ShotEvent& e) {
  // The player's own gun is cued by the weapon list, once per pull rather than once per pellet.
  if (!e.by_player) SoundCues::of(world()).play(cue::kEnemyShot, e.from);
}

void CombatSounds::on_impact(const ImpactEvent& e) {
  const std::uint64_t frame = world().time().frame_count;
  // The count restarts when the frame number changes: at a limit of 3, eight pellets landing in
  // one frame give three cues and five silent impacts.
  if (frame != impact_frame_) {
    impact_frame_ = frame;
    impacts_this_frame_ = 0;
  }
  if (++impacts_this_frame_ > impacts_per_frame) return;
  name_.assign(cue::kImpactPrefix);
  name_ += surface_sound_name(surface_of(e.object));
  SoundCues::of(world()).play(name_, e.point);
}

void CombatSounds::on_explosion(const ExplosionEvent& e) { SoundCues::of(world()).play(cue::kExplosion, e.centre); }

void CombatSounds::update() {
  const auto* status = object().get_component<PlayerStatus>();
  if (!status || status->dead() || status->hit_points >= status->max_hit_points * heartbeat_below) {
    // Zero makes the first beat immediate the next time health drops below the threshold.
    next_beat_at_ = 0.0;
    return;
  }
  const double now = world().time().game_time;
  // The tiny margin keeps rounding in the clock from delaying a beat by a frame. The next beat
  // counts from now, so a long frame causes no burst of missed beats.
  if (now + 1e-9 < next_beat_at_) return;
  next_beat_at_ = now + heartbeat_seconds;
  SoundCues::of(world()).play_at_ears(cue::kHeartbeat);
}

}  // namespace kit

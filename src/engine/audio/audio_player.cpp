/*
 * Holds the shared volume, pan and limiter arithmetic of the audio backends, and the player that
 * drives one voice on the world's backend. A player's volume reaches its voice multiplied by the
 * bus volume, and update passes later bus changes on.
 */
#include "engine/audio/audio_player.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/world.h"

namespace eng {

void AudioBackend::set_bus_volume(AudioBus bus, float volume) {
  (bus == AudioBus::music ? music_volume_ : effects_volume_) = std::clamp(volume, 0.0f, 1.0f);
}

StereoGains pan_gains(float pan) {
  if (!(pan >= -1.0f)) pan = -1.0f;  // also catches NaN
  pan = std::min(pan, 1.0f);
  // Maps -1..1 to 0..pi/2. Pan 0.5 gives 0.375 pi, so left is about 0.54 and right is capped at 1.
  const float angle = (pan + 1.0f) * 0.25f * std::numbers::pi_v<float>;
  return {std::min(1.0f, std::numbers::sqrt2_v<float> * std::cos(angle)),
          std::min(1.0f, std::numbers::sqrt2_v<float> * std::sin(angle))};
}

float limit_sample(float mixed) {
  constexpr float kKnee = 0.8f;
  if (!(std::abs(mixed) < 1e30f)) return 0.0f;  // NaN or a runaway value
  const float x = mixed / kMixHeadroom;
  const float size = std::abs(x);
  if (size <= kKnee) return x;
  // The curve leaves the knee with slope 1, so there is no kink: a mixed 0.6 becomes x = 1 and
  // comes out near 0.95.
  const float bent = kKnee + (1.0f - kKnee) * std::tanh((size - kKnee) / (1.0f - kKnee));
  return std::copysign(bent, x);
}

void AudioBackend::set_paused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  pause_output(paused);
}

float AudioPlayer::effective_volume() const { return volume_ * world().audio().bus_volume(bus); }

void AudioPlayer::set_volume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (voice_) {
    applied_ = effective_volume();
    world().audio().set_volume(voice_, applied_);
  }
}

void AudioPlayer::update() {
  if (!voice_) return;
  // Comparing with the last value sent keeps an unchanged volume from reaching the backend every
  // update.
  if (const float v = effective_volume(); v != applied_) {
    applied_ = v;
    world().audio().set_volume(voice_, v);
  }
}

void AudioPlayer::play() {
  AudioBackend& audio = world().audio();
  // Must precede the new assignment to voice_, or the old voice could no longer be stopped.
  if (voice_) audio.stop(voice_);
  applied_ = effective_volume();
  voice_ = clip ? audio.play(clip, applied_, loop) : 0;
}

void AudioPlayer::stop() {
  if (!voice_) return;
  world().audio().stop(voice_);
  voice_ = 0;
}

bool AudioPlayer::is_playing() const { return voice_ && world().audio().is_playing(voice_); }

std::shared_ptr<AudioClip> ClipLibrary::get(const std::string& path) {
  auto it = clips_.find(path);
  if (it != clips_.end()) return it->second;
  auto clip = backend_.load_clip(path);
  // Failures are not stored, so the next get tries the file again.
  if (clip) clips_[path] = clip;
  return clip;
}

}  // namespace eng

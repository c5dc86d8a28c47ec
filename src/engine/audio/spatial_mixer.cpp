#include "engine/audio/spatial_mixer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace eng {

namespace {

// How far to one side a sound straight beside the listener is panned: both ears hear a sound,
// so even one at the side is never cut from the far channel.
constexpr float kWidestPan = 0.85f;

}  // namespace

SpatialMixer::SpatialMixer(AudioBackend& backend, int voices) : backend_(backend), capacity_(std::max(voices, 1)) {
  voices_.reserve(static_cast<std::size_t>(capacity_));
}

SpatialMixer::~SpatialMixer() { stop_all(); }

void SpatialMixer::set_listener(const Listener& listener) { listener_ = listener; }

float SpatialMixer::distance_gain(float distance, float range) {
  if (!(distance >= 0.0f) || !(range > 0.0f) || distance >= range) return 0.0f;
  float gain = distance <= kReferenceDistance ? 1.0f : kReferenceDistance / distance;
  const float fade_from = 0.75f * range;
  if (distance > fade_from) gain *= (range - distance) / (range - fade_from);
  return gain;
}

void SpatialMixer::place(MixedVoice& voice) const {
  float spatial = 1.0f;
  voice.distance = 0.0f;
  voice.pan = 0.0f;
  if (voice.at) {
    const glm::vec3 offset = *voice.at - listener_.position;
    voice.distance = glm::length(offset);
    spatial = distance_gain(voice.distance, voice.range);
    const glm::vec3 right = glm::cross(listener_.forward, listener_.up);
    const float right_length = glm::length(right);
    if (voice.distance > 1e-3f && right_length > 1e-6f) {
      const float side = glm::dot(offset / voice.distance, right / right_length);
      // A sound at the listener's own position has no side; closer than a metre the pan eases in.
      voice.pan = std::clamp(side, -1.0f, 1.0f) * kWidestPan * std::min(voice.distance, 1.0f);
    }
  }
  voice.gain = std::clamp(voice.volume * spatial * backend_.bus_volume(voice.bus), 0.0f, 1.0f);
}

MixedVoice* SpatialMixer::victim_for(int priority, float gain) {
  MixedVoice* least = nullptr;
  for (MixedVoice& v : voices_) {
    // Least important first: lower priority, then quieter, then older.
    if (!least || v.priority < least->priority ||
        (v.priority == least->priority &&
         (v.gain < least->gain || (v.gain == least->gain && v.order < least->order)))) {
      least = &v;
    }
  }
  if (!least) return nullptr;
  if (least->priority < priority) return least;
  // Among equals the newer sound wins unless the old one is louder where the listener is.
  if (least->priority == priority && least->gain <= gain) return least;
  return nullptr;
}

VoiceId SpatialMixer::play(const CueSound& cue, std::optional<glm::vec3> at) {
  if (!cue.clip) return 0;
  MixedVoice voice{.name = cue.name,
                   .priority = std::clamp(cue.priority, 0, 100),
                   .at = at,
                   .volume = std::clamp(cue.volume, 0.0f, 1.0f),
                   .range = cue.range,
                   .bus = cue.bus};
  place(voice);
  if (voice.at && voice.distance >= voice.range) return 0;  // too far to be heard at all

  // Voices that ended since the last update are free again.
  std::erase_if(voices_, [&](const MixedVoice& v) { return !backend_.is_playing(v.voice); });
  if (static_cast<int>(voices_.size()) >= capacity_) {
    MixedVoice* victim = victim_for(voice.priority, voice.gain);
    if (!victim) {
      ++dropped_;
      return 0;
    }
    backend_.stop(victim->voice);
    ++stolen_;
    voices_.erase(voices_.begin() + (victim - voices_.data()));
  }
  voice.voice = backend_.play(cue.clip, voice.gain, false, voice.pan);
  if (!voice.voice) return 0;
  voice.order = next_order_++;
  voices_.push_back(voice);
  return voice.voice;
}

void SpatialMixer::stop_all() {
  for (const MixedVoice& v : voices_) backend_.stop(v.voice);
  voices_.clear();
}

void SpatialMixer::update() {
  std::erase_if(voices_, [&](const MixedVoice& v) { return !backend_.is_playing(v.voice); });
  for (MixedVoice& v : voices_) {
    const float gain = v.gain;
    const float pan = v.pan;
    place(v);
    if (v.gain != gain) backend_.set_volume(v.voice, v.gain);
    if (v.pan != pan) backend_.set_pan(v.voice, v.pan);
  }
}

}  // namespace eng

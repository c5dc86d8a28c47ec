#pragma once
// Sounds placed in the world, heard from one listener: each voice's gain falls with its distance
// and its pan follows its direction from the listener's ears, both kept up to date every frame as
// the listener turns and moves. A fixed budget of voices is shared by priority: when every voice
// is busy, a new sound takes the voice of the least important one, or is dropped when nothing
// playing matters less.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/audio_backend.h"

namespace eng {

// Where the sounds are heard from and which way the ears face.
struct Listener {
  glm::vec3 position{0.0f};
  glm::vec3 forward{0.0f, 0.0f, -1.0f};
  glm::vec3 up{0.0f, 1.0f, 0.0f};
};

// How one named cue plays.
struct CueSound {
  std::string name;
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;  // at or inside the reference distance
  int priority = 50;    // 0 to 100; the higher keeps its voice
  float range = 40.0f;  // metres at which a placed cue has faded out
  AudioBus bus = AudioBus::effects;
};

// One voice of the mixer, as it plays now.
struct MixedVoice {
  std::string name;
  VoiceId voice = 0;
  int priority = 0;
  std::optional<glm::vec3> at;  // empty: at the listener's ears (no distance, centred)
  float volume = 1.0f;          // the cue's own
  float range = 40.0f;
  AudioBus bus = AudioBus::effects;
  float distance = 0.0f;
  float gain = 1.0f;        // what the output plays it at: volume, distance and bus together
  float pan = 0.0f;         // -1 left to 1 right
  std::uint64_t order = 0;  // counts starts, so the older of two equal voices is known
};

class SpatialMixer {
 public:
  static constexpr int kDefaultVoices = 24;
  // Inside this distance a placed sound plays at its full volume.
  static constexpr float kReferenceDistance = 2.0f;

  explicit SpatialMixer(AudioBackend& backend, int voices = kDefaultVoices);
  ~SpatialMixer();
  SpatialMixer(const SpatialMixer&) = delete;
  SpatialMixer& operator=(const SpatialMixer&) = delete;

  void set_listener(const Listener& listener);
  const Listener& listener() const { return listener_; }

  // Plays a cue at a place in the world, or with no place at the listener's ears. Returns 0 when
  // the cue is not heard: no clip, out of its range, or every voice is busy with sounds that
  // matter as much or more.
  VoiceId play(const CueSound& cue, std::optional<glm::vec3> at = std::nullopt);
  void stop_all();
  // Follows the listener and the bus volumes on every voice; lets go of the voices that ended.
  void update();

  // The voices playing, as of the last play or update.
  const std::vector<MixedVoice>& voices() const { return voices_; }
  int capacity() const { return capacity_; }
  // How many cues were dropped or cut short for want of a voice.
  std::uint64_t stolen() const { return stolen_; }
  std::uint64_t dropped() const { return dropped_; }

  // The gain of a placed sound at a distance: 1 inside the reference distance, then falling as
  // reference / distance, eased to 0 over the last quarter of its range.
  static float distance_gain(float distance, float range);

 private:
  void place(MixedVoice& voice) const;
  // The voice to give up for a cue of this priority and gain, or null to drop the cue.
  MixedVoice* victim_for(int priority, float gain);

  AudioBackend& backend_;
  int capacity_;
  Listener listener_;
  std::vector<MixedVoice> voices_;
  std::uint64_t next_order_ = 1;
  std::uint64_t stolen_ = 0;
  std::uint64_t dropped_ = 0;
};

}  // namespace eng

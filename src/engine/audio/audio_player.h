#pragma once
// An audio player on an object: one clip, its volume and loop flag, and one voice at a time.
// Playing again restarts the clip, so one player never sounds twice at once.

#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"
#include "engine/core/component.h"

namespace eng {

class AudioPlayer : public Component {
 public:
  std::string_view class_name() const override { return "AudioPlayer"; }

  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  AudioBus bus = AudioBus::effects;

  float volume() const { return volume_; }
  // What the voice plays at: the player's volume times its bus's.
  float effective_volume() const;
  // Takes effect at once on a playing voice.
  void set_volume(float volume);

  // Starts the clip from its beginning (stopping the voice already playing).
  void play();
  void stop();
  bool is_playing() const;

  void on_destroy() override { stop(); }
  // Follows a change of the bus's volume on the voice playing.
  void update() override;

 private:
  float volume_ = 1.0f;
  float applied_ = -1.0f;  // the volume the voice was last given
  VoiceId voice_ = 0;
};

// Clips loaded once by path and shared.
class ClipLibrary {
 public:
  explicit ClipLibrary(AudioBackend& backend) : backend_(backend) {}
  // The clip at path, loading it on first use; null when it cannot be loaded.
  std::shared_ptr<AudioClip> get(const std::string& path);

 private:
  AudioBackend& backend_;
  std::map<std::string, std::shared_ptr<AudioClip>> clips_;
};

}  // namespace eng

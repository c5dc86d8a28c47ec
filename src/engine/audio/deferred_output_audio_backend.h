#pragma once
// An audio output whose device opens later: the game starts silent (keeping every voice's state as
// the silent backend does) and moves onto the device once it is handed over. Opening a sound
// device probes the sound servers and drivers, which can take a tenth of a second, so the window
// opens it after the first frame is on screen; clips loaded and voices still playing by then
// (the menu's music) carry over, and voice handles given out before stay valid.

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace eng {

class DeferredOutputAudioBackend final : public AudioBackend {
 public:
  explicit DeferredOutputAudioBackend(Log& log);
  ~DeferredOutputAudioBackend() override;

  // Moves every clip loaded so far and every voice still playing onto device, with their volume,
  // pan and loop, and the master volume and pause with them. A null device (none could be
  // opened) leaves the output silent for good. Only the first call counts.
  void open(std::unique_ptr<AudioBackend> device);
  bool device_open() const { return device_ != nullptr; }

  std::shared_ptr<AudioClip> load_clip(const std::string& path) override;
  using AudioBackend::play;
  VoiceId play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop, float pan) override;
  void stop(VoiceId voice) override;
  void set_volume(VoiceId voice, float volume) override;
  void set_pan(VoiceId voice, float pan) override;
  float voice_volume(VoiceId voice) const override;
  float voice_pan(VoiceId voice) const override;
  bool is_playing(VoiceId voice) const override;
  void set_master_volume(float volume) override;
  float master_volume() const override;
  void advance(double real_seconds) override;

 protected:
  void pause_output(bool paused) override;

 private:
  struct SilentVoice {
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
  };
  AudioBackend& output() const { return device_ ? *device_ : *silent_; }
  // The device's voice for one of ours; 0 when it has none.
  VoiceId device_voice(VoiceId voice) const;

  std::unique_ptr<AudioBackend> silent_;
  std::unique_ptr<AudioBackend> device_;
  bool opened_ = false;
  // While silent: the clips handed out, and what each voice plays (kept until it ends).
  std::vector<std::weak_ptr<AudioClip>> clips_;
  std::unordered_map<VoiceId, SilentVoice> silent_voices_;
  // Once open: the voices begun while silent, each with its device voice. Voices begun later
  // are the device's own ids moved up past every silent one, so the two never meet.
  std::unordered_map<VoiceId, VoiceId> carried_;
  VoiceId last_silent_id_ = 0;
};

}  // namespace eng

#pragma once
// Audio output behind one small interface: a silent backend that keeps the full playback state
// (for headless runs and tests) and an SDL2_mixer backend that makes the sound.

#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class Log;

// A loaded sound. Clips are shared between the players that use them.
struct AudioClip {
  std::string name;  // file stem, e.g. "buttonclick"
  std::string path;  // where it was loaded from
  double length_seconds = 0.0;
  int sample_rate = 0;
  int channels = 0;
  std::shared_ptr<void> native;  // backend-owned sample data (a Mix_Chunk for SDL2_mixer)
};

using VoiceId = std::uint32_t;  // 0 is never a valid voice

// The two volumes the player sets apart: music, and every other sound.
enum class AudioBus { effects, music };

// The left and right channel gains of a pan from -1 (left) to 1 (right): both 1 in the centre,
// the far side falling along a quarter circle so a sound moving across keeps its loudness.
struct StereoGains {
  float left = 1.0f;
  float right = 1.0f;
};
StereoGains pan_gains(float pan);

// Voices are mixed this far below full scale, so that a few loud ones at once still fit; the
// limiter below brings the sum back up and rounds off what would still go over.
inline constexpr float kMixHeadroom = 0.6f;
// The output limiter on one mixed sample (full scale is 1): makes up the headroom, passes the
// sample through unchanged up to 0.8 and then bends it smoothly so it never passes 1.
float limit_sample(float mixed);

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // Reads a WAV file; returns null and logs one error line when it cannot.
  virtual std::shared_ptr<AudioClip> load_clip(const std::string& path) = 0;

  // Starts a clip from its beginning on a new voice, panned from -1 (left) to 1 (right).
  virtual VoiceId play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop, float pan) = 0;
  VoiceId play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
    return play(clip, volume, loop, 0.0f);
  }
  virtual void stop(VoiceId voice) = 0;
  virtual void set_volume(VoiceId voice, float volume) = 0;
  virtual void set_pan(VoiceId voice, float pan) = 0;
  // What a playing voice was last given; 0 for a voice that is not playing.
  virtual float voice_volume(VoiceId voice) const = 0;
  virtual float voice_pan(VoiceId voice) const = 0;
  // False once a voice was stopped or a non-looping clip reached its end.
  virtual bool is_playing(VoiceId voice) const = 0;

  // The global output volume over every voice, 0 to 1.
  virtual void set_master_volume(float volume) = 0;
  virtual float master_volume() const = 0;

  // Advances playback by real (unscaled) seconds; the silent backend ends finished clips here.
  virtual void advance(double real_seconds) = 0;

  // A bus's volume, 0 to 1; players multiply their own volume by it.
  void set_bus_volume(AudioBus bus, float volume);
  float bus_volume(AudioBus bus) const { return bus == AudioBus::music ? music_volume_ : effects_volume_; }

  // Holds every voice where it is (the app went to the background) or lets them go on.
  void set_paused(bool paused);
  bool paused() const { return paused_; }

 protected:
  virtual void pause_output(bool /*paused*/) {}

 private:
  float music_volume_ = 1.0f;
  float effects_volume_ = 1.0f;
  bool paused_ = false;
};

std::unique_ptr<AudioBackend> make_silent_audio_backend(Log& log);
// Returns null (after logging why) when no audio device can be opened.
std::unique_ptr<AudioBackend> make_sdl_mixer_audio_backend(Log& log);

}  // namespace eng

#include "engine/audio/audio_backend.h"

#include <cmath>
#include <filesystem>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "engine/audio/wav_file.h"
#include "engine/log/log.h"

namespace eng {
namespace {

float clamp_volume(float volume) {
  if (!(volume > 0.0f)) return 0.0f;  // also catches NaN
  return volume < 1.0f ? volume : 1.0f;
}

float clamp_pan(float pan) {
  if (!(pan >= -1.0f)) return -1.0f;  // also catches NaN
  return pan < 1.0f ? pan : 1.0f;
}

// Plays nothing but keeps every voice's state exactly as a real output would, so headless runs
// and tests see the same starts, ends and volumes as a device would produce.
class SilentAudioBackend final : public AudioBackend {
 public:
  explicit SilentAudioBackend(Log& log) : log_(log) {}

  std::shared_ptr<AudioClip> load_clip(const std::string& path) override {
    WavReadResult wav = read_wav_info(path);
    if (!wav) {
      log_.error("audio: cannot load '" + path + "': " + wav.error);
      return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::filesystem::path(path).stem().string();
    clip->path = path;
    clip->length_seconds = wav.info->length_seconds;
    clip->sample_rate = wav.info->sample_rate;
    clip->channels = wav.info->channels;
    return clip;
  }

  using AudioBackend::play;
  VoiceId play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop, float pan) override {
    if (!clip) return 0;
    const VoiceId id = next_id();
    const Voice voice{clip, clamp_volume(volume), clamp_pan(pan), loop, 0.0};
    if (spare_.empty()) {
      voices_.emplace(id, voice);
    } else {
      // A finished voice's node, so a steady fight's sounds allocate nothing.
      auto node = std::move(spare_.back());
      spare_.pop_back();
      node.key() = id;
      node.mapped() = voice;
      voices_.insert(std::move(node));
    }
    return id;
  }

  void stop(VoiceId voice) override {
    if (auto it = voices_.find(voice); it != voices_.end()) retire(it);
  }

  void set_volume(VoiceId voice, float volume) override {
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.volume = clamp_volume(volume);
  }

  void set_pan(VoiceId voice, float pan) override {
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.pan = clamp_pan(pan);
  }

  bool is_playing(VoiceId voice) const override { return voices_.contains(voice); }
  float voice_volume(VoiceId voice) const override {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0f : it->second.volume;
  }
  float voice_pan(VoiceId voice) const override {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0f : it->second.pan;
  }

  void set_master_volume(float volume) override { master_volume_ = clamp_volume(volume); }
  float master_volume() const override { return master_volume_; }

  void advance(double real_seconds) override {
    if (!(real_seconds > 0.0)) return;  // time never runs backwards; NaN is ignored too
    for (auto it = voices_.begin(); it != voices_.end();) {
      Voice& voice = it->second;
      voice.position_seconds += real_seconds;
      const double length = voice.clip->length_seconds;
      if (voice.loop) {
        if (length > 0.0) voice.position_seconds = std::fmod(voice.position_seconds, length);
        ++it;
      } else if (voice.position_seconds >= length) {
        it = retire(it);
      } else {
        ++it;
      }
    }
  }

 private:
  // Only voices still playing are kept; a stopped or finished voice is simply absent.
  struct Voice {
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pan = 0.0f;
    bool loop = false;
    double position_seconds = 0.0;
  };

  // Ids only count up, so a handle to a finished voice can never reach a later one.
  VoiceId next_id() {
    ++last_id_;
    if (last_id_ == 0) ++last_id_;  // 0 means "no voice"; only reachable after 2^32 plays
    return last_id_;
  }

  using Voices = std::unordered_map<VoiceId, Voice>;
  // Takes the voice out, keeping its node for the next play; the iterator after it.
  Voices::iterator retire(Voices::iterator it) {
    auto next = std::next(it);
    auto node = voices_.extract(it);
    node.mapped().clip.reset();
    spare_.push_back(std::move(node));
    return next;
  }

  Log& log_;
  Voices voices_;
  std::vector<Voices::node_type> spare_;
  VoiceId last_id_ = 0;
  float master_volume_ = 1.0f;
};

}  // namespace

std::unique_ptr<AudioBackend> make_silent_audio_backend(Log& log) { return std::make_unique<SilentAudioBackend>(log); }

}  // namespace eng

#include "engine/audio/audio_player.h"

#include <algorithm>

#include "engine/core/world.h"

namespace eng {

void AudioPlayer::set_volume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (voice_) world().audio().set_volume(voice_, volume_);
}

void AudioPlayer::play() {
  AudioBackend& audio = world().audio();
  if (voice_) audio.stop(voice_);
  voice_ = clip ? audio.play(clip, volume_, loop) : 0;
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
  if (clip) clips_[path] = clip;
  return clip;
}

}  // namespace eng

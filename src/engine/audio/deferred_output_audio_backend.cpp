/*
 * Lets the game play sound before an output device is ready. Until open delivers one, calls go to
 * a silent backend while clips and voices are recorded; open then moves what still plays to the
 * device and drops the silent backend. Voice ids handed out earlier stay valid, because later
 * calls translate them to the device's ids. If open gets no device, the silent backend stays for
 * good.
 */
#include "engine/audio/deferred_output_audio_backend.h"

#include <algorithm>
#include <iterator>

namespace eng {

DeferredOutputAudioBackend::DeferredOutputAudioBackend(Log& log) : silent_(make_silent_audio_backend(log)) {}

DeferredOutputAudioBackend::~DeferredOutputAudioBackend() = default;

void DeferredOutputAudioBackend::open(std::unique_ptr<AudioBackend> device) {
  // Only the first call counts, even if it brought no device; a device passed later is destroyed
  // unused.
  if (opened_) return;
  opened_ = true;
  if (!device) {
    clips_.clear();  // silent for good: nothing will be moved
    silent_voices_.clear();
    return;
  }
  // A clip keeps its object (every player holds it) and gains the device's samples.
  for (const std::weak_ptr<AudioClip>& weak : clips_) {
    // The list does not keep clips alive, so those released in the meantime are skipped.
    if (const std::shared_ptr<AudioClip> clip = weak.lock()) {
      if (const std::shared_ptr<AudioClip> loaded = device->load_clip(clip->path)) clip->native = loaded->native;
    }
  }
  clips_.clear();
  device->set_master_volume(silent_->master_volume());
  // The device has a pause flag of its own and must be told of a pause set while output was
  // silent.
  if (paused()) device->set_paused(true);
  // A voice still playing starts over on the device: a late start of a tenth of a second is not
  // heard, a jump into the middle of a sound would be.
  for (const auto& [id, voice] : silent_voices_) {
    if (!silent_->is_playing(id)) continue;
    // A voice the device refuses gets no entry, so its old id reads as not playing from then on.
    if (const VoiceId moved = device->play(voice.clip, silent_->voice_volume(id), voice.loop, silent_->voice_pan(id)))
      carried_.emplace(id, moved);
  }
  silent_voices_.clear();
  device_ = std::move(device);
  // Has to come last: the master volume and each voice's state are read from the silent backend
  // above.
  silent_.reset();
}

std::shared_ptr<AudioClip> DeferredOutputAudioBackend::load_clip(const std::string& path) {
  std::shared_ptr<AudioClip> clip = output().load_clip(path);
  if (clip && !device_ && !opened_) clips_.push_back(clip);
  return clip;
}

VoiceId DeferredOutputAudioBackend::play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop, float pan) {
  if (!device_) {
    const VoiceId id = silent_->play(clip, volume, loop, pan);
    if (id == 0) return 0;
    // The highest silent id is the offset for device ids. It stops changing once a device is in
    // use, which keeps the ids already handed out meaningful.
    last_silent_id_ = std::max(last_silent_id_, id);
    if (!opened_) silent_voices_[id] = {clip, loop};
    return id;
  }
  const VoiceId id = device_->play(clip, volume, loop, pan);
  // Shifted past the silent ids so the two ranges cannot collide: with 5 as the last silent id,
  // device voice 1 is returned as 6.
  return id == 0 ? 0 : id + last_silent_id_;
}

// Undoes the shift made in play: with 5 as the last silent id, 6 becomes device voice 1, while 1
// to 5 are looked up among the carried voices. The result is 0 for an id that was not carried
// over, and callers then do nothing or report a silent voice.
VoiceId DeferredOutputAudioBackend::device_voice(VoiceId voice) const {
  if (voice == 0) return 0;
  if (voice > last_silent_id_) return voice - last_silent_id_;
  const auto it = carried_.find(voice);
  return it == carried_.end() ? 0 : it->second;
}

void DeferredOutputAudioBackend::stop(VoiceId voice) {
  if (!device_) {
    silent_->stop(voice);
    silent_voices_.erase(voice);
    return;
  }
  if (const VoiceId on_device = device_voice(voice)) device_->stop(on_device);
  carried_.erase(voice);
}

void DeferredOutputAudioBackend::set_volume(VoiceId voice, float volume) {
  if (!device_) return silent_->set_volume(voice, volume);
  if (const VoiceId on_device = device_voice(voice)) device_->set_volume(on_device, volume);
}

void DeferredOutputAudioBackend::set_pan(VoiceId voice, float pan) {
  if (!device_) return silent_->set_pan(voice, pan);
  if (const VoiceId on_device = device_voice(voice)) device_->set_pan(on_device, pan);
}

float DeferredOutputAudioBackend::voice_volume(VoiceId voice) const {
  if (!device_) return silent_->voice_volume(voice);
  const VoiceId on_device = device_voice(voice);
  return on_device ? device_->voice_volume(on_device) : 0.0f;
}

float DeferredOutputAudioBackend::voice_pan(VoiceId voice) const {
  if (!device_) return silent_->voice_pan(voice);
  const VoiceId on_device = device_voice(voice);
  return on_device ? device_->voice_pan(on_device) : 0.0f;
}

bool DeferredOutputAudioBackend::is_playing(VoiceId voice) const {
  if (!device_) return silent_->is_playing(voice);
  const VoiceId on_device = device_voice(voice);
  return on_device != 0 && device_->is_playing(on_device);
}

void DeferredOutputAudioBackend::set_master_volume(float volume) { output().set_master_volume(volume); }

float DeferredOutputAudioBackend::master_volume() const { return output().master_volume(); }

void DeferredOutputAudioBackend::advance(double real_seconds) {
  output().advance(real_seconds);
  if (!device_) {
    // Ended voices are forgotten, so that only what still plays would move to the device.
    std::erase_if(silent_voices_, [this](const auto& entry) { return !silent_->is_playing(entry.first); });
    return;
  }
  // Dropping ended voices keeps the map small and makes their old ids resolve to 0.
  std::erase_if(carried_, [this](const auto& entry) { return !device_->is_playing(entry.second); });
}

// Runs only when the pause state really changes, since set_paused filters repeats.
void DeferredOutputAudioBackend::pause_output(bool paused) { output().set_paused(paused); }

}  // namespace eng

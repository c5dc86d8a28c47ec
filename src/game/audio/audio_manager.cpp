/*
 * Gives each configured sound its own player at wake-up, then drives those players by cue name.
 * Playing, stopping or setting one sound's volume does nothing when the name is unknown or its
 * entry has no player. A slider script also pushes its value into one named sound every frame.
 */
#include "game/audio/audio_manager.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/text/format.h"
#include "engine/ui/widgets.h"

namespace game {

void AudioManager::bind_operations(eng::OperationTable& ops) {
  ops.add("Play", &AudioManager::Play);
  ops.add("Stop", &AudioManager::Stop);
  ops.add("SetMasterVolume", &AudioManager::SetMasterVolume);
}

void AudioManager::awake() {
  // A later copy leaves before the loop below, so its entries get no players and its Play and Stop
  // do nothing.
  if (Instance) {
    world().destroy(object());
    return;
  }
  Instance = this;
  object().keep_across_loads();
  for (Sound& sound : sounds) {
    auto& player = object().add_component<eng::AudioPlayer>();
    player.clip = sound.clip;
    player.set_volume(sound.volume);
    player.loop = sound.loop;
    // The looping cues are the music; the music volume setting is theirs.
    player.bus = sound.loop ? eng::AudioBus::music : eng::AudioBus::effects;
    sound.source = &player;
  }
}

// With duplicate names only the first entry is reachable here; SetMasterVolume still changes the
// rest.
Sound* AudioManager::find(std::string_view name) {
  for (Sound& sound : sounds) {
    if (sound.name == name) return &sound;
  }
  return nullptr;
}

void AudioManager::Play(const std::string& name) {
  if (Sound* sound = find(name); sound && sound->source) sound->source->play();
}

void AudioManager::Stop(const std::string& name) {
  if (Sound* sound = find(name); sound && sound->source) sound->source->stop();
}

void AudioManager::SetMasterVolume(float vol) {
  log().error("Volume   " + eng::format_float(vol));
  for (Sound& sound : sounds) {
    if (sound.source) sound.source->set_volume(vol);
  }
}

void AudioManager::SetBgMusicVolume(const std::string& name, float vol) {
  if (Sound* sound = find(name); sound && sound->source) sound->source->set_volume(vol);
}

void BgMusicValueChange::start() {
  slider = object().get_component<eng::Slider>();
  audio_ = world().find_component<AudioManager>();
  apply();
}

// Repeating this each frame overrides SetMasterVolume: with the slider at 0.4, a master volume of
// 1 lasts on the named sound only until the next update.
void BgMusicValueChange::update() { apply(); }

void BgMusicValueChange::apply() {
  if (!slider) return;
  volumeValueChange = slider->value();
  if (AudioManager* manager = audio_.get()) manager->SetBgMusicVolume(musicName, volumeValueChange);
}

}  // namespace game

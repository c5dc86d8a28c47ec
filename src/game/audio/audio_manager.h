#pragma once
// The single long-lived owner of the game's named sounds. Every panel plays its sounds by name
// through Instance; the first manager to wake survives scene loads and later copies remove
// themselves.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_player.h"
#include "engine/core/component.h"
#include "engine/ui/widgets.h"

namespace game {

struct Sound {
  std::string name;  // cue name; compared exactly, case-sensitive
  std::shared_ptr<eng::AudioClip> clip;
  float volume = 1.0f;  // initial playback volume, 0 to 1
  bool loop = false;
  eng::Handle<eng::AudioPlayer> source;  // made at wake-up; not configured
};

class AudioManager : public eng::Script<AudioManager> {
 public:
  static constexpr std::string_view kClassName = "AudioManager";
  static void bind_operations(eng::OperationTable& ops);

  static inline eng::Handle<AudioManager> Instance;

  std::vector<Sound> sounds;

  void awake() override;

  // Starts the first entry named name from the beginning.
  void Play(const std::string& name);
  void Stop(const std::string& name);
  // Logs "Volume   " and the value, then sets every entry's player to vol (replacing, not scaling).
  void SetMasterVolume(float vol);
  void SetBgMusicVolume(const std::string& name, float vol);

  // The first entry named name, or null.
  Sound* find(std::string_view name);
};

// Binds the slider on its own object to the volume of one named sound, every frame.
class BgMusicValueChange : public eng::Script<BgMusicValueChange> {
 public:
  static constexpr std::string_view kClassName = "BgMusicValueChange";

  eng::Handle<eng::Slider> slider;
  float volumeValueChange = 0.0f;
  std::string musicName;

  void start() override;
  void update() override;

 private:
  void apply();

  eng::Handle<AudioManager> audio_;  // found once, when the panel starts
};

}  // namespace game

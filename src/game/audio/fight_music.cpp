/*
 * Switches the two mode loops by name on the audio manager and sends stings to the cue player;
 * each call does nothing when the instance it needs is absent.
 */
#include "game/audio/fight_music.h"

#include <string>

#include "game/audio/audio_manager.h"
#include "game/audio/cue_player.h"

namespace game::fight_music {

void start_loop(std::string_view loop) {
  AudioManager* audio = AudioManager::Instance.get();
  if (!audio) return;
  for (std::string_view other : {kStoryLoop, kSurvivalLoop}) {
    // A name that matches neither loop stops both before it plays.
    if (other != loop) audio->Stop(std::string(other));
  }
  audio->Play(std::string(loop));
}

void stop_loops() {
  AudioManager* audio = AudioManager::Instance.get();
  if (!audio) return;
  audio->Stop(std::string(kStoryLoop));
  audio->Stop(std::string(kSurvivalLoop));
}

void sting(std::string_view name) {
  if (CuePlayer* cues = CuePlayer::Instance.get()) cues->play(name, nullptr);
}

}  // namespace game::fight_music

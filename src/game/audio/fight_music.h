#pragma once
// The fight's music: one loop under a story level and another under a survival run, started by
// their controllers and stopped when the controller goes; short stings mark a wave's start and a
// level's end. Loops are the audio manager's named sounds; stings play as cues at the listener.

#include <string_view>

namespace game::fight_music {

inline constexpr std::string_view kStoryLoop = "music_story";
inline constexpr std::string_view kSurvivalLoop = "music_survival";
inline constexpr std::string_view kWaveStart = "wave_start";
inline constexpr std::string_view kLevelWin = "level_win";
inline constexpr std::string_view kLevelFail = "level_fail";

// Starts a mode's loop from its beginning (stopping the other one).
void start_loop(std::string_view loop);
// Stops both loops.
void stop_loops();
// Plays a sting at the listener's ears.
void sting(std::string_view name);

}  // namespace game::fight_music

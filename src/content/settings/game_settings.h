#pragma once
// The game's settings (names, kinds, defaults, ranges) and how each takes effect: look speeds,
// inverted look, view width, aim assist, stick kind, vibration, control sizes and places go to the
// kit's control settings; keys to the input router's bindings; the volumes to the audio buses;
// the quality to the quality presets. The window's own settings (frame-rate cap, full screen,
// resolution) are read by the app.

#include <string>
#include <vector>

#include "engine/settings/settings.h"

namespace eng {
class World;
}

namespace content {

struct FrontEndConfig;

namespace setting {
inline constexpr const char* kTouchSensitivity = "sensitivity.touch";
inline constexpr const char* kMouseSensitivity = "sensitivity.mouse";
inline constexpr const char* kPadSensitivity = "sensitivity.pad";
inline constexpr const char* kInvertY = "invert_y";
inline constexpr const char* kFieldOfView = "fov";
inline constexpr const char* kAimAssist = "aim_assist";
inline constexpr const char* kAimAssistStrength = "aim_assist_strength";
inline constexpr const char* kAutoFire = "AutoOn";
inline constexpr const char* kMusicVolume = "music_volume";
inline constexpr const char* kEffectsVolume = "effects_volume";
inline constexpr const char* kQuality = "quality";
inline constexpr const char* kFrameRateCap = "fps_cap";
inline constexpr const char* kFullscreen = "fullscreen";
inline constexpr const char* kResolution = "resolution";
inline constexpr const char* kUiScale = "ui_scale";
inline constexpr const char* kVibration = "vibration";
inline constexpr const char* kStick = "stick";
inline constexpr const char* kKeyPrefix = "key.";      // key.jump = space
inline constexpr const char* kTouchPrefix = "touch.";  // touch.FireButton = X Y SIZE OPACITY
}  // namespace setting

// Every setting of the game; the quality's choices are the configured presets.
std::vector<eng::SettingDef> game_setting_defs(const FrontEndConfig& frontend);

// Reads "WIDTHxHEIGHT"; false for anything else.
bool parse_resolution(const std::string& text, int& width, int& height);

// Puts every setting into effect in the world (the kit's control settings, key bindings, audio
// buses, quality level).
void apply_settings(eng::World& world, const eng::Settings& settings);

}  // namespace content

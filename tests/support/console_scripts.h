#pragma once
// Console script steps the executable's end-to-end tests share.

namespace testing_support {

// From a fresh start into story level 1, a second after its mission began.
inline constexpr const char* kIntoLevelOne =
    "frames 5\n"
    "let sceneToLoad 1\n"
    "open Menus/LevelSelectionMenu\n"
    "frames 2\n"
    "press SelectLevel1\n"
    "frames 1\n"
    "press StartMission\n"
    "wait 1\n";

}  // namespace testing_support

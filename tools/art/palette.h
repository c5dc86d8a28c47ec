/*
 * Defines opaque colours as compile-time constants with channels from 0 to 1. Generators use them
 * directly or multiply them for darker shades. PartsByColour compares colours exactly, so two
 * constants given equal values would share one material and mesh within a model.
 */
#pragma once
// The one palette every generated model and picture draws from: muted military greens, tans and
// greys, warm skin, a few accents (cash gold, energy blue, alert red) for the UI.

#include <glm/vec4.hpp>

namespace art::palette {

// Divides without clamping or gamma conversion, so arguments must lie in 0 to 255: 51 becomes 0.2.
constexpr glm::vec4 rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

constexpr glm::vec4 skin = rgb(214, 170, 132);
constexpr glm::vec4 skin_dark = rgb(150, 104, 74);
constexpr glm::vec4 olive = rgb(92, 102, 64);
constexpr glm::vec4 olive_dark = rgb(62, 70, 44);
constexpr glm::vec4 tan = rgb(178, 156, 112);
constexpr glm::vec4 tan_dark = rgb(128, 108, 74);
// Also the frame of the containers and the steel door, and the shutter's rails.
constexpr glm::vec4 charcoal = rgb(48, 50, 54);
constexpr glm::vec4 black = rgb(26, 27, 30);
constexpr glm::vec4 navy = rgb(40, 52, 78);
constexpr glm::vec4 denim = rgb(66, 92, 138);
constexpr glm::vec4 red = rgb(176, 48, 42);
constexpr glm::vec4 cream = rgb(226, 214, 190);
constexpr glm::vec4 hair = rgb(86, 56, 34);
constexpr glm::vec4 boot = rgb(44, 36, 30);
constexpr glm::vec4 gun_metal = rgb(58, 60, 64);
constexpr glm::vec4 gun_steel = rgb(120, 124, 130);
constexpr glm::vec4 gun_polymer = rgb(36, 37, 40);
// The wooden door's planks and ledges use this too, so a change here reaches beyond guns.
constexpr glm::vec4 gun_wood = rgb(124, 78, 44);
constexpr glm::vec4 gun_tan = rgb(160, 138, 100);
constexpr glm::vec4 crate_wood = rgb(150, 112, 64);
constexpr glm::vec4 barrel_red = rgb(150, 46, 36);
constexpr glm::vec4 barrel_blue = rgb(44, 78, 120);
constexpr glm::vec4 container_green = rgb(60, 98, 72);
constexpr glm::vec4 container_orange = rgb(186, 98, 40);
// Alternate bags use this colour at 85 %.
constexpr glm::vec4 sandbag = rgb(170, 150, 106);
constexpr glm::vec4 steel = rgb(132, 136, 140);
constexpr glm::vec4 gold = rgb(242, 190, 48);
constexpr glm::vec4 gold_dark = rgb(176, 122, 20);
constexpr glm::vec4 energy = rgb(70, 196, 255);
constexpr glm::vec4 energy_dark = rgb(24, 110, 190);
constexpr glm::vec4 white = rgb(244, 244, 240);
constexpr glm::vec4 alert = rgb(214, 58, 48);
constexpr glm::vec4 panel = rgb(30, 36, 30);
constexpr glm::vec4 panel_edge = rgb(120, 132, 96);

}  // namespace art::palette

#pragma once
// The in-game HUD panel of the gameplay scene.

namespace eng {
class Image;
class Object;
class World;
}  // namespace eng

namespace content {

struct ContentData;

// The HUD's root, tagged "HudMenu", with its script and controls. weapon_image receives the
// image that shows the gun in hand (the story controller fills it).
eng::Object& build_hud_panel(eng::World& world, const ContentData& data, eng::Image*& weapon_image);

}  // namespace content

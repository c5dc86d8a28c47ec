#pragma once
// A message over everything else for a few seconds of real time, kept across scene loads:
// for things the player must learn about even while a menu is changing (a save moved aside).

#include <string>

namespace eng {
class Object;
class World;
}  // namespace eng

namespace content {

eng::Object& show_notice(eng::World& world, const std::string& text, float seconds);

}  // namespace content

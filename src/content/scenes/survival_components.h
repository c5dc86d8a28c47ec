#pragma once
// The survival components of the gameplay scene: the survival controller, the wave spawner and
// their spawn points, inactive unless a survival run starts.

namespace eng {
class Object;
class World;
}  // namespace eng

namespace content {

struct ContentData;

eng::Object& build_survival_components(eng::World& world, const ContentData& data);

}  // namespace content

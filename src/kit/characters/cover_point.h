#pragma once
// A place to take cover at (behind a crate, a wall's end). Enemies and the bot look for the
// nearest free one; one character holds a point at a time.

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class World;
}

namespace kit {

class CoverPoint : public eng::Component {
 public:
  std::string_view class_name() const override { return "CoverPoint"; }
  // Who holds the point now; empty when free.
  eng::Handle<eng::Object> holder;
};

// The nearest cover point within radius of position that is free or held by asker; null if none.
CoverPoint* nearest_free_cover(eng::World& world, glm::vec3 position, float radius, const eng::Object* asker);

}  // namespace kit

#pragma once
// Scatters an aim direction within a cone, for shots of limited accuracy.

#include <glm/vec3.hpp>

namespace eng {
class Random;
}

namespace kit {

// A direction within spread_degrees of aim (a unit vector), evenly over the cone's disc.
glm::vec3 scatter(glm::vec3 aim, float spread_degrees, eng::Random& random);

}  // namespace kit

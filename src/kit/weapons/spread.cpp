/*
 * Tilts an aim direction by a random angle towards a random side, both taken from the given random
 * source.
 */
#include "kit/weapons/spread.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "engine/random/random.h"

namespace kit {

glm::vec3 scatter(glm::vec3 aim, float spread_degrees, eng::Random& random) {
  if (spread_degrees <= 0.0f) return aim;
  // The square root stops shots crowding the centre: a draw of 0.25 gives half the full angle.
  const float angle = glm::radians(spread_degrees) * std::sqrt(random.value());
  const float turn = glm::two_pi<float>() * random.value();
  // An aim close to the y axis would give a cross product too short to normalise well.
  const glm::vec3 helper = std::abs(aim.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 side = glm::normalize(glm::cross(aim, helper));
  const glm::vec3 up = glm::cross(side, aim);
  const glm::vec3 off = side * std::cos(turn) + up * std::sin(turn);
  return glm::normalize(aim * std::cos(angle) + off * std::sin(angle));
}

}  // namespace kit

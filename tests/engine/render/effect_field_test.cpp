// Effect bursts are thinned by the quality's density and by distance from the eye: full near the
// camera, fewer far off where each particle is a few pixels, at least one out to the far limit,
// none beyond it.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/render/effect_field.h"

namespace eng {
namespace {

TEST(EffectField, BurstsThinWithDensityAndDistance) {
  struct Case {
    const char* what;
    float density;
    float distance;  // metres from the eye
    int spawned;     // of ten asked for
  };
  constexpr float kMiddle = (EffectField::kFullMetres + EffectField::kFarMetres) * 0.5f;
  const Case cases[] = {
      {"near", 1.0f, 3.0f, 10},
      {"at the edge of full detail", 1.0f, EffectField::kFullMetres, 10},
      {"halfway out", 1.0f, kMiddle, 5},
      {"far", 1.0f, EffectField::kFarMetres + 10.0f, 1},
      {"beyond the limit", 1.0f, EffectField::kNoneMetres + 1.0f, 0},
      {"near at half density", 0.5f, 3.0f, 5},
      {"halfway out at half density", 0.5f, kMiddle, 3},
  };
  for (const Case& c : cases) {
    World world(std::make_shared<Log>());
    auto& field = world.create("Effects").add_component<EffectField>();
    field.density = c.density;
    field.set_eye({1.0f, 2.0f, 3.0f});
    field.burst_at(glm::vec3(1.0f, 2.0f, 3.0f + c.distance), 10, [](int, Random&) { return Particle{}; });
    EXPECT_EQ(static_cast<int>(field.particles()), c.spawned) << c.what;
  }
}

TEST(EffectField, WithoutAnEyeOnlyTheDensityCounts) {
  World world(std::make_shared<Log>());
  auto& field = world.create("Effects").add_component<EffectField>();
  field.density = 0.5f;
  field.burst_at(glm::vec3(0.0f, 0.0f, 500.0f), 10, [](int, Random&) { return Particle{}; });
  EXPECT_EQ(field.particles(), 5u);
}

}  // namespace
}  // namespace eng

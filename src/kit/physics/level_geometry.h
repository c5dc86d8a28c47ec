#pragma once
// Level pieces from plain definitions (designated initializers welcome):
//
//   kit::make_box(world, {.position = {0, -0.5f, 0}, .size = {40, 1, 40}, .name = "Floor"});
//   kit::make_ramp(world, {.position = {0, 0, -5}, .length = 4, .width = 2, .rise = 1.5f});
//   kit::make_trigger(world, {.position = {3, 1, 0}, .size = {2, 2, 2}, .name = "EdgeTrigger"});
//   kit::make_cover_point(world, {.position = {2, 0, -8}});

#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace eng {
class Object;
class World;
}  // namespace eng

namespace kit {

struct BoxDef {
  glm::vec3 position{0.0f};          // the box's centre
  glm::vec3 rotation_degrees{0.0f};  // Euler angles: x pitch, y yaw, z roll
  glm::vec3 size{1.0f};
  std::string name = "Box";
  glm::vec4 colour{0.6f, 0.6f, 0.6f, 1.0f};
  std::string material{};
  bool visible = true;
  bool collides = true;  // false: the collider starts disabled (a script may enable it)
  bool casts_shadow = true;
  bool round = false;  // collides as the upright cylinder standing in the box (a barrel)
};

struct RampDef {
  glm::vec3 position{0.0f};  // the middle of the ramp's low edge, on the ground
  float yaw_degrees = 0.0f;  // 0 climbs towards -Z
  float length = 4.0f;       // along the ground
  float width = 2.0f;
  float rise = 1.0f;
  float thickness = 0.2f;
  std::string name = "Ramp";
  glm::vec4 colour{0.55f, 0.55f, 0.5f, 1.0f};
  std::string material{};
};

struct TriggerDef {
  glm::vec3 position{0.0f};
  glm::vec3 rotation_degrees{0.0f};
  glm::vec3 size{1.0f};
  std::string name = "Trigger";
};

struct CoverDef {
  glm::vec3 position{0.0f};
  std::string name = "Cover";
};

eng::Object& make_box(eng::World& world, const BoxDef& def, eng::Object* parent = nullptr);
eng::Object& make_ramp(eng::World& world, const RampDef& def, eng::Object* parent = nullptr);
eng::Object& make_trigger(eng::World& world, const TriggerDef& def, eng::Object* parent = nullptr);
eng::Object& make_cover_point(eng::World& world, const CoverDef& def, eng::Object* parent = nullptr);

}  // namespace kit

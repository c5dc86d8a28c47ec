#pragma once
// What the HUD's fight feedback shares: plain marks placed by their centre on a parent (the
// crosshair's ticks, the hit marker's strokes, the map's dots), and the player's parts it reads
// (found by tag and name each frame until found, then held by handle).

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/handle.h"

namespace eng {
class Image;
class Object;
class World;
}  // namespace eng

namespace kit {
class Camera;
class PlayerStatus;
class WeaponList;
}  // namespace kit

namespace game {

// A plain rectangle child of parent, centred on the parent's centre, that the pointer passes through.
eng::Image& add_mark(eng::Object& parent, std::string name, glm::vec2 size, glm::vec4 colour);
// Moves and sizes a mark: its centre at offset reference pixels from the parent's centre.
void place_mark(eng::Image& mark, glm::vec2 offset, glm::vec2 size);
void place_mark(eng::Image& mark, glm::vec2 offset);

// The player's parts the HUD reads; each empty until the fight's player exists.
class PlayerParts {
 public:
  // Looks for whatever is still missing.
  void find(eng::World& world);
  kit::WeaponList* weapons() const { return weapons_.get(); }
  kit::PlayerStatus* status() const { return status_.get(); }
  kit::Camera* camera() const { return camera_.get(); }
  eng::Object* player() const { return player_.get(); }

 private:
  eng::Handle<eng::Object> player_;
  eng::Handle<kit::WeaponList> weapons_;
  eng::Handle<kit::PlayerStatus> status_;
  eng::Handle<kit::Camera> camera_;
};

}  // namespace game

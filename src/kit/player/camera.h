#pragma once
// The player's camera (on the object tagged "MainCamera"): projection settings for the renderer
// and the weapon root the player holds in view.

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace kit {

class Camera : public eng::Component {
 public:
  std::string_view class_name() const override { return "Camera"; }

  float field_of_view = 60.0f;  // vertical, degrees
  float aspect = 16.0f / 9.0f;  // width over height
  float near_plane = 0.05f;
  float far_plane = 500.0f;
  // The player's weapon root (the object named "FPS Weapons").
  eng::Handle<eng::Object> weapon_root;
};

}  // namespace kit

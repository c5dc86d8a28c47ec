#pragma once
// What the renderer needs to know about a camera: its lens. The object carrying it (tagged
// "MainCamera") places the eye; the camera looks down its own -Z with +Y up.

#include <string_view>

#include "engine/core/component.h"

namespace eng {

class CameraDescription : public Component {
 public:
  CameraDescription() = default;
  CameraDescription(float field_of_view, float near_plane, float far_plane)
      : field_of_view(field_of_view), near_plane(near_plane), far_plane(far_plane) {}

  std::string_view class_name() const override { return "CameraDescription"; }

  float field_of_view = 60.0f;  // vertical, degrees
  float near_plane = 0.05f;
  float far_plane = 500.0f;
};

}  // namespace eng

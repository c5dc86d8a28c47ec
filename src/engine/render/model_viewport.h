#pragma once
// A UI element that shows 3D objects inside its rectangle (the armory's gun on its stand): the
// meshes and models below subject, seen from in front (+z) by a camera that frames the first
// active child of subject (or subject itself) whole, however it is turned.

#include <string_view>

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/rect_layout.h"

namespace eng {

class Object;
class World;
struct SceneView;

class ModelViewport : public Component {
 public:
  std::string_view class_name() const override { return "ModelViewport"; }
  Handle<Object> subject;
  float field_of_view = 30.0f;  // vertical, degrees
  float margin = 1.15f;         // how much room is left around the framed object
};

// The viewport's scene for its element's screen rectangle rect (empty without a live subject).
SceneView collect_viewport_view(const ModelViewport& viewport, const Rect& rect);

// The object whose mesh lies under the pointer (screen pixels, origin bottom left) in any
// viewport on the screen, nearest first; null when none.
Object* pick_viewport_object(const World& world, glm::vec2 pointer, float screen_width, float screen_height);

}  // namespace eng

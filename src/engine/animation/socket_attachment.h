#pragma once
// Keeps an object on a socket of a posed model: a gun in a soldier's hand follows the hand's
// joint as the animator moves it. Each late step places the object, wherever it hangs in the
// tree, where the socket is in the world: the animator object's world placement times the
// joint's model-space placement times the socket's.

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {

class Animator;

class SocketAttachment : public Component {
 public:
  std::string_view class_name() const override { return "SocketAttachment"; }
  void late_update() override;
  // Places the object now (also called each late step).
  void follow();

  Handle<Animator> animator;
  std::string socket = "weapon";
};

}  // namespace eng

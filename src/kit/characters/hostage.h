#pragma once
// Marks a character as a hostage: it has hit points and can die, but never fights.

#include "engine/core/component.h"

namespace kit {

class Hostage : public eng::Component {
 public:
  std::string_view class_name() const override { return "Hostage"; }
};

}  // namespace kit

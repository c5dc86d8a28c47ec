#pragma once
// A call of a bound operation on a target component: what a button's click or a slider's change
// does. The target is a handle, so a binding to a destroyed panel does nothing.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/operations.h"

namespace eng {

struct Binding {
  Handle<Component> target;
  std::string operation;
  Argument argument;  // fixed argument; a slider passes its value instead when this is empty

  // Calls the operation; logs an error when the target or operation is missing.
  CallResult invoke(const Argument& dynamic_argument = {}) const;
};

using Bindings = std::vector<Binding>;

// Calls each binding in order.
void invoke_all(const Bindings& bindings, const Argument& dynamic_argument = {});

}  // namespace eng

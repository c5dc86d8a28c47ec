/*
 * Resolves a binding's target at call time and runs the named operation through that component's
 * table, logging any result but ok.
 */
#include "engine/ui/binding.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace eng {

CallResult Binding::invoke(const Argument& dynamic_argument) const {
  Component* c = target.get();
  // A target that is gone returns early and unlogged, as the log is reached through the component.
  if (!c || c->is_destroyed()) return CallResult::unknown_operation;
  const OperationTable* ops = c->operations();
  const Argument& arg = std::holds_alternative<std::monostate>(argument) ? dynamic_argument : argument;
  CallResult result = ops ? ops->call(*c, operation, arg) : CallResult::unknown_operation;
  if (result != CallResult::ok) {
    c->log().error("Binding to " + std::string(c->class_name()) + "." + operation + " on '" + c->object().name() +
                   "' failed");
  }
  return result;
}

void invoke_all(const Bindings& bindings, const Argument& dynamic_argument) {
  // Copy: a click may destroy the panel that holds the list.
  const Bindings copy = bindings;
  // Results are dropped, so a failed binding does not stop those after it.
  for (const Binding& b : copy) b.invoke(dynamic_argument);
}

}  // namespace eng

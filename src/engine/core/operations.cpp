/*
 * Finds an operation by name and calls it only when the type held in the argument fits the kind
 * recorded at registration. It also gives the texts for argument kinds and values.
 */
#include "engine/core/operations.h"

#include "engine/text/format.h"

namespace eng {

std::string_view argument_kind_name(ArgumentKind kind) {
  switch (kind) {
    case ArgumentKind::none: return "none";
    case ArgumentKind::integer: return "int";
    case ArgumentKind::real: return "float";
    case ArgumentKind::text: return "string";
  }
  return "none";
}

std::string describe_argument(const Argument& argument) {
  struct Visitor {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(int v) const { return std::to_string(v); }
    std::string operator()(float v) const { return format_float(v); }
    std::string operator()(const std::string& v) const { return '"' + v + '"'; }
  };
  return std::visit(Visitor{}, argument);
}

ArgumentKind OperationTable::argument_kind(std::string_view name) const {
  auto it = entries_.find(name);
  // An unknown name and an operation without an argument both give none; contains() tells them
  // apart.
  return it == entries_.end() ? ArgumentKind::none : it->second.kind;
}

// target must be of the class that registered the operation, because the stored callable casts to
// it with an unchecked static_cast.
CallResult OperationTable::call(Component& target, std::string_view name, const Argument& argument) const {
  auto it = entries_.find(name);
  if (it == entries_.end()) return CallResult::unknown_operation;
  const Entry& entry = it->second;
  // Each kind is checked before the call because the stored callable reads its value with
  // std::get, which throws on a mismatch.
  switch (entry.kind) {
    case ArgumentKind::none:
      if (!std::holds_alternative<std::monostate>(argument)) return CallResult::wrong_argument;
      entry.invoke(target, argument);
      return CallResult::ok;
    case ArgumentKind::integer:
      if (!std::holds_alternative<int>(argument)) return CallResult::wrong_argument;
      entry.invoke(target, argument);
      return CallResult::ok;
    case ArgumentKind::real:
      // The callable asks for a float, so an int 3 is rewrapped as 3.0f first. There is no
      // reverse: 3.0f given to an integer operation returns wrong_argument.
      if (const int* i = std::get_if<int>(&argument)) {
        entry.invoke(target, Argument{static_cast<float>(*i)});
        return CallResult::ok;
      }
      if (!std::holds_alternative<float>(argument)) return CallResult::wrong_argument;
      entry.invoke(target, argument);
      return CallResult::ok;
    case ArgumentKind::text:
      if (!std::holds_alternative<std::string>(argument)) return CallResult::wrong_argument;
      entry.invoke(target, argument);
      return CallResult::ok;
  }
  return CallResult::wrong_argument;
}

}  // namespace eng

#pragma once
// Bindable operations: each script class registers its public operations by name, taking no
// argument or one int, float or string. Buttons, sliders, content and the developer console all
// call scripts through this one table.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

class Component;

using Argument = std::variant<std::monostate, int, float, std::string>;

enum class ArgumentKind { none, integer, real, text };

enum class CallResult { ok, unknown_operation, wrong_argument };

// "none", "int", "float" or "string".
std::string_view argument_kind_name(ArgumentKind kind);
// The argument as the console prints it: nothing, 3, 0.5 or "text".
std::string describe_argument(const Argument& argument);

class OperationTable {
 public:
  template <class C>
  void add(std::string name, void (C::*fn)()) {
    insert<C>(std::move(name), ArgumentKind::none, [fn](C& c, const Argument&) { (c.*fn)(); });
  }
  template <class C>
  void add(std::string name, void (C::*fn)(int)) {
    insert<C>(std::move(name), ArgumentKind::integer, [fn](C& c, const Argument& a) { (c.*fn)(std::get<int>(a)); });
  }
  template <class C>
  void add(std::string name, void (C::*fn)(float)) {
    insert<C>(std::move(name), ArgumentKind::real, [fn](C& c, const Argument& a) { (c.*fn)(std::get<float>(a)); });
  }
  template <class C>
  void add(std::string name, void (C::*fn)(std::string)) {
    insert<C>(std::move(name), ArgumentKind::text,
              [fn](C& c, const Argument& a) { (c.*fn)(std::get<std::string>(a)); });
  }
  template <class C>
  void add(std::string name, void (C::*fn)(const std::string&)) {
    insert<C>(std::move(name), ArgumentKind::text,
              [fn](C& c, const Argument& a) { (c.*fn)(std::get<std::string>(a)); });
  }

  bool contains(std::string_view name) const { return entries_.find(name) != entries_.end(); }
  // The kind of argument the operation takes; none when it is unknown.
  ArgumentKind argument_kind(std::string_view name) const;

  // Calls the operation on target. An int argument is accepted where a float is taken.
  CallResult call(Component& target, std::string_view name, const Argument& argument) const;

 private:
  struct Entry {
    ArgumentKind kind;
    std::function<void(Component&, const Argument&)> invoke;
  };

  template <class C>
  void insert(std::string name, ArgumentKind kind, std::function<void(C&, const Argument&)> fn) {
    entries_[std::move(name)] =
        Entry{kind, [fn = std::move(fn)](Component& c, const Argument& a) { fn(static_cast<C&>(c), a); }};
  }

  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace eng

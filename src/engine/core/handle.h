#pragma once
// Handles: references to objects and components that read as empty once the target is destroyed.
//
// Every object and component owns a LifeToken. A handle keeps the raw pointer together with a weak
// reference to that token; the token dies with its owner, so a handle can never hand out freed
// memory, whoever destroyed the target and whenever.

#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace eng {

class LifeToken {
 public:
  LifeToken() = default;
  // Copies of an owner get a token of their own; a token is never shared between two owners.
  LifeToken(const LifeToken&) : LifeToken() {}
  LifeToken& operator=(const LifeToken&) { return *this; }

  std::weak_ptr<const void> watch() const { return alive_; }

 private:
  std::shared_ptr<const void> alive_ = std::make_shared<char>();
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}              // NOLINT: a null handle converts implicitly, like a pointer
  Handle(T* target) : target_(target) {  // NOLINT
    if (target) alive_ = target->life().watch();
  }
  Handle(T& target) : Handle(&target) {}  // NOLINT

  template <class U>
  requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
      : target_(other.target_), alive_(other.alive_) {}  // NOLINT

  // The target, or null when there never was one or it has been destroyed.
  T* get() const { return alive_.expired() ? nullptr : target_; }
  T* operator->() const {
    T* target = get();
    assert(target && "dereferencing an empty handle");
    return target;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }

  void reset() { *this = Handle(); }

  friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
  friend bool operator==(const Handle& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  template <class U>
  friend class Handle;

  T* target_ = nullptr;
  std::weak_ptr<const void> alive_;
};

}  // namespace eng

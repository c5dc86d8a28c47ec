#pragma once
// A scene object: name, tag, active flag, parent and children, transform and components.
// Objects are made by the world (World::create, a scene builder or a template), never with new.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/core/type_slot.h"

namespace eng {

class World;

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  bool has_tag(std::string_view tag) const { return tag_ == tag; }

  bool active_self() const { return active_; }
  // Active, and every parent active too.
  bool active_in_hierarchy() const;
  // Activates or deactivates this object; components below it get on_enable / on_disable at once,
  // and deactivation stops their routines.
  void set_active(bool active);

  Object* parent() const { return parent_; }
  Object& root();
  const std::vector<Object*>& children() const { return children_; }
  // Moves this object under parent (null: to the top level), keeping its local transform.
  void set_parent(Object* parent);
  // Creates a child object.
  Object& add_child(std::string name);
  // The first direct child with this name, active or not.
  Object* child(std::string_view name) const;
  // The first object with this name in the whole subtree below this one (depth first).
  Object* find_descendant(std::string_view name) const;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  glm::vec3 world_position() const;
  void set_world_position(const glm::vec3& position);

  template <class T, class... Args>
  T& add_component(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    attach(std::move(component));
    return ref;
  }

  // The first component of type T on this object, or null. Each answer is remembered until a
  // component of this object is attached or destroyed, so asking again each frame tests nothing.
  template <class T>
  T* get_component() const {
    const std::size_t slot = type_slot<T>();
    for (const Lookup& known : lookups_) {
      if (known.slot == slot) return static_cast<T*>(known.found);
    }
    T* found = nullptr;
    for (const auto& c : components_) {
      if (c->is_destroyed()) continue;
      if (auto* typed = dynamic_cast<T*>(c.get())) {
        found = typed;
        break;
      }
    }
    lookups_.push_back({slot, found});
    return found;
  }
  // The first component of type T on this object or below it; inactive objects only if asked.
  template <class T>
  T* get_component_in_children(bool include_inactive = false) const {
    if (!include_inactive && !active_in_hierarchy()) return nullptr;
    if (T* own = get_component<T>()) return own;
    for (Object* child : children_) {
      if (T* found = child->get_component_in_children<T>(include_inactive)) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> get_components_in_children(bool include_inactive = false) const {
    std::vector<T*> found;
    collect<T>(found, include_inactive);
    return found;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  World& world() const { return world_; }
  // Marked for destruction this frame (it goes at the end of the frame).
  bool is_destroyed() const { return destroyed_; }
  // Survives scene loads. Only top-level objects can be kept.
  void keep_across_loads();
  bool kept_across_loads() const { return kept_across_loads_; }

  const LifeToken& life() const { return life_; }

 private:
  friend class World;
  Object(World& world, std::string name);

  void attach(std::unique_ptr<Component> component);
  // Its components changed: the remembered answers of get_component no longer hold.
  void forget_lookups() const { lookups_.clear(); }
  template <class T>
  void collect(std::vector<T*>& out, bool include_inactive) const {
    if (!include_inactive && !active_in_hierarchy()) return;
    for (const auto& c : components_) {
      if (c->is_destroyed()) continue;
      if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
    }
    for (Object* child : children_) child->collect<T>(out, include_inactive);
  }

  World& world_;
  std::string name_;
  std::string tag_;
  bool active_ = true;
  bool destroyed_ = false;
  bool freeing_ = false;  // collected by the world's destruction pass that frees it
  bool kept_across_loads_ = false;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  // A character's root is asked for a dozen types once it fights and is drawn (its AI, its damage,
  // its animator, its model's sockets); a first hit on it in a fight then finds room.
  static constexpr std::size_t kRememberedLookups = 16;
  struct Lookup {
    std::size_t slot;  // type_slot<T>() of the type asked for
    void* found;       // the component as that type, or null
  };
  mutable std::vector<Lookup> lookups_;  // room for a few from the start: a first lookup in a fight allocates nothing
  LifeToken life_;
};

}  // namespace eng

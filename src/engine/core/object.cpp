/*
 * Keeps the object tree, in which parent_ and children_ mirror each other, and derives active
 * state and world position by walking up the parents. Changes that flip the effective active state
 * are reported to the world, as is each attached component.
 */
#include "engine/core/object.h"

#include <algorithm>

#include "engine/core/world.h"

namespace eng {

Object::Object(World& world, std::string name) : world_(world), name_(std::move(name)) {
  lookups_.reserve(kRememberedLookups);
}

Object::~Object() = default;

bool Object::active_in_hierarchy() const {
  for (const Object* o = this; o; o = o->parent_) {
    if (!o->active_) return false;
  }
  return true;
}

void Object::set_active(bool active) {
  if (active_ == active) return;
  // Under an inactive parent, flipping active_ leaves the effective state false both times, so the
  // world is not told.
  const bool was_active = active_in_hierarchy();
  active_ = active;
  const bool now_active = active_in_hierarchy();
  if (was_active == now_active) return;
  if (now_active) {
    world_.hierarchy_activated(*this);
  } else {
    world_.hierarchy_deactivated(*this);
  }
}

Object& Object::root() {
  Object* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

void Object::set_parent(Object* parent) {
  if (parent == parent_ || parent == this) return;
  const bool was_active = active_in_hierarchy();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    // Moving back to the top level later does not restore this mark.
    kept_across_loads_ = false;
  }
  const bool now_active = active_in_hierarchy();
  if (was_active && !now_active) world_.hierarchy_deactivated(*this);
  if (!was_active && now_active) world_.hierarchy_activated(*this);
}

Object& Object::add_child(std::string name) { return world_.create(std::move(name), this); }

Object* Object::child(std::string_view name) const {
  for (Object* c : children_) {
    if (c->name_ == name) return c;
  }
  return nullptr;
}

Object* Object::find_descendant(std::string_view name) const {
  for (Object* c : children_) {
    // Each child's subtree is searched before its next sibling: with children A (holding X) and X,
    // the X inside A is returned.
    if (c->name_ == name) return c;
    if (Object* found = c->find_descendant(name)) return found;
  }
  return nullptr;
}

glm::vec3 Object::world_position() const {
  if (!parent_) return transform_.position;
  glm::mat4 m(1.0f);
  // Each ancestor multiplies from the left, so the nearest parent's transform applies first and
  // the root's last.
  for (const Object* o = parent_; o; o = o->parent_) m = o->transform_.matrix() * m;
  return glm::vec3(m * glm::vec4(transform_.position, 1.0f));
}

void Object::set_world_position(const glm::vec3& position) {
  if (!parent_) {
    transform_.position = position;
    return;
  }
  glm::mat4 m(1.0f);
  for (const Object* o = parent_; o; o = o->parent_) m = o->transform_.matrix() * m;
  // The inverse of the parents' combined matrix takes the world point back into this object's
  // local space.
  transform_.position = glm::vec3(glm::inverse(m) * glm::vec4(position, 1.0f));
}

void Object::keep_across_loads() {
  // Only a top-level object can outlive its scene; a child goes with its parent.
  root().kept_across_loads_ = true;
}

void Object::attach(std::unique_ptr<Component> component) {
  component->object_ = this;
  Component& ref = *component;
  components_.push_back(std::move(component));
  // Must precede the notice to the world: a null remembered for this type would otherwise hide the
  // new component from code run there.
  forget_lookups();
  world_.component_attached(ref);
}

}  // namespace eng

#pragma once
// The world's components grouped by the types they are looked up by, so that a lookup by type
// walks only the components of that type instead of testing every component in the world.
//
// A type's list is made the first time that type is looked up (one pass over the world's
// components), then kept up to date: each component attached afterwards is tested once against
// every listed type, and freed components leave every list. Lists keep creation order, so a
// lookup still finds the first one created. Each entry holds the pointer already converted to
// the looked-up type, which also serves types that are not Components themselves (interfaces).

#include <cstddef>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"

namespace eng {

class ComponentIndex {
 public:
  struct Entry {
    Component* component;
    void* typed;  // component as the list's type
  };

  // Every component of type T (or derived from it) among all, in creation order; all is the
  // world's list, read only the first time T is asked for.
  template <class T>
  const std::vector<Entry>& of(const std::vector<Component*>& all) {
    const std::type_index key(typeid(T));
    if (auto it = lists_.find(key); it != lists_.end()) return it->second->entries;
    auto list = std::make_unique<TypeList>();
    list->convert = [](Component& c) -> void* { return dynamic_cast<T*>(&c); };
    for (Component* c : all) {
      if (void* typed = list->convert(*c)) list->entries.push_back({c, typed});
    }
    TypeList& made = *list;
    lists_.emplace(key, std::move(list));
    return made.entries;
  }

  // A component joined the world: it joins each list of a type it has.
  void add(Component& component);
  // Drops every entry for which gone(component) holds.
  template <class Gone>
  void remove_if(Gone gone) {
    for (auto& [key, list] : lists_) std::erase_if(list->entries, [&](const Entry& e) { return gone(e.component); });
  }
  // How many types have a list (for tests).
  std::size_t type_count() const { return lists_.size(); }

 private:
  struct TypeList {
    void* (*convert)(Component&) = nullptr;
    std::vector<Entry> entries;
  };
  std::unordered_map<std::type_index, std::unique_ptr<TypeList>> lists_;
};

// The active, enabled components of one type, walked in creation order without making a list.
// Walks by position, so components of the type created during the walk are visited too (they
// join the end); freed ones only leave at the end of the frame.
template <class T>
class ActiveComponents {
 public:
  struct End {};
  class Iterator {
   public:
    Iterator(const std::vector<ComponentIndex::Entry>& entries, std::size_t at) : entries_(&entries), at_(at) {
      skip_inactive();
    }
    T* operator*() const { return static_cast<T*>((*entries_)[at_].typed); }
    Iterator& operator++() {
      ++at_;
      skip_inactive();
      return *this;
    }
    bool operator!=(End) const { return at_ < entries_->size(); }

   private:
    void skip_inactive() {
      while (at_ < entries_->size() && !(*entries_)[at_].component->is_active_and_enabled()) ++at_;
    }
    const std::vector<ComponentIndex::Entry>* entries_;
    std::size_t at_;
  };

  explicit ActiveComponents(const std::vector<ComponentIndex::Entry>& entries) : entries_(entries) {}
  Iterator begin() const { return Iterator(entries_, 0); }
  End end() const { return {}; }

 private:
  const std::vector<ComponentIndex::Entry>& entries_;
};

}  // namespace eng

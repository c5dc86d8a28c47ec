/*
 * Tests a newly attached component against each existing list, storing its converted pointer.
 */
#include "engine/core/component_index.h"

namespace eng {

void ComponentIndex::add(Component& component) {
  for (auto& [key, list] : lists_) {
    if (void* typed = list->convert(component)) list->entries.push_back({&component, typed});
  }
}

}  // namespace eng

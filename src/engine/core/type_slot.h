#pragma once
// A small number for each type asked about, the same everywhere in the program: a cheap key for
// per-type caches (no hashing of type names).

#include <cstddef>

namespace eng {

std::size_t next_type_slot();

template <class T>
std::size_t type_slot() {
  static const std::size_t slot = next_type_slot();
  return slot;
}

}  // namespace eng

/*
 * Numbers types from one shared counter: 0, 1, 2 by first request.
 */
#include "engine/core/type_slot.h"

namespace eng {

std::size_t next_type_slot() {
  static std::size_t next = 0;
  return next++;
}

}  // namespace eng

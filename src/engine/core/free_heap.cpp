#include "engine/core/free_heap.h"

#include <cstdlib>  // which C library: it defines __GLIBC__

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {

void release_free_heap() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace eng

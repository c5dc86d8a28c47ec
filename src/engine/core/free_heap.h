#pragma once
// Hands the heap's free pages back to the system. The C library keeps memory that was freed for
// the next allocations; after a scene load, or a one-off build such as the navigation mesh, most
// of what was freed will not be asked for again, and kept it would count as the game's resident
// memory for the rest of the level. Costs a walk over the free lists (a millisecond or two), so
// it belongs at such moments, never in a steady frame.

namespace eng {

void release_free_heap();

}  // namespace eng

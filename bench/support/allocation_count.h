#pragma once
// The heap allocations of the calling thread so far, counted by a replaced operator new
// (counting_new.cpp). Only programs built with that file have these functions: the counting copy
// of the game (korvalent_counting) and the allocation test. Plain C functions, so that the game's
// console can ask for them as weak symbols and say so when they are absent.

#include <cstdint>

extern "C" std::uint64_t korvalent_thread_allocation_count();
extern "C" std::uint64_t korvalent_thread_allocated_bytes();

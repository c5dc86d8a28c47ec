// Releasing the free heap hands freed pages back to the system even when a block still in use
// sits above them, where the C library's own trimming at each free cannot reach.

#include "engine/core/free_heap.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace eng {
namespace {

long resident_kib() {
  long pages = 0;
  long resident = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return -1;
  const bool read = std::fscanf(statm, "%ld %ld", &pages, &resident) == 2;
  std::fclose(statm);
  return read ? resident * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

TEST(FreeHeapTest, FreedSmallBlocksBelowALiveOneLeaveResidentMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator keeps freed memory in quarantine";
#endif
  constexpr std::size_t kBlock = 512;         // small blocks, carved from the heap rather than mapped
  constexpr std::size_t kBlocks = 64 * 1024;  // 32 MiB
  std::vector<std::unique_ptr<char[]>> blocks;
  blocks.reserve(kBlocks);
  for (std::size_t i = 0; i < kBlocks; ++i) {
    blocks.emplace_back(new char[kBlock]);
    std::memset(blocks.back().get(), 1, kBlock);  // resident
  }
  const auto pin = std::make_unique<char[]>(kBlock);  // above them all
  const long filled = resident_kib();
  ASSERT_GT(filled, 0);
  blocks.clear();
  const long freed = resident_kib();
  // The C library keeps them: the block above stops its trimming of the heap's top.
  ASSERT_GT(freed, filled - 8 * 1024) << "freeing alone gave the pages back; nothing left to show";

  release_free_heap();
  EXPECT_LT(resident_kib(), freed - 24 * 1024) << "the freed 32 MiB are still resident";
  pin[0] = 1;
}

}  // namespace
}  // namespace eng

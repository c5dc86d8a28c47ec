// Fuzzes opening the saved progress: the input is the whole save file. Opening must never crash
// and must leave a store that reads and writes: either the file's values or, when the file is
// unusable, defaults with the file moved aside.

#include <cstddef>
#include <cstdint>
#include <fstream>

#include "engine/log/log.h"
#include "engine/store/sqlite_store.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto folder = fuzz::fresh_scratch_folder("save");
  {
    std::ofstream out(folder / eng::SqliteStore::kFileName, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  eng::Log log;
  eng::SqliteStore store(folder, log);
  store.get_int("TotalCash");
  store.get_string("PlayerName");
  store.has_key("UnlockedLevels");
  store.set_int("TotalCash", 1500);
  if (store.get_int("TotalCash") != 1500) __builtin_trap();  // a write must read back
  return 0;
}

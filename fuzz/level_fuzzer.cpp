// Fuzzes the loader of a story level file ("levels/level01.json"): whatever the file holds, loading
// either succeeds or refuses it with a DataError; nothing else may escape or crash.

#include <cstddef>
#include <cstdint>

#include "content/data/data_file.h"
#include "content/levels/level_data.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::write_input("levels/level01.json", data, size);
  try {
    const auto file = fuzz::scratch_assets() / "levels" / "level01.json";
    content::load_level_file(file, "assets/levels/level01.json");
  } catch (const content::DataError&) {}
  return 0;
}

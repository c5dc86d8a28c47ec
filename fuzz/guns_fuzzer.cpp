// Fuzzes the loader of the gun table, read as gun stats and as shop prices ("guns.json"): whatever the file holds,
// loading either succeeds or refuses it with a DataError; nothing else may escape or crash.

#include <cstddef>
#include <cstdint>

#include "content/data/data_file.h"
#include "content/guns/gun_data.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::write_input("guns.json", data, size);
  try {
    content::load_gun_stats(fuzz::scratch_assets());
    content::load_gun_shop(fuzz::scratch_assets());
  } catch (const content::DataError&) {}
  return 0;
}

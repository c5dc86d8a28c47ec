// Fuzzes the loader of the story's bonuses, energy costs and briefings ("story.json"): whatever the file holds, loading
// either succeeds or refuses it with a DataError; nothing else may escape or crash.

#include <cstddef>
#include <cstdint>

#include "content/data/data_file.h"
#include "content/story/story_data.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::write_input("story.json", data, size);
  try {
    content::load_story_data(fuzz::scratch_assets());
  } catch (const content::DataError&) {}
  return 0;
}

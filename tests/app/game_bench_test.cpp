// The whole-game benchmark in its quick mode, on this build: it runs to the end and its JSON
// parses and holds every figure, each a number (null only where this build lacks the program
// behind it: the counting copy of the game or store_bench, which builds without benchmarks skip).
// The figures themselves are not judged here: speed is bench/'s business.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// One value the benchmark's JSON has to hold, given by the object keys that lead to it from the
// root; a value directly under the root has a path of one key.
struct Figure {
  std::vector<std::string> path;
  // Rows that leave this out demand a number on every build; only rows marked true may be null,
  // and then only where the bench programs are absent.
  bool needs_bench_programs = false;
};

// The walk below goes through these rows alone, so a key that the benchmark writes but that has no
// row here goes unchecked.
const Figure kFigures[] = {
    {{"machine", "cores"}},
    {{"machine", "load_average"}},
    {{"first_menu_frame_s", "window"}},
    {{"first_menu_frame_s", "headless"}},
    {{"peak_rss_mib", "menu"}},
    {{"peak_rss_mib", "fight"}},
    {{"before_main_s", "window"}},
    {{"before_main_s", "headless"}},
    {{"menu_memory_mib", "anonymous"}},
    {{"menu_memory_mib", "files"}},
    {{"menu_memory_mib", "heap"}},
    {{"fight_memory_mib", "anonymous"}},
    {{"fight_memory_mib", "files"}},
    {{"fight_memory_mib", "heap"}},
    {{"idle_menu_cpu_percent"}},
    {{"fight_fps", "Low"}},
    {{"fight_fps", "Medium"}},
    {{"fight_fps", "High"}},
    {{"fight_draw_calls", "Low"}},
    {{"fight_draw_calls", "Medium"}},
    {{"fight_draw_calls", "High"}},
    {{"fight_vertices", "Low"}},
    {{"fight_vertices", "Medium"}},
    {{"fight_vertices", "High"}},
    {{"fight_main_thread_ms", "logic"}},
    {{"fight_main_thread_ms", "physics"}},
    {{"fight_main_thread_ms", "ui"}},
    {{"fight_main_thread_ms", "drawing"}},
    {{"fight_main_thread_ms", "total"}},
    {{"window_fight_main_thread_ms", "logic"}},
    {{"window_fight_main_thread_ms", "physics"}},
    {{"window_fight_main_thread_ms", "ui"}},
    {{"window_fight_main_thread_ms", "recording"}},
    {{"window_fight_main_thread_ms", "waiting_for_render_thread"}},
    {{"window_fight_main_thread_ms", "cpu"}},
    {{"window_fight_render_thread_ms"}},
    {{"window_fight_heap_allocations_per_steady_frame"}, true},
    {{"fight_logic_physics_ms"}},
    {{"scene_load_ms"}},
    {{"survival_logic_physics_ms", "12"}},
    {{"survival_logic_physics_ms", "50"}},
    {{"survival_logic_physics_ms", "200"}},
    {{"heap_allocations_per_steady_frame"}, true},
    {{"store_write_us", "median"}, true},
    {{"store_write_us", "p99"}, true},
    {{"store_write_us", "max"}, true},
};

TEST(GameBench, TheQuickRunGivesEveryFigure) {
  const testing_support::ScratchFolder scratch("game-bench");
  const fs::path json_file = scratch.file("figures.json");
  // The single quotes keep paths with spaces in one piece for the shell. The script's two output
  // streams go to separate files, so that the failure messages below can quote its errors.
  const std::string command = "bash '" KORVALENT_SOURCE_DIR "/bench/game_bench.sh' --quick --build '" +
                              std::string(KORVALENT_TEST_BINARY_DIR) + "' --json '" + json_file.string() + "' >'" +
                              scratch.file("out.txt").string() + "' 2>'" + scratch.file("err.txt").string() + "'";
  // This is the shell's wait status rather than a plain exit code, but zero still means that the
  // script ended with success.
  const int status = std::system(command.c_str());
  std::ifstream err_file(scratch.file("err.txt"));
  // The extra parentheses around the first iterator stop the compiler from reading this line as a
  // function declaration.
  const std::string err((std::istreambuf_iterator<char>(err_file)), std::istreambuf_iterator<char>());
  ASSERT_EQ(status, 0) << err;

  std::ifstream in(json_file);
  ASSERT_TRUE(in) << "no JSON written\n" << err;
  // With exceptions turned off, malformed text yields a discarded value, which the next check
  // reports together with the script's errors.
  const nlohmann::json figures = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(figures.is_discarded()) << "the JSON does not parse\n" << err;

  // The presence of store_bench stands for both optional programs.
  const bool has_bench_programs = fs::exists(fs::path(KORVALENT_TEST_BINARY_DIR) / "bench" / "store_bench");
  for (const Figure& figure : kFigures) {
    const nlohmann::json* at = &figures;
    std::string name;
    // Steps one object deeper per key, while name grows alongside for the messages, for example
    // "/fight_fps" and then "/fight_fps/Low". The check has to come before the lookup, because
    // indexing a const JSON object with a missing key is undefined behaviour.
    for (const std::string& key : figure.path) {
      name += "/" + key;
      ASSERT_TRUE(at->is_object() && at->contains(key)) << name << " is missing";
      at = &(*at)[key];
    }
    if (figure.needs_bench_programs && !has_bench_programs) {
      EXPECT_TRUE(at->is_null() || at->is_number()) << name;
    } else {
      EXPECT_TRUE(at->is_number()) << name << " is " << at->dump() << "\n" << err;
    }
  }
  // The key is known to exist here, since a missing one would already have ended the test in the
  // loop.
  EXPECT_GT(figures["machine"]["cores"].get<int>(), 0);
}

}  // namespace

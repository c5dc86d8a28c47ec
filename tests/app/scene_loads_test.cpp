// Two hundred scene loads in one game process: the main menu, each of the twenty story levels and
// survival, round and round, a few frames each. After the first round every scene comes back with
// the same live objects and physics bodies as the first time, and resident memory stays flat.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "process.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLoads = 200;
constexpr int kLevels = 20;
// Memory may settle during the first rounds (caches, allocator pools); after that it must not grow.
constexpr int kWarmUpLoads = 2 * (kLevels + 2);
constexpr double kMaxGrowthMb = 2.0;

struct Sample {
  std::string scene;
  double rss_mb = 0.0;
  long objects = 0;
  long bodies = 0;
};

// The value of name=VALUE in a stats line, or -1.
double figure(const std::string& line, const std::string& name) {
  const std::string key = " " + name + "=";
  const auto at = line.find(key);
  return at == std::string::npos ? -1.0 : std::stod(line.substr(at + key.size()));
}

TEST(SceneLoads, TwoHundredMenuAndLevelLoadsKeepObjectsBodiesAndMemoryFlat) {
  const testing_support::ScratchFolder scratch("scene_loads");
  std::ostringstream script;
  std::vector<std::string> scenes;
  script << "frames 3\n";
  for (int i = 0; static_cast<int>(scenes.size()) < kLoads; ++i) {
    const int step = i % (kLevels + 2);  // 0 the menu, 1..20 a story level, 21 survival
    if (step == 0) {
      script << "let sceneToLoad 0\nload Main_Menu\n";
      scenes.push_back("Main_Menu");
    } else if (step <= kLevels) {
      script << "let sceneToLoad 1\nlet selectedLevel " << step << "\nload Gameplay\n";
      scenes.push_back("level " + std::to_string(step));
    } else {
      script << "let sceneToLoad 2\nload Gameplay\n";
      scenes.push_back("survival");
    }
    script << "frames 10\nstats\n";
  }
  script << "quit\n";
  const fs::path file = scratch.file("loads.txt");
  {
    std::ofstream out(file);
    out << script.str();
  }
  const auto result = testing_support::run_korvalent(
      {"--headless", "--seed", "3", "--save-dir", scratch.file("save").string(), "--script", file.string()}, "");
  ASSERT_EQ(result.exit_code, 0) << result.err;

  std::vector<Sample> samples;
  std::istringstream lines(result.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("stats ", 0) != 0) continue;
    const std::size_t i = samples.size();
    ASSERT_LT(i, scenes.size()) << line;
    samples.push_back({scenes[i], figure(line, "rss_mb"), static_cast<long>(figure(line, "objects")),
                       static_cast<long>(figure(line, "bodies"))});
  }
  ASSERT_EQ(samples.size(), static_cast<std::size_t>(kLoads)) << result.out;

  std::map<std::string, Sample> first;
  for (const Sample& s : samples) {
    auto [seen, fresh] = first.emplace(s.scene, s);
    if (fresh) continue;
    EXPECT_EQ(s.objects, seen->second.objects) << s.scene << " came back with other objects";
    EXPECT_EQ(s.bodies, seen->second.bodies) << s.scene << " came back with other physics bodies";
  }
  EXPECT_EQ(first.size(), static_cast<std::size_t>(kLevels + 2));

#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer keeps freed memory in its quarantine, so resident memory tells nothing about
  // leaks here; LeakSanitizer looks for them when the game exits.
  GTEST_SKIP() << "resident memory is no leak measure under AddressSanitizer; objects and bodies were checked";
#endif
  const double settled = samples[kWarmUpLoads - 1].rss_mb;
  ASSERT_GT(settled, 0.0) << "no resident memory figure";
  double highest = settled;
  for (std::size_t i = kWarmUpLoads; i < samples.size(); ++i) highest = std::max(highest, samples[i].rss_mb);
  EXPECT_LE(highest - settled, kMaxGrowthMb) << "resident memory grew from " << settled << " MB to " << highest
                                             << " MB over " << kLoads - kWarmUpLoads << " loads";
}

}  // namespace

// The console's start-up and memory figures, as bench/game_bench.sh reads them: "startup" lists
// the steps from main to the first drawn frame in the order they ran, each with its time, and a
// total that is their sum; "memory" splits what is resident into anonymous and file pages.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "process.h"
#include "support/scratch_folder.h"

namespace {

using testing_support::run_korvalent;

// The line of text that starts with prefix, or empty.
std::string line_starting(const std::string& text, const std::string& prefix) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (line.rfind(prefix, 0) == 0) return line;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return {};
}

double number_after(const std::string& line, const std::string& word) {
  std::smatch m;
  if (!std::regex_search(line, m, std::regex(word + " ([0-9]+(\\.[0-9]+)?)"))) return -1.0;
  return std::stod(m[1].str());
}

TEST(StartupTrace, TheStepsUpToTheFirstFrameAreListedInOrderAndSumToTheTotal) {
  const testing_support::ScratchFolder scratch("startup-trace");
  const auto result = run_korvalent({"--headless", "--console", "--save-dir", scratch.file("save").string()},
                                    "startup\ndrawframes 1\nstartup\nquit\n");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  // Before anything was drawn the trace ends with the menu scene.
  const std::string before = line_starting(result.out, "startup:");
  EXPECT_NE(before.find("; menu scene "), std::string::npos) << before;
  EXPECT_EQ(before.find("first frame"), std::string::npos) << before;

  const std::string after = line_starting(result.out.substr(result.out.find(before) + before.size()), "startup:");
  ASSERT_FALSE(after.empty()) << result.out;
  EXPECT_GT(number_after(after, "main at"), 1.6e9) << "main's wall clock: " << after;
  // The main thread's steps: headless, the off-screen GL was made beside them and the first
  // frame waited only for what was left of it.
  const std::vector<std::string> steps = {"save", "data", "game", "menu scene", "GL ready", "first frame"};
  std::size_t from = 0;
  double sum = 0.0;
  for (const std::string& step : steps) {
    const std::size_t at = after.find("; " + step + " ", from);
    ASSERT_NE(at, std::string::npos) << step << " missing or out of order in: " << after;
    from = at + 1;
    const double ms = number_after(after.substr(at), "; " + step);
    EXPECT_GE(ms, 0.0) << step;
    sum += ms;
  }
  const std::size_t total_at = after.find("; total ");
  ASSERT_NE(total_at, std::string::npos) << after;
  EXPECT_GT(total_at, from) << "the total follows the main thread's steps: " << after;
  const double total = number_after(after, "total");
  // Each step is rounded to 0.1 ms.
  EXPECT_NEAR(total, sum, 0.05 * static_cast<double>(steps.size()) + 0.05) << after;

  // What ran on threads of its own is listed after the total, each with its own time.
  const std::size_t beside_at = after.find("; beside: ", total_at);
  ASSERT_NE(beside_at, std::string::npos) << after;
  const std::string beside = after.substr(beside_at);
  for (const char* step : {"data files", "fonts", "GL context", "renderer"}) {
    EXPECT_GE(number_after(beside, step), 0.0) << step << " missing in: " << beside;
  }
}

TEST(StartupTrace, MemorySplitsWhatIsResidentIntoAnonymousAndFilePages) {
  const testing_support::ScratchFolder scratch("startup-memory");
  const auto result =
      run_korvalent({"--headless", "--console", "--save-dir", scratch.file("save").string()}, "memory\nquit\n");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::string line = line_starting(result.out, "memory:");
  const double resident = number_after(line, "resident");
  const double peak = number_after(line, "peak");
  const double anonymous = number_after(line, "anonymous");
  const double files = number_after(line, "files");
  const double heap = number_after(line, "heap in use");
  ASSERT_GT(resident, 0.0) << line;
  EXPECT_GE(peak, resident) << line;
  EXPECT_GT(anonymous, 0.0) << line;
  EXPECT_GT(files, 0.0) << line;
  EXPECT_GT(heap, 0.0) << line;
  // Resident is anonymous + file + shared memory pages, each rounded to 0.1 MiB.
  EXPECT_LE(anonymous + files, resident + 0.2) << line;
}

}  // namespace

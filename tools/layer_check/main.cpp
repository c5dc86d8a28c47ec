// layer_check ROOT: checks every source file under ROOT's src/, app/, tests/ and bench/ against
// the include rules and prints each break with the rule it breaks. Exit status 1 on any break.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "layer_check/include_rules.h"

namespace fs = std::filesystem;

namespace {

// The match is exact and case-sensitive, so a file ending in ".cc" or ".H" is skipped and its
// includes go unchecked.
bool is_source(const fs::path& path) {
  const std::string extension = path.extension().string();
  return extension == ".h" || extension == ".hpp" || extension == ".cpp" || extension == ".inl";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: layer_check REPOSITORY_ROOT\n";
    // Status 2 means the check could not run, which keeps it apart from 1, where rules were
    // broken.
    return 2;
  }
  const fs::path root = argv[1];
  if (!fs::is_directory(root / "src")) {
    std::cerr << "layer_check: " << root.string() << " has no src/ folder\n";
    return 2;
  }
  std::vector<std::string> files;
  for (const char* folder : {"src", "app", "tests", "bench"}) {
    // Only src/ is required; iterating a missing folder would throw.
    if (!fs::is_directory(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      if (entry.is_regular_file() && is_source(entry.path())) {
        // generic_string() gives '/' separators on Windows too, the form check_file's paths take.
        files.push_back(fs::relative(entry.path(), root).generic_string());
      }
    }
  }
  // Directory iteration order is unspecified, so sorting keeps the report's order stable between
  // runs.
  std::sort(files.begin(), files.end());

  const layer_check::FileExists exists = [&](const std::string& path) { return fs::is_regular_file(root / path); };
  int breaks = 0;
  for (const std::string& file : files) {
    std::ifstream in(root / file, std::ios::binary);
    if (!in) {
      std::cerr << "layer_check: cannot read " << file << "\n";
      return 2;
    }
    std::ostringstream text;
    // An empty file sets failbit on text, but text.str() still yields an empty string to check.
    text << in.rdbuf();
    for (const auto& violation : layer_check::check_file(file, text.str(), exists)) {
      std::cerr << layer_check::describe(violation) << "\n";
      ++breaks;
    }
  }
  // Breaks are counted across all files before failing, so one run reports them all.
  if (breaks > 0) {
    std::cerr << "layer_check: " << breaks << (breaks == 1 ? " include breaks" : " includes break")
              << " the layer rules; docs/layers.md says which layer may include what\n";
    return 1;
  }
  return 0;
}

#pragma once
// Helpers shared by the store tests: a temporary directory per test and whole-file byte access.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/log.h"

namespace eng::test {

// A fresh directory under the system temp folder, removed with everything in it at the end.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvalent-store-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A log with a capture sink attached, for checking what a store reported.
struct CapturedLog {
  CapturedLog() { log.add_sink(capture); }

  std::vector<std::string> errors() const {
    std::vector<std::string> texts;
    for (const auto& line : capture->lines()) {
      if (line.level == LogLevel::error) texts.push_back(line.text);
    }
    return texts;
  }

  Log log;
  std::shared_ptr<CaptureSink> capture = std::make_shared<CaptureSink>();
};

}  // namespace eng::test

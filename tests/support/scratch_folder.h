#pragma once
// A folder of one test's own under the system's temporary folder: a fresh, empty folder with a
// unique name (ctest runs the cases as parallel processes, and builds in other folders run the
// same tests at the same time), removed with everything in it when the object goes.
// Header-only, so the engine's tests can use it without the game.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace testing_support {

class ScratchFolder {
 public:
  // purpose goes into the name, so a folder left behind by a crash says whose it was.
  explicit ScratchFolder(std::string_view purpose = "test") {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("korvalent-" + std::string(purpose) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch folder " + pattern);
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path file(std::string_view name) const { return path_ / name; }

  // Writes bytes to a file of the folder (making the folders on its way); the file's path.
  std::filesystem::path write(std::string_view name, std::string_view bytes) const {
    const std::filesystem::path target = file(name);
    std::filesystem::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + target.string());
    return target;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support

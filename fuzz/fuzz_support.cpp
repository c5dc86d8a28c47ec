/*
 * Keeps a fuzz target's files in one folder per process, named by its pid under the system's
 * temporary folder. The first use empties that folder and registers its removal at exit; the
 * assets copy and the named folders are then made inside it.
 */
#include "fuzz_support.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

namespace fuzz {

namespace {

// Never destroyed, so the exit handler that removes the folder can still read its name.
const std::filesystem::path& process_folder() {
  static const auto* folder = [] {
    auto* path = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                           ("korvalent-fuzz-" + std::to_string(::getpid())));
    std::filesystem::remove_all(*path);
    std::filesystem::create_directories(*path);
    std::atexit([] {
      // Taking an error code keeps remove_all from throwing here: an exception leaving an exit
      // handler would end the process through std::terminate.
      std::error_code ec;
      std::filesystem::remove_all(process_folder(), ec);
    });
    return path;
  }();
  return *folder;
}

}  // namespace

const std::filesystem::path& scratch_assets() {
  static const std::filesystem::path assets = [] {
    const auto path = process_folder() / "assets";
    std::filesystem::copy(KORVALENT_SOURCE_ASSETS, path, std::filesystem::copy_options::recursive);
    return path;
  }();
  return assets;
}

std::filesystem::path fresh_scratch_folder(std::string_view name) {
  const auto path = process_folder() / name;
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
  std::filesystem::create_directories(path);
  return path;
}

void write_input(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
  // The stream is flushed and closed when this function returns, so a loader called next reads the
  // whole input.
  std::ofstream out(scratch_assets() / file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace fuzz

#pragma once
// A real small file system for tests of full disks and read-only folders: a tmpfs mounted on a
// folder, when this process may mount (root with the right capability); tests skip otherwise.

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace eng::test {

class SmallDisk {
 public:
  SmallDisk(const std::filesystem::path& where, std::size_t kib) : path_(where) {
    std::filesystem::create_directories(path_);
    const std::string size = "size=" + std::to_string(kib) + "k";
    mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, size.c_str()) == 0;
    if (!mounted_) problem_ = std::strerror(errno);
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& problem() const { return problem_; }
  const std::filesystem::path& path() const { return path_; }

  // Writes a filler file until no byte more fits.
  void fill() {
    std::ofstream out(path_ / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) out.flush();
    // A last partial block may still fit.
    out.clear();
    for (int i = 0; i < 4096 && out.put('f'); ++i) out.flush();
  }
  // Removes the filler file.
  void make_room() { std::filesystem::remove(path_ / "filler"); }
  // Makes the whole file system read-only; false when it could not be remounted.
  bool make_read_only() {
    return ::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
  }

 private:
  std::filesystem::path path_;
  bool mounted_ = false;
  std::string problem_;
};

}  // namespace eng::test

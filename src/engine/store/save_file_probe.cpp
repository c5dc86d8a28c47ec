#include "engine/store/save_file_probe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace eng {
namespace fs = std::filesystem;

namespace {

// The first bytes of every SQLite database and of every rollback journal that is still live.
constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};
constexpr std::array<unsigned char, 8> kJournalMagic = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
// A journal header holds, at this offset, the database's size in pages before the transaction.
constexpr std::size_t kJournalInitialPagesOffset = 16;

std::string errno_text(int error) { return std::strerror(error); }

// Reads up to count bytes from the start of a regular file; false when it cannot be read.
bool read_head(const fs::path& path, unsigned char* out, std::size_t count, std::size_t& got) {
  got = 0;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  while (got < count) {
    const ssize_t n = ::read(fd, out + got, count - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return true;
}

std::uint32_t big_endian_32(const unsigned char* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
         std::uint32_t{bytes[3]};
}

fs::path companion(const fs::path& path, std::string_view suffix) {
  fs::path result = path;
  result += std::string(suffix);
  return result;
}

// True when a live rollback journal says the database was empty before its transaction: the
// process died while creating the file, so rolling back would leave nothing.
bool journal_undoes_a_creation(const fs::path& path) {
  struct stat info {};
  const fs::path journal = companion(path, "-journal");
  if (::stat(journal.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  std::array<unsigned char, kJournalInitialPagesOffset + 4> head{};
  std::size_t got = 0;
  if (!read_head(journal, head.data(), head.size(), got) || got < head.size()) return false;
  if (!std::equal(kJournalMagic.begin(), kJournalMagic.end(), head.begin())) return false;
  return big_endian_32(head.data() + kJournalInitialPagesOffset) == 0;
}

bool has_content(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && info.st_size > 0;
}

}  // namespace

SaveFileProbe probe_save_file(const fs::path& path, bool read_contents) {
  struct stat info {};
  // stat, not lstat: a link to a regular file is a usable save.
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) {
      struct stat link {};
      if (::lstat(path.c_str(), &link) == 0) return {SaveFileKind::not_regular, "is a link to nothing"};
      return {SaveFileKind::absent, {}};
    }
    return {SaveFileKind::unreadable, "cannot be looked at (" + errno_text(errno) + ")"};
  }
  if (S_ISFIFO(info.st_mode)) return {SaveFileKind::not_regular, "is a FIFO, not a file"};
  if (S_ISDIR(info.st_mode)) return {SaveFileKind::not_regular, "is a folder, not a file"};
  if (!S_ISREG(info.st_mode)) return {SaveFileKind::not_regular, "is not a regular file"};
  if (!read_contents) return {SaveFileKind::sqlite, {}};

  // Our file is created in one transaction, in rollback-journal mode; a kill before it commits
  // leaves zero bytes or a journal that would undo the whole file.
  if (info.st_size == 0 && !has_content(companion(path, "-wal"))) return {SaveFileKind::empty, "is empty"};
  if (journal_undoes_a_creation(path)) return {SaveFileKind::empty, "holds only an interrupted creation"};

  std::array<unsigned char, kSqliteMagic.size()> head{};
  std::size_t got = 0;
  const int fd_error = read_head(path, head.data(), head.size(), got) ? 0 : errno;
  if (fd_error != 0) return {SaveFileKind::unreadable, "cannot be read (" + errno_text(fd_error) + ")"};
  if (got < head.size() || std::string_view(reinterpret_cast<const char*>(head.data()), got) != kSqliteMagic) {
    return {SaveFileKind::not_sqlite, "is not a database"};
  }
  return {SaveFileKind::sqlite, {}};
}

std::string storage_cause(const fs::path& folder, const fs::path& file, const std::string& fallback) {
  struct statvfs disk {};
  if (::statvfs(folder.c_str(), &disk) == 0) {
    if (disk.f_flag & ST_RDONLY) return "the save folder is on a read-only file system";
  }
  if (::access(folder.c_str(), W_OK) != 0 && errno == EACCES) return "the save folder is read-only";
  if (::access(file.c_str(), W_OK) != 0 && errno == EACCES) return "the save file is read-only";
  if (::statvfs(folder.c_str(), &disk) == 0 && disk.f_bavail == 0) return "the disk is full";
  return fallback;
}

}  // namespace eng

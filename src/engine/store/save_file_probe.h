#pragma once
// A look at the save file from outside, before SQLite opens it: what kind of file it is, and why
// a folder or file cannot be written. Reading a FIFO or a device would block or never end, and a
// file that holds nothing should simply be made anew, so these questions come first.

#include <cstdint>
#include <filesystem>
#include <string>

namespace eng {

enum class SaveFileKind {
  absent,
  not_regular,  // a FIFO, a folder, a device...: never opened
  empty,        // holds nothing: zero bytes, or only a creation that was interrupted
  not_sqlite,   // no SQLite header
  sqlite,       // a SQLite file; whose, SQLite itself has to say
  unreadable,   // could not be looked at (permissions, I/O)
};

struct SaveFileProbe {
  SaveFileKind kind = SaveFileKind::absent;
  std::string detail;  // what was found, for the log
};

// Looks at path and its "-journal" and "-wal" companions without changing anything. Without
// read_contents only the file type is checked: opening and closing a database file that another
// connection of this process has open would drop that connection's POSIX locks.
SaveFileProbe probe_save_file(const std::filesystem::path& path, bool read_contents = true);

// The player-readable cause of a failure to write in folder (or to file in it), when the file
// system shows one: a read-only file system or folder, a read-only file, a full disk. Otherwise
// fallback.
std::string storage_cause(const std::filesystem::path& folder, const std::filesystem::path& file,
                          const std::string& fallback);

}  // namespace eng

#pragma once
// Reads a whole file in one go: asset decoders want the bytes in memory, and reading them
// through a stream a character at a time made loading the game's models and pictures slow.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// The file's bytes; nothing when it is not a regular file or cannot be read to its end.
std::optional<std::vector<std::uint8_t>> read_file_bytes(const std::filesystem::path& file);
// The same as text.
std::optional<std::string> read_file_text(const std::filesystem::path& file);

}  // namespace eng

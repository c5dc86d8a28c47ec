#include "engine/assets/file_bytes.h"

#include <fstream>
#include <system_error>

namespace eng {

namespace {

template <class Buffer>
std::optional<Buffer> read_whole(const std::filesystem::path& file) {
  // A folder opens as a stream on Linux and reports a size it does not have.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  Buffer bytes(static_cast<std::size_t>(size), {});
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
  // A file that grew since its size was taken is read again from the stream's end.
  for (char c; in.get(c);) bytes.push_back(static_cast<typename Buffer::value_type>(c));
  return bytes;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> read_file_bytes(const std::filesystem::path& file) {
  return read_whole<std::vector<std::uint8_t>>(file);
}

std::optional<std::string> read_file_text(const std::filesystem::path& file) { return read_whole<std::string>(file); }

}  // namespace eng

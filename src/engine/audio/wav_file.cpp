/*
 * Reads just enough of a WAV file to tell its channels, sample rate and length, without loading
 * any samples. read_wav_info walks the chunk list from the front, passes the format chunk to
 * check_format, and takes from the data chunk only its declared size. Length is worked out after
 * both have been found, so they may come in either order. The first problem met ends the read with
 * a reason in words, which both backends' load_clip put in the log after the path.
 */
#include "engine/audio/wav_file.h"

#include <array>
#include <cstring>
#include <fstream>

namespace eng {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr std::uint32_t kMinFormatBytes = 16;
constexpr std::uint32_t kExtensibleFormatBytes = 40;

// Low byte first whatever the host's byte order: 0x44 0xAC reads as 0xAC44, 44100.
std::uint16_t read_u16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t read_u32(const unsigned char* p) {
  // Each byte is widened before its shift, since a top byte of 0x80 or more moved up 24 places
  // would not fit a signed int.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool has_id(const unsigned char* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

WavReadResult failure(std::string reason) { return WavReadResult{std::nullopt, std::move(reason)}; }

struct Format {
  std::uint16_t tag = 0;
  int channels = 0;
  int sample_rate = 0;
  int block_align = 0;
  int bits_per_sample = 0;
};

// Checks the format chunk body; returns an empty string when it describes 16-bit PCM we can play.
std::string check_format(const unsigned char* body, std::uint32_t size, Format& format) {
  // The caller must supply at least kMinFormatBytes here; the last field read below ends at byte
  // 16.
  format.tag = read_u16(body);
  format.channels = read_u16(body + 2);
  // Dropping the top bit keeps the cast from going negative; 0x80000000 becomes 0 and is refused
  // below.
  format.sample_rate = static_cast<int>(read_u32(body + 4) & 0x7FFFFFFF);
  format.block_align = read_u16(body + 12);
  format.bits_per_sample = read_u16(body + 14);
  if (format.tag == kFormatExtensible) {
    // The extensible header names the real sample format in the first two bytes of its subformat.
    if (size < kExtensibleFormatBytes) return "extensible format chunk is too short";
    if (read_u16(body + 24) != kFormatPcm) return "sample format is not PCM";
  } else if (format.tag != kFormatPcm) {
    return "sample format is not PCM (format tag " + std::to_string(format.tag) + ")";
  }
  if (format.channels != 1 && format.channels != 2)
    return "has " + std::to_string(format.channels) + " channels, only mono or stereo is supported";
  if (format.bits_per_sample != 16)
    return "has " + std::to_string(format.bits_per_sample) + "-bit samples, only 16-bit is read";
  if (format.sample_rate <= 0) return "has no sample rate";
  // Also guarantees a frame size of 2 or 4, so the division into frames in read_wav_info never
  // meets a zero.
  if (format.block_align != format.channels * 2) return "frame size does not match its channels";
  return {};
}

}  // namespace

WavReadResult read_wav_info(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return failure("cannot open the file");
  file.seekg(0, std::ios::end);
  const auto end = file.tellg();
  if (end < 0) return failure("cannot read the file");
  const auto file_size = static_cast<std::uint64_t>(end);
  file.seekg(0);

  std::array<unsigned char, 12> riff{};
  if (file_size < riff.size() || !file.read(reinterpret_cast<char*>(riff.data()), riff.size()))
    return failure("is too short to be a WAV file");
  if (!has_id(riff.data(), "RIFF") || !has_id(riff.data() + 8, "WAVE")) return failure("is not a RIFF/WAVE file");

  // The file is a list of chunks (four-byte id, 32-bit size, body padded to an even length);
  // only "fmt " and "data" matter here, anything else is skipped.
  std::optional<Format> format;
  std::optional<std::uint64_t> data_bytes;
  std::uint64_t offset = riff.size();
  // Fewer than 8 bytes left cannot hold a chunk header, so such a tail is ignored.
  while (offset + 8 <= file_size && !(format && data_bytes)) {
    std::array<unsigned char, 8> header{};
    file.seekg(static_cast<std::streamoff>(offset));
    if (!file.read(reinterpret_cast<char*>(header.data()), header.size())) return failure("cannot read the file");
    const std::uint32_t size = read_u32(header.data() + 4);
    const std::uint64_t body = offset + header.size();
    // The sum is 64-bit, so even the largest 32-bit size cannot wrap round and pass as complete.
    const bool complete = body + size <= file_size;

    if (has_id(header.data(), "fmt ") && !format) {
      if (size < kMinFormatBytes) return failure("format chunk is too short");
      if (!complete) return failure("is truncated inside its format chunk");
      std::array<unsigned char, kExtensibleFormatBytes> bytes{};
      // Longer format chunks are cut to the buffer, but check_format still gets the declared size.
      const auto wanted = static_cast<std::streamsize>(size < bytes.size() ? size : bytes.size());
      if (!file.read(reinterpret_cast<char*>(bytes.data()), wanted)) return failure("cannot read the file");
      Format parsed;
      if (std::string problem = check_format(bytes.data(), size, parsed); !problem.empty()) return failure(problem);
      format = parsed;
    } else if (has_id(header.data(), "data") && !data_bytes) {
      if (!complete)
        return failure("is truncated: its sample data holds " + std::to_string(size) + " bytes but only " +
                       std::to_string(file_size - body) + " are present");
      data_bytes = size;
    }
    // A chunk at 12 with size 5 has its body at 20 and the next header at 26. A skipped chunk that
    // overruns the file simply ends the loop.
    offset = body + size + (size & 1u);
  }

  if (!format) return failure("has no format chunk");
  if (!data_bytes) return failure("has no sample data");

  WavInfo info;
  info.sample_rate = format->sample_rate;
  info.channels = format->channels;
  // Whole frames only: 10 bytes of stereo give 2 frames.
  info.frame_count = *data_bytes / static_cast<std::uint64_t>(format->block_align);
  info.length_seconds = static_cast<double>(info.frame_count) / info.sample_rate;
  return WavReadResult{info, {}};
}

}  // namespace eng

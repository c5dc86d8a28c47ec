#pragma once
// WAV files built byte by byte for the audio tests, and a scratch folder to write them into.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/scratch_folder.h"

namespace eng::audio_test {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// What goes into a test WAV file; the defaults make a valid mono 16-bit file.
struct WavParts {
  std::uint16_t format_tag = 1;
  std::uint16_t channels = 1;
  std::uint32_t sample_rate = 22050;
  std::uint16_t bits = 16;
  std::uint16_t block_align = 0;  // 0: derived from channels and bits
  std::uint32_t frames = 2205;
  bool extensible = false;  // 40-byte format chunk naming PCM as its subformat
  bool odd_chunk_before_data = false;
  bool with_data = true;
};

inline void put_u16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<unsigned char>(v & 0xFF));
  out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
inline void put_u32(Bytes& out, std::uint32_t v) {
  put_u16(out, v & 0xFFFF);
  put_u16(out, v >> 16);
}
inline void put_id(Bytes& out, const char* id) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(id[i]));
}

inline Bytes build_wav(const WavParts& p) {
  const std::uint32_t align = p.block_align ? p.block_align : p.channels * p.bits / 8;
  const std::uint32_t data_bytes = p.frames * align;
  Bytes body;
  put_id(body, "WAVE");
  put_id(body, "fmt ");
  put_u32(body, p.extensible ? 40 : 16);
  put_u16(body, p.extensible ? 0xFFFE : p.format_tag);
  put_u16(body, p.channels);
  put_u32(body, p.sample_rate);
  put_u32(body, p.sample_rate * align);
  put_u16(body, align);
  put_u16(body, p.bits);
  if (p.extensible) {
    put_u16(body, 22);  // extension size
    put_u16(body, p.bits);
    put_u32(body, p.channels == 1 ? 0x4 : 0x3);
    put_u16(body, p.format_tag);  // first two bytes of the subformat GUID
    for (int i = 0; i < 14; ++i) body.push_back(0);
  }
  if (p.odd_chunk_before_data) {
    put_id(body, "LIST");
    put_u32(body, 3);
    put_id(body, "abc");  // three bytes and the pad byte (the string's terminator)
  }
  if (p.with_data) {
    put_id(body, "data");
    put_u32(body, data_bytes);
    for (std::uint32_t i = 0; i < data_bytes / 2; ++i) put_u16(body, (i * 97) & 0xFFFF);
  }
  Bytes file;
  put_id(file, "RIFF");
  put_u32(file, static_cast<std::uint32_t>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

// A scratch folder that takes WAV bytes.
class TempDir : public testing_support::ScratchFolder {
 public:
  TempDir() : ScratchFolder("audio") {}
  std::string write(const std::string& name, const Bytes& bytes) const {
    return ScratchFolder::write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))
        .string();
  }
  std::string path_of(const std::string& name) const { return file(name).string(); }
};

}  // namespace eng::audio_test

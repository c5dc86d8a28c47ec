#pragma once
// Reads the facts the audio backends need from a 16-bit PCM WAV file (mono or stereo) without
// decoding its samples: sample rate, channel count, frame count and playing length.

#include <cstdint>
#include <optional>
#include <string>

namespace eng {

struct WavInfo {
  int sample_rate = 0;
  int channels = 0;               // 1 or 2
  std::uint64_t frame_count = 0;  // one frame holds one sample per channel
  double length_seconds = 0.0;
};

// Either the file's facts or, when it could not be read, why not.
struct WavReadResult {
  std::optional<WavInfo> info;
  std::string error;  // the reason, without the path; empty exactly when info is set

  explicit operator bool() const { return info.has_value(); }
};

// Reads the header of a RIFF/WAVE file and checks that its 16-bit PCM sample data is complete.
WavReadResult read_wav_info(const std::string& path);

}  // namespace eng

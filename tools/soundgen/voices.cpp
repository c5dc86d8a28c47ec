// Turns the speech inputs in tools/soundgen/voices/ into the enemies' radio barks and the
// hostage's cry. The inputs are spoken once by scripts/voice_barks.sh and committed, so the
// generator's output does not depend on the speech synthesiser installed where it runs.

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "clips.h"

namespace soundgen {

namespace {

std::uint32_t read_le(const std::string& bytes, std::size_t at, int count) {
  std::uint32_t v = 0;
  for (int i = count - 1; i >= 0; --i)
    v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return v;
}

// The samples of a 16-bit PCM mono WAV file at the generator's rate.
Samples read_speech(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  const auto fail = [&](const std::string& why) { throw std::runtime_error(path.string() + ": " + why); };
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) fail("not a WAV file");
  std::size_t at = 12;
  bool format_ok = false;
  while (at + 8 <= bytes.size()) {
    const std::string id = bytes.substr(at, 4);
    std::size_t size = read_le(bytes, at + 4, 4);
    at += 8;
    // A writer that streamed the file may leave the data size unset; the data then runs to the end.
    if (size > bytes.size() - at) size = bytes.size() - at;
    if (id == "fmt ") {
      if (size < 16) fail("short format chunk");
      format_ok = read_le(bytes, at, 2) == 1 && read_le(bytes, at + 2, 2) == 1 &&
                  read_le(bytes, at + 4, 4) == kSampleRate && read_le(bytes, at + 14, 2) == 16;
    } else if (id == "data") {
      if (!format_ok) fail("expected 16-bit PCM mono at " + std::to_string(kSampleRate) + " Hz");
      Samples s(size / 2);
      for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = static_cast<std::int16_t>(read_le(bytes, at + 2 * i, 2)) / 32768.0;
      }
      return s;
    }
    at += size + (size & 1);
  }
  fail("no sample data");
  return {};
}

// Cuts the quiet before the first word and after the last, keeping a short margin.
void trim_silence(Samples& s, double threshold) {
  std::size_t first = 0, last = s.size();
  while (first < s.size() && std::abs(s[first]) < threshold) ++first;
  while (last > first && std::abs(s[last - 1]) < threshold) --last;
  const auto margin = static_cast<std::size_t>(0.02 * kSampleRate);
  first = first > margin ? first - margin : 0;
  last = std::min(s.size(), last + margin);
  s = Samples(s.begin() + static_cast<long>(first), s.begin() + static_cast<long>(last));
}

}  // namespace

Samples enemy_bark(const std::filesystem::path& input) {
  Samples voice = read_speech(input);
  trim_silence(voice, 0.02);
  // A hand radio: a narrow band, driven a little into distortion, with its squelch on each end.
  filter(voice, Biquad::high_pass(450));
  filter(voice, Biquad::low_pass(3000));
  normalise(voice, 1.0);
  saturate(voice, 2.5);
  Samples s = silence(0.05);
  mix_at(s, voice, 0.05);
  const double end = seconds_at(s.size());
  mix_at(s, noise_burst(0.05, 1101, 0.01, Biquad::band_pass(2500, 1.0)), 0.0, 0.35);
  mix_at(s, noise_burst(0.06, 1102, 0.015, Biquad::band_pass(2500, 1.0)), end, 0.35);
  fade_edges(s, 0.002, 0.02);
  normalise(s, 0.75);
  return s;
}

Samples hostage_cry(const std::filesystem::path& input) {
  Samples voice = read_speech(input);
  trim_silence(voice, 0.02);
  filter(voice, Biquad::high_pass(160));
  normalise(voice, 1.0);
  saturate(voice, 1.5);
  fade_edges(voice, 0.005, 0.05);
  normalise(voice, 0.75);
  return voice;
}

}  // namespace soundgen

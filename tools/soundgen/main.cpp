// Synthesises the game's sound clips and writes them as 16-bit mono 22050 Hz WAV files.
// Usage: soundgen [output-dir]   (default: assets/sounds)
// The output is the same bytes on every run: no clock, no unseeded randomness.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kSampleRate = 22050;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Samples = std::vector<double>;

Samples silence(double seconds) { return Samples(static_cast<std::size_t>(std::lround(seconds * kSampleRate)), 0.0); }

double seconds_at(std::size_t index) { return static_cast<double>(index) / kSampleRate; }

// Equal-tempered pitch of a MIDI note number (69 is A4, 440 Hz).
double note_hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A small fixed-seed noise source (xorshift32), giving values in [-1, 1].
class Noise {
 public:
  double next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483647.5 - 1.0;
  }

 private:
  std::uint32_t state_ = 0x2545F491u;
};

// Linear ramps from and to silence so a clip neither starts nor ends with a step.
void fade_edges(Samples& samples, double in_seconds, double out_seconds) {
  const auto n = samples.size();
  const auto in = std::min(n, static_cast<std::size_t>(in_seconds * kSampleRate));
  const auto out = std::min(n, static_cast<std::size_t>(out_seconds * kSampleRate));
  for (std::size_t i = 0; i < in; ++i) samples[i] *= static_cast<double>(i) / in;
  for (std::size_t i = 0; i < out; ++i) samples[n - 1 - i] *= static_cast<double>(i) / out;
}

// Scales the clip so its loudest sample reaches `peak` (of full scale).
void normalise(Samples& samples, double peak) {
  double loudest = 0.0;
  for (double s : samples) loudest = std::max(loudest, std::abs(s));
  if (loudest == 0.0) return;
  for (double& s : samples) s *= peak / loudest;
}

// Rise over `attack` seconds, then an exponential decay with time constant `decay`.
double pluck_envelope(double t, double attack, double decay) {
  if (t < 0.0) return 0.0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// A clip of `seconds` whose sample i is fn(t) at t = i / rate.
Samples render(double seconds, const std::function<double(double)>& fn) {
  Samples samples = silence(seconds);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = fn(seconds_at(i));
  return samples;
}

Samples button_click() {
  Noise noise;
  double phase = 0.0;
  Samples samples = silence(0.060);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double t = seconds_at(i);
    // A bright tone that drops slightly in pitch, with a tick of noise on top of its start.
    const double hz = 2000.0 + 700.0 * std::exp(-t / 0.010);
    phase += kTwoPi * hz / kSampleRate;
    const double tone = std::sin(phase) * std::exp(-t / 0.012) + 0.35 * std::sin(1.5 * phase) * std::exp(-t / 0.007);
    const double tick = 0.5 * noise.next() * std::exp(-t / 0.0015);
    samples[i] = tone + tick;
  }
  fade_edges(samples, 0.0005, 0.015);
  normalise(samples, 0.7);
  return samples;
}

Samples back_blip() {
  // Two soft square-ish tones stepping down: the reverse of a confirm.
  constexpr double kHalf = 0.060;
  Samples samples = render(2 * kHalf, [](double t) {
    const bool second = t >= kHalf;
    const double local = second ? t - kHalf : t;
    const double hz = second ? note_hz(67) : note_hz(74);  // D5 then G4
    const double x = kTwoPi * hz * local;
    const double wave = std::sin(x) + 0.25 * std::sin(3 * x) + 0.08 * std::sin(5 * x);
    // Each tone starts from and returns to silence within its half.
    const double release = std::clamp((kHalf - local) / 0.008, 0.0, 1.0);
    return wave * pluck_envelope(local, 0.003, 0.040) * release * (second ? 0.85 : 1.0);
  });
  fade_edges(samples, 0.0, 0.004);
  normalise(samples, 0.6);
  return samples;
}

Samples health_up() {
  // A bell arpeggio up a major chord; each bell has a slightly inharmonic upper partial.
  constexpr std::array<int, 4> kNotes = {84, 88, 91, 96};  // C6 E6 G6 C7
  constexpr double kSpacing = 0.075;
  Samples samples = render(0.600, [&](double t) {
    double sum = 0.0;
    for (std::size_t n = 0; n < kNotes.size(); ++n) {
      const double local = t - kSpacing * static_cast<double>(n);
      if (local < 0.0) continue;
      const double hz = note_hz(kNotes[n]);
      const double bell = std::sin(kTwoPi * hz * local) +
                          0.30 * std::sin(kTwoPi * 2.0 * hz * local) * std::exp(-local / 0.08) +
                          0.15 * std::sin(kTwoPi * 2.76 * hz * local) * std::exp(-local / 0.05);
      sum += bell * pluck_envelope(local, 0.002, 0.16 + 0.03 * static_cast<double>(n));
    }
    return sum;
  });
  fade_edges(samples, 0.0, 0.080);
  normalise(samples, 0.7);
  return samples;
}

// Adds a note into a looping buffer: whatever rings past the end wraps round to the start.
void add_wrapped(Samples& loop, double start_seconds, double length_seconds,
                 const std::function<double(double)>& voice) {
  const auto n = static_cast<long>(loop.size());
  const long first = std::lround(start_seconds * kSampleRate);
  const long count = std::lround(length_seconds * kSampleRate);
  for (long i = 0; i < count; ++i) {
    const long index = ((first + i) % n + n) % n;
    loop[static_cast<std::size_t>(index)] += voice(static_cast<double>(i) / kSampleRate);
  }
}

Samples main_menu_loop() {
  // Am - F - C - G at 120 beats a minute, four beats a chord: eight seconds exactly.
  // Every note is added into the buffer modulo its length, so the file is one period of a
  // periodic signal and the loop seam is as smooth as any other instant; notes also start
  // and end at silence, so nothing inside the loop clicks either.
  constexpr double kBeat = 0.5;
  constexpr double kChordSeconds = 4 * kBeat;
  struct Chord {
    int bass;
    std::array<int, 3> triad;
  };
  constexpr std::array<Chord, 4> kChords = {{
      {45, {57, 60, 64}},  // A minor
      {41, {57, 60, 65}},  // F major (first inversion, keeps the pad close)
      {48, {55, 60, 64}},  // C major (second inversion)
      {43, {55, 59, 62}},  // G major
  }};
  Samples loop = silence(kChordSeconds * kChords.size());

  for (std::size_t c = 0; c < kChords.size(); ++c) {
    const Chord& chord = kChords[c];
    const double chord_start = kChordSeconds * static_cast<double>(c);

    // Bass: the root on beats one and three, round and soft.
    for (int beat : {0, 2}) {
      const double hz = note_hz(chord.bass);
      const double gain = beat == 0 ? 0.55 : 0.40;
      add_wrapped(loop, chord_start + beat * kBeat, 2 * kBeat, [=](double t) {
        const double release = std::clamp((2 * kBeat - t) / 0.05, 0.0, 1.0);
        const double x = kTwoPi * hz * t;
        return gain * (std::sin(x) + 0.2 * std::sin(2 * x)) * pluck_envelope(t, 0.015, 0.45) * release;
      });
    }

    // Pad: the triad swelling in and out, overlapping the next chord by a little.
    constexpr double kPadOverlap = 0.25;
    const double pad_length = kChordSeconds + kPadOverlap;
    for (int note : chord.triad) {
      const double hz = note_hz(note);
      add_wrapped(loop, chord_start, pad_length, [=](double t) {
        const double swell = std::sin(std::numbers::pi * t / pad_length);  // 0 at both ends
        const double x = kTwoPi * hz * t;
        // Two slightly detuned sines give the pad a slow shimmer.
        return 0.09 * swell * swell * (std::sin(x) + std::sin(x * 1.003));
      });
    }

    // Arpeggio: eighth notes up and down the chord, an octave above the pad.
    constexpr std::array<int, 8> kPattern = {0, 1, 2, 3, 2, 1, 2, 1};
    for (std::size_t step = 0; step < kPattern.size(); ++step) {
      const int degree = kPattern[step];
      const int note = degree == 3 ? chord.triad[0] + 24 : chord.triad[degree] + 12;
      const double hz = note_hz(note);
      const double gain = step % 2 == 0 ? 0.22 : 0.16;
      constexpr double kRing = 0.6;
      add_wrapped(loop, chord_start + static_cast<double>(step) * kBeat / 2, kRing, [=](double t) {
        const double release = std::clamp((kRing - t) / 0.05, 0.0, 1.0);
        const double x = kTwoPi * hz * t;
        return gain * (std::sin(x) + 0.12 * std::sin(3 * x)) * pluck_envelope(t, 0.006, 0.18) * release;
      });
    }
  }
  normalise(loop, 0.5);
  return loop;
}

void put_u16(std::vector<char>& out, std::uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void put_u32(std::vector<char>& out, std::uint32_t v) {
  put_u16(out, v & 0xFFFF);
  put_u16(out, v >> 16);
}

void put_id(std::vector<char>& out, const char (&id)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(id[i]);
}

// Writes 16-bit mono PCM in a canonical 44-byte-header WAV file; returns false on I/O failure.
bool write_wav(const std::filesystem::path& path, const Samples& samples) {
  const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<char> bytes;
  bytes.reserve(44 + data_bytes);
  put_id(bytes, "RIFF");
  put_u32(bytes, 36 + data_bytes);
  put_id(bytes, "WAVE");
  put_id(bytes, "fmt ");
  put_u32(bytes, 16);
  put_u16(bytes, 1);  // PCM
  put_u16(bytes, 1);  // mono
  put_u32(bytes, kSampleRate);
  put_u32(bytes, kSampleRate * 2);  // bytes per second
  put_u16(bytes, 2);                // bytes per frame
  put_u16(bytes, 16);               // bits per sample
  put_id(bytes, "data");
  put_u32(bytes, data_bytes);
  for (double s : samples) {
    const long value = std::clamp(std::lround(s * 32767.0), -32768L, 32767L);
    put_u16(bytes, static_cast<std::uint32_t>(value) & 0xFFFF);
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::cerr << "usage: soundgen [output-dir]\n";
    return 2;
  }
  const std::filesystem::path dir = argc == 2 ? argv[1] : "assets/sounds";
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) {
    std::cerr << "soundgen: cannot create " << dir.string() << ": " << error.message() << '\n';
    return 1;
  }

  struct Clip {
    const char* file;
    Samples (*make)();
  };
  const std::array<Clip, 4> clips = {{
      {"buttonclick.wav", button_click},
      {"back.wav", back_blip},
      {"healthup.wav", health_up},
      {"mainmenu.wav", main_menu_loop},
  }};
  for (const Clip& clip : clips) {
    const Samples samples = clip.make();
    const std::filesystem::path path = dir / clip.file;
    if (!write_wav(path, samples)) {
      std::cerr << "soundgen: cannot write " << path.string() << '\n';
      return 1;
    }
    std::cout << path.string() << ": " << samples.size() << " samples, " << seconds_at(samples.size()) << " s\n";
  }
  return 0;
}

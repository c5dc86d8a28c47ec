#pragma once
// The synthesiser's building blocks: clips of samples at one fixed rate, a fixed-seed noise
// source, envelopes, filters and the loudness helpers every clip ends with. Nothing here reads a
// clock or unseeded randomness, so every clip is the same bytes on every run.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

namespace soundgen {

inline constexpr int kSampleRate = 22050;
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Samples = std::vector<double>;

inline Samples silence(double seconds) {
  return Samples(static_cast<std::size_t>(std::lround(seconds * kSampleRate)), 0.0);
}

inline double seconds_at(std::size_t index) { return static_cast<double>(index) / kSampleRate; }

// Equal-tempered pitch of a MIDI note number (69 is A4, 440 Hz).
inline double note_hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A small fixed-seed noise source (xorshift32), giving values in [-1, 1].
class Noise {
 public:
  Noise() = default;
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x2545F491u) {}
  double next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483647.5 - 1.0;
  }
  // A value in [0, 1).
  double unit() { return (next() + 1.0) * 0.5 * 0.999999; }

 private:
  std::uint32_t state_ = 0x2545F491u;
};

// Linear ramps from and to silence so a clip neither starts nor ends with a step.
inline void fade_edges(Samples& samples, double in_seconds, double out_seconds) {
  const auto n = samples.size();
  const auto in = std::min(n, static_cast<std::size_t>(in_seconds * kSampleRate));
  const auto out = std::min(n, static_cast<std::size_t>(out_seconds * kSampleRate));
  for (std::size_t i = 0; i < in; ++i) samples[i] *= static_cast<double>(i) / in;
  for (std::size_t i = 0; i < out; ++i) samples[n - 1 - i] *= static_cast<double>(i) / out;
}

// Scales the clip so its loudest sample reaches `peak` (of full scale).
inline void normalise(Samples& samples, double peak) {
  double loudest = 0.0;
  for (double s : samples) loudest = std::max(loudest, std::abs(s));
  if (loudest == 0.0) return;
  for (double& s : samples) s *= peak / loudest;
}

// The last steps of most clips: cut to exactly `seconds` (mixing may have run past the end), fade
// the edges and bring the loudest sample to `peak`.
inline void finish(Samples& samples, double seconds, double fade_in, double fade_out, double peak) {
  samples.resize(silence(seconds).size());
  fade_edges(samples, fade_in, fade_out);
  normalise(samples, peak);
}

// Rise over `attack` seconds, then an exponential decay with time constant `decay`.
inline double pluck_envelope(double t, double attack, double decay) {
  if (t < 0.0) return 0.0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// A clip of `seconds` whose sample i is fn(t) at t = i / rate.
inline Samples render(double seconds, const std::function<double(double)>& fn) {
  Samples samples = silence(seconds);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = fn(seconds_at(i));
  return samples;
}

// Mixes `part` into `into` starting `at` seconds in, scaled by gain; `into` grows when needed.
// The part's last 3 ms fade out, so a part cut off while it still rings does not click.
inline void mix_at(Samples& into, const Samples& part, double at, double gain = 1.0) {
  const auto first = static_cast<std::size_t>(std::lround(at * kSampleRate));
  if (into.size() < first + part.size()) into.resize(first + part.size(), 0.0);
  const std::size_t fade = std::min<std::size_t>(part.size(), static_cast<std::size_t>(0.003 * kSampleRate));
  for (std::size_t i = 0; i < part.size(); ++i) {
    const std::size_t left = part.size() - i;
    const double tail = left < fade ? static_cast<double>(left) / static_cast<double>(fade) : 1.0;
    into[first + i] += gain * part[i] * tail;
  }
}

// Adds a note into a looping buffer: whatever rings past the end wraps round to the start.
inline void add_wrapped(Samples& loop, double start_seconds, double length_seconds,
                        const std::function<double(double)>& voice) {
  const auto n = static_cast<long>(loop.size());
  const long first = std::lround(start_seconds * kSampleRate);
  const long count = std::lround(length_seconds * kSampleRate);
  for (long i = 0; i < count; ++i) {
    const long index = ((first + i) % n + n) % n;
    loop[static_cast<std::size_t>(index)] += voice(static_cast<double>(i) / kSampleRate);
  }
}

// A second-order filter (the usual cookbook biquads), run sample by sample.
class Biquad {
 public:
  static Biquad low_pass(double hz, double q = 0.7071) { return make(hz, q, Shape::low); }
  static Biquad high_pass(double hz, double q = 0.7071) { return make(hz, q, Shape::high); }
  // Unity gain at the centre.
  static Biquad band_pass(double hz, double q) { return make(hz, q, Shape::band); }

  double operator()(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  enum class Shape { low, high, band };
  static Biquad make(double hz, double q, Shape shape) {
    const double w = kTwoPi * std::clamp(hz, 10.0, 0.45 * kSampleRate) / kSampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    Biquad f;
    double b0 = 0, b1 = 0, b2 = 0;
    switch (shape) {
      case Shape::low: b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2; break;
      case Shape::high: b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2; break;
      case Shape::band: b0 = alpha, b1 = 0, b2 = -alpha; break;
    }
    const double a0 = 1 + alpha;
    f.b0_ = b0 / a0, f.b1_ = b1 / a0, f.b2_ = b2 / a0;
    f.a1_ = -2 * c / a0, f.a2_ = (1 - alpha) / a0;
    return f;
  }
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Runs the whole clip through a filter, in place.
inline void filter(Samples& samples, Biquad f) {
  for (double& s : samples) s = f(s);
}

// Rounds off peaks smoothly instead of clipping them: the loud start of a shot or blast keeps its
// punch without the hard edges of a clipped wave.
inline void saturate(Samples& samples, double drive) {
  const double norm = std::tanh(drive);
  for (double& s : samples) s = std::tanh(drive * s) / norm;
}

// A few feedback delays of a small hard room, mixed under the dry sound: gives shots and blasts
// their short echo.
inline void add_room(Samples& samples, double wet, double tail_seconds) {
  constexpr double kDelays[] = {0.0297, 0.0371, 0.0411, 0.0437};
  Samples out = samples;
  out.resize(samples.size() + static_cast<std::size_t>(tail_seconds * kSampleRate), 0.0);
  Samples dry = out;
  for (double delay : kDelays) {
    const auto d = static_cast<std::size_t>(delay * kSampleRate);
    // A feedback giving the tail its length: the echo falls 60 dB over tail_seconds.
    const double feedback = std::pow(10.0, -3.0 * delay / tail_seconds);
    Samples line(out.size(), 0.0);
    Biquad damp = Biquad::low_pass(3500.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double back = i >= d ? line[i - d] : 0.0;
      line[i] = dry[i] + feedback * damp(back);
      out[i] += wet * 0.25 * (line[i] - dry[i]);
    }
  }
  samples = std::move(out);
}

// Layers that many clips are built from.

// Noise shaped by an exponential decay and a filter.
inline Samples noise_burst(double seconds, std::uint32_t seed, double decay, Biquad shape, double attack = 0.0005) {
  Noise noise(seed);
  Samples s = render(seconds, [&](double t) { return noise.next() * pluck_envelope(t, attack, decay); });
  filter(s, shape);
  return s;
}

// A sine whose pitch falls exponentially from `from_hz` towards `to_hz`.
inline Samples falling_thump(double seconds, double from_hz, double to_hz, double sweep, double decay) {
  double phase = 0.0;
  return render(seconds, [&](double t) {
    phase += kTwoPi * (to_hz + (from_hz - to_hz) * std::exp(-t / sweep)) / kSampleRate;
    return std::sin(phase) * pluck_envelope(t, 0.001, decay);
  });
}

struct Partial {
  double hz;
  double gain;
  double decay;
};

// A struck piece of metal: inharmonic partials, each dying at its own rate.
template <std::size_t N>
Samples metal_ring(double seconds, const std::array<Partial, N>& partials) {
  return render(seconds, [&](double t) {
    double sum = 0.0;
    for (const Partial& p : partials) sum += p.gain * std::sin(kTwoPi * p.hz * t) * pluck_envelope(t, 0.0005, p.decay);
    return sum;
  });
}

// A small mechanical click: a tick of bright noise and a ringing of the part that moved.
inline Samples click(std::uint32_t seed, double hz, double gain = 1.0) {
  Samples s = noise_burst(0.04, seed, 0.0015, Biquad::band_pass(hz, 1.2));
  const Samples tone =
      render(0.04, [&](double t) { return 0.4 * std::sin(kTwoPi * hz * 0.71 * t) * std::exp(-t / 0.004); });
  mix_at(s, tone, 0.0);
  for (double& v : s) v *= gain;
  return s;
}

}  // namespace soundgen

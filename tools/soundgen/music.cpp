// The fight's music loops and the short stings over them. Each loop is one period of a periodic
// signal (every note is added modulo the loop's length, as in the menu music), so the seam is as
// smooth as any other instant.

#include <array>

#include "clips.h"

namespace soundgen {

namespace {

// A brass-like tone at a running phase (radians of the fundamental): harmonics falling off as
// 1/n, brighter while the note is loud.
double brass(double phase, double brightness) {
  double sum = 0.0;
  for (int n = 1; n <= 8; ++n) sum += std::pow(brightness, n - 1) / n * std::sin(n * phase);
  return sum;
}

// A bass note with a soft attack and a release to silence at `length`.
double bass_note(double hz, double t, double length, double decay) {
  const double release = std::clamp((length - t) / 0.02, 0.0, 1.0);
  const double x = kTwoPi * hz * t;
  return (std::sin(x) + 0.35 * std::sin(2 * x) + 0.12 * std::sin(3 * x)) * pluck_envelope(t, 0.005, decay) * release;
}

double kick(double t) {
  // A sine falling from 135 Hz to 45 Hz; its phase integrated in closed form.
  const double phase = kTwoPi * (45.0 * t + 90.0 * 0.025 * (1.0 - std::exp(-t / 0.025)));
  return std::sin(phase) * pluck_envelope(t, 0.001, 0.09);
}

struct DrumNoise {
  Noise noise;
  Biquad shape;
  double decay;
  double operator()(double t) { return shape(noise.next()) * pluck_envelope(t, 0.0005, decay); }
};

struct LoopPlan {
  double beat;               // seconds
  std::array<int, 4> roots;  // bass roots, one chord per four beats
  std::array<std::array<int, 3>, 4> pads;
  int bass_steps_per_beat;    // 2 eighths, 4 sixteenths
  std::array<bool, 4> kicks;  // per eighth of a two-beat bar
  std::array<bool, 4> snares;
  double pad_gain;
  std::uint32_t seed;
};

Samples fight_loop(const LoopPlan& plan) {
  constexpr int kBeats = 16;
  Samples loop = silence(plan.beat * kBeats);
  const double eighth = plan.beat / 2;
  for (int chord = 0; chord < 4; ++chord) {
    const double chord_start = chord * 4 * plan.beat;
    // Bass: a steady pulse on the root, octave jumps on the off-beats.
    const int steps = 4 * plan.bass_steps_per_beat;
    const double step = plan.beat / plan.bass_steps_per_beat;
    for (int k = 0; k < steps; ++k) {
      const int note = plan.roots[chord] + (k % 4 == 3 ? 12 : 0);
      const double hz = note_hz(note);
      const double gain = k % plan.bass_steps_per_beat == 0 ? 0.45 : 0.3;
      const double length = step * 0.9;
      add_wrapped(loop, chord_start + k * step, length,
                  [=](double t) { return gain * bass_note(hz, t, length, 0.12); });
    }
    // Pad: the chord swelling in and out, low and quiet under the pulse.
    const double pad_length = 4 * plan.beat + 0.2;
    for (int note : plan.pads[chord]) {
      const double hz = note_hz(note);
      add_wrapped(loop, chord_start, pad_length, [=](double t) {
        const double swell = std::sin(std::numbers::pi * t / pad_length);
        return plan.pad_gain * swell * swell * (std::sin(kTwoPi * hz * t) + 0.6 * std::sin(kTwoPi * hz * 1.004 * t));
      });
    }
  }
  // Drums: the two-beat bar repeated over the whole loop.
  for (int bar = 0; bar < kBeats / 2; ++bar) {
    for (int e = 0; e < 4; ++e) {
      const double at = bar * 2 * plan.beat + e * eighth;
      if (plan.kicks[static_cast<std::size_t>(e)]) add_wrapped(loop, at, 0.3, [](double t) { return 0.8 * kick(t); });
      if (plan.snares[static_cast<std::size_t>(e)]) {
        DrumNoise snare{Noise(plan.seed + bar * 8 + e), Biquad::band_pass(1800, 0.7), 0.05};
        add_wrapped(loop, at, 0.2, [snare](double t) mutable {
          return 0.5 * snare(t) + 0.3 * std::sin(kTwoPi * 190 * t) * pluck_envelope(t, 0.001, 0.03);
        });
      }
      // Closed hat on every eighth, the off-beats a little louder.
      DrumNoise hat{Noise(plan.seed + 1000 + bar * 8 + e), Biquad::high_pass(7000), 0.012};
      const double hat_gain = e % 2 == 1 ? 0.22 : 0.14;
      add_wrapped(loop, at, 0.06, [hat, hat_gain](double t) mutable { return hat_gain * hat(t); });
    }
  }
  normalise(loop, 0.55);
  return loop;
}

// Notes of a sting: pitch, start and length in seconds, gain.
struct StingNote {
  int midi;
  double at;
  double length;
  double gain;
};

template <std::size_t N>
Samples brass_sting(double seconds, const std::array<StingNote, N>& notes, double brightness) {
  Samples s = silence(seconds);
  for (const StingNote& n : notes) {
    const double hz = note_hz(n.midi);
    double phase = 0.0;
    const Samples note = render(n.length, [&](double t) {
      const double release = std::clamp((n.length - t) / 0.12, 0.0, 1.0);
      const double env = std::min(1.0, t / 0.03) * release * (0.75 + 0.25 * std::exp(-t / 0.15));
      // A slow vibrato once the note has settled, on the frequency (so the phase is its sum).
      const double wobble = 1.0 + 0.004 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t / 0.3);
      phase += kTwoPi * hz * wobble / kSampleRate;
      return env * brass(phase, brightness * (0.7 + 0.3 * env));
    });
    mix_at(s, note, n.at, n.gain);
  }
  s.resize(silence(seconds).size());
  return s;
}

}  // namespace

Samples story_music_loop() {
  // D minor, 120 beats a minute: Dm - Bb - Gm - A, an eighth-note pulse with a sparse beat.
  return fight_loop({.beat = 0.5,
                     .roots = {38, 34, 31, 33},
                     .pads = {{{62, 65, 69}, {62, 65, 70}, {62, 67, 70}, {61, 64, 69}}},
                     .bass_steps_per_beat = 2,
                     .kicks = {true, false, false, true},
                     .snares = {false, false, true, false},
                     .pad_gain = 0.05,
                     .seed = 2001});
}

Samples survival_music_loop() {
  // E minor, about 133 beats a minute: Em - C - D - B, sixteenths in the bass, a driving beat.
  return fight_loop({.beat = 0.45,
                     .roots = {40, 36, 38, 35},
                     .pads = {{{64, 67, 71}, {64, 67, 72}, {62, 66, 69}, {63, 66, 71}}},
                     .bass_steps_per_beat = 4,
                     .kicks = {true, false, true, false},
                     .snares = {false, true, false, true},
                     .pad_gain = 0.04,
                     .seed = 3001});
}

Samples wave_start_sting() {
  // A drum hit and two rising horn calls: the next wave is coming.
  Samples s = brass_sting<3>(1.5, {{{57, 0.0, 0.35, 0.5}, {64, 0.30, 1.1, 0.6}, {45, 0.30, 1.1, 0.4}}}, 0.6);
  mix_at(s, render(0.5, [](double t) { return kick(t); }), 0.0, 0.9);
  mix_at(s, render(0.5, [](double t) { return kick(t); }), 0.30, 0.9);
  finish(s, 1.5, 0.001, 0.2, 0.8);
  return s;
}

Samples level_win_sting() {
  // A bright fanfare up the C major chord, ending on a held chord.
  Samples s = brass_sting<7>(2.4,
                             {{{67, 0.0, 0.16, 0.5},
                               {72, 0.15, 0.16, 0.5},
                               {76, 0.30, 0.16, 0.5},
                               {79, 0.45, 1.9, 0.6},
                               {72, 0.45, 1.9, 0.45},
                               {64, 0.45, 1.9, 0.4},
                               {48, 0.45, 1.9, 0.4}}},
                             0.65);
  mix_at(s, render(0.5, [](double t) { return kick(t); }), 0.45, 0.8);
  finish(s, 2.4, 0.001, 0.3, 0.8);
  return s;
}

Samples level_fail_sting() {
  // Falling minor steps over a low drone, dark and slow.
  Samples s = brass_sting<5>(
      2.6,
      {{{64, 0.0, 0.6, 0.5}, {60, 0.5, 0.6, 0.5}, {57, 1.0, 1.5, 0.55}, {45, 0.0, 2.5, 0.35}, {52, 1.0, 1.5, 0.3}}},
      0.4);
  filter(s, Biquad::low_pass(2200));
  mix_at(s, render(0.6, [](double t) { return kick(t); }), 1.0, 0.7);
  finish(s, 2.6, 0.001, 0.4, 0.75);
  return s;
}

}  // namespace soundgen

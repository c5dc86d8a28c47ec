// The front end's sounds: the button click, the back blip, the healing bells and the menu music.

#include <array>

#include "clips.h"

namespace soundgen {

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

}  // namespace soundgen

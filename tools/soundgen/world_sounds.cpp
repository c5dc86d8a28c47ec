// What bullets and feet sound like on each surface, a body falling, the HUD's hit tick and the
// low-health heartbeat. A surface is a filter colour and a resonance: stone cracks bright and dry,
// metal rings, wood knocks hollow, dirt and flesh thud dark.

#include "clips.h"

namespace soundgen {

namespace {

struct SurfaceColour {
  double crack_hz;    // centre of the bright tick of the first contact
  double body_hz;     // low pass of the body of the noise
  double body_decay;  // how long the body rings
  double knock_hz;    // pitch of the knock (0 for none)
  double knock_decay;
  double ring;  // gain of a metal ring (0 for none)
  double grit;  // gain of fine debris after the hit
  std::uint32_t seed;
};

SurfaceColour colour_of(Surface surface) {
  switch (surface) {
    case Surface::concrete: return {3200, 2400, 0.020, 0, 0, 0.0, 0.45, 11};
    case Surface::metal: return {4200, 5000, 0.010, 0, 0, 1.0, 0.0, 12};
    case Surface::wood: return {1800, 1500, 0.025, 420, 0.030, 0.0, 0.15, 13};
    case Surface::dirt: return {900, 700, 0.035, 0, 0, 0.0, 0.35, 14};
    case Surface::flesh: return {700, 600, 0.030, 140, 0.030, 0.0, 0.0, 15};
  }
  return {};
}

Samples metal_ping(double seconds, double base_hz) {
  return render(seconds, [&](double t) {
    const double partials[3][3] = {{1.0, 0.6, 0.12}, {1.58, 0.35, 0.07}, {2.43, 0.2, 0.04}};
    double sum = 0.0;
    for (const auto& p : partials)
      sum += p[1] * std::sin(kTwoPi * base_hz * p[0] * t) * pluck_envelope(t, 0.0005, p[2]);
    return sum;
  });
}

}  // namespace

Samples bullet_impact(Surface surface) {
  const SurfaceColour c = colour_of(surface);
  const double length = surface == Surface::metal ? 0.35 : 0.18;
  Samples s = silence(length);
  mix_at(s, noise_burst(length, c.seed, 0.003, Biquad::band_pass(c.crack_hz, 1.0)), 0.0, 1.0);
  mix_at(s, noise_burst(length, c.seed + 100, c.body_decay, Biquad::low_pass(c.body_hz), 0.001), 0.0, 0.9);
  if (c.knock_hz > 0) mix_at(s, falling_thump(length, c.knock_hz * 1.5, c.knock_hz, 0.008, c.knock_decay), 0.0, 0.8);
  if (c.ring > 0) mix_at(s, metal_ping(length, 1830), 0.0, c.ring);
  if (c.grit > 0) {
    // Chips and grains landing just after the hit.
    Noise scatter(c.seed + 200);
    for (int k = 0; k < 8; ++k) {
      mix_at(s, click(c.seed + 300 + static_cast<std::uint32_t>(k), c.crack_hz * (0.6 + 0.8 * scatter.unit())),
             0.015 + 0.09 * scatter.unit(), c.grit * 0.4);
    }
  }
  finish(s, length, 0.0005, length * 0.35, 0.8);
  return s;
}

Samples footstep(Surface surface) {
  // Heel then toe, 45 ms apart, each a soft thud in the surface's colour.
  const SurfaceColour c = colour_of(surface);
  constexpr double kLength = 0.22;
  Samples s = silence(kLength);
  for (int part = 0; part < 2; ++part) {
    const double at = part * 0.045;
    const double gain = part == 0 ? 1.0 : 0.6;
    mix_at(s, noise_burst(0.15, c.seed + 400 + part, 0.018, Biquad::low_pass(c.body_hz * 0.6), 0.002), at, gain);
    mix_at(s, noise_burst(0.15, c.seed + 410 + part, 0.004, Biquad::band_pass(c.crack_hz * 0.7, 1.5)), at, 0.35 * gain);
    mix_at(s, falling_thump(0.12, 160, 90, 0.01, 0.02), at, 0.5 * gain);
    if (c.ring > 0) mix_at(s, metal_ping(0.15, 620 + 90 * part), at, 0.25 * gain);
    if (c.knock_hz > 0) mix_at(s, falling_thump(0.12, c.knock_hz * 0.8, c.knock_hz * 0.6, 0.01, 0.02), at, 0.4 * gain);
  }
  if (surface == Surface::dirt) {
    // Gravel shifting under the sole.
    mix_at(s, noise_burst(0.15, c.seed + 420, 0.04, Biquad::band_pass(2500, 0.8), 0.01), 0.02, 0.25);
  }
  finish(s, kLength, 0.001, 0.06, 0.6);
  return s;
}

Samples body_fall() {
  // The body's weight landing, then an arm and the gear a moment later, with cloth.
  constexpr double kLength = 0.8;
  Samples s = silence(kLength);
  mix_at(s, falling_thump(0.4, 120, 55, 0.02, 0.08), 0.0, 1.0);
  mix_at(s, noise_burst(0.4, 901, 0.06, Biquad::low_pass(500), 0.003), 0.0, 0.9);
  mix_at(s, falling_thump(0.3, 150, 80, 0.02, 0.05), 0.22, 0.5);
  mix_at(s, noise_burst(0.3, 902, 0.04, Biquad::low_pass(700), 0.003), 0.22, 0.5);
  mix_at(s, noise_burst(0.4, 903, 0.09, Biquad::band_pass(1400, 0.7), 0.03), 0.05, 0.25);
  finish(s, kLength, 0.001, 0.2, 0.8);
  return s;
}

Samples hit_tick() {
  // Short and high, so it cuts through gunfire without being mistaken for one.
  Samples s = render(0.06, [](double t) {
    return (std::sin(kTwoPi * 3300 * t) + 0.4 * std::sin(kTwoPi * 5100 * t)) * pluck_envelope(t, 0.0005, 0.008);
  });
  mix_at(s, click(1001, 6000, 0.4), 0.0);
  finish(s, 0.06, 0.0, 0.01, 0.55);
  return s;
}

Samples heartbeat() {
  // Lub-dub: two low thumps, the second softer, then rest until the next beat.
  constexpr double kLength = 0.75;
  Samples s = silence(kLength);
  mix_at(s, falling_thump(0.25, 75, 45, 0.03, 0.055), 0.0, 1.0);
  mix_at(s, falling_thump(0.25, 70, 42, 0.03, 0.045), 0.17, 0.7);
  filter(s, Biquad::low_pass(250));
  finish(s, kLength, 0.002, 0.2, 0.8);
  return s;
}

}  // namespace soundgen

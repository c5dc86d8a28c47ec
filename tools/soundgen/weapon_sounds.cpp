// Guns, the knife, the handling noises and the grenade. A shot is four layers: a sharp crack of
// bright noise, a body of darker noise, a low thump whose pitch falls, and a room echo; each gun
// kind sets their balance and length.

#include <array>

#include "clips.h"

namespace soundgen {

namespace {

struct ShotRecipe {
  double length;
  double crack_decay, crack_high_pass, crack_gain;
  double body_decay, body_low_pass, body_gain;
  double thump_hz, thump_decay, thump_gain;
  double room_wet, room_tail;
  double drive;
  std::uint32_t seed;
};

ShotRecipe recipe(GunKind kind) {
  switch (kind) {
    case GunKind::pistol: return {0.35, 0.004, 1800, 0.9, 0.035, 3000, 0.8, 140, 0.030, 0.7, 0.35, 0.25, 2.0, 101};
    case GunKind::smg: return {0.25, 0.003, 2500, 1.0, 0.025, 4000, 0.6, 170, 0.020, 0.45, 0.25, 0.18, 2.0, 102};
    case GunKind::shotgun: return {0.70, 0.006, 1200, 0.8, 0.080, 1800, 1.0, 90, 0.070, 1.0, 0.45, 0.45, 3.0, 103};
    case GunKind::rifle: return {0.45, 0.003, 2200, 1.0, 0.045, 2600, 0.8, 110, 0.040, 0.8, 0.40, 0.32, 2.5, 104};
    case GunKind::revolver: return {0.55, 0.005, 1500, 0.9, 0.060, 2200, 0.9, 100, 0.055, 0.9, 0.40, 0.38, 2.5, 105};
    case GunKind::sniper: return {0.95, 0.002, 3000, 1.1, 0.070, 2400, 0.8, 80, 0.080, 1.0, 0.55, 0.70, 3.0, 106};
    case GunKind::lmg: return {0.35, 0.003, 2000, 0.9, 0.040, 2200, 0.9, 100, 0.035, 0.9, 0.35, 0.25, 2.5, 107};
    case GunKind::enemy_rifle: return {0.45, 0.003, 1600, 0.8, 0.045, 2000, 0.9, 100, 0.040, 0.8, 0.40, 0.32, 2.5, 108};
  }
  return {};
}

}  // namespace

Samples gun_shot(GunKind kind) {
  const ShotRecipe r = recipe(kind);
  Samples shot = silence(r.length);
  mix_at(shot, noise_burst(r.length, r.seed, r.crack_decay, Biquad::high_pass(r.crack_high_pass)), 0.0, r.crack_gain);
  mix_at(shot, noise_burst(r.length, r.seed * 7 + 1, r.body_decay, Biquad::low_pass(r.body_low_pass), 0.001), 0.0,
         r.body_gain);
  mix_at(shot, falling_thump(r.length, r.thump_hz * 2.0, r.thump_hz * 0.5, 0.015, r.thump_decay), 0.0, r.thump_gain);
  normalise(shot, 1.0);
  saturate(shot, r.drive);
  add_room(shot, r.room_wet, r.room_tail);
  shot.resize(silence(r.length).size());
  fade_edges(shot, 0.0, r.length * 0.3);
  normalise(shot, 0.9);
  return shot;
}

Samples knife_swing() {
  // Air torn by a blade: noise through a narrow filter whose centre sweeps up and back down.
  Noise noise(201);
  constexpr double kLength = 0.30;
  Samples s = silence(kLength);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = seconds_at(i);
    const double hump = std::sin(std::numbers::pi * std::min(t / 0.22, 1.0));
    s[i] = noise.next() * hump * hump;
  }
  // A state-variable filter, whose centre can move from sample to sample without a click.
  Samples out(s.size(), 0.0);
  double low = 0.0, band = 0.0;
  constexpr double kDamping = 0.35;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = seconds_at(i);
    const double centre = 700.0 + 2600.0 * std::sin(std::numbers::pi * std::min(t / 0.22, 1.0));
    const double f = 2.0 * std::sin(std::numbers::pi * centre / kSampleRate);
    low += f * band;
    const double high = s[i] - low - kDamping * band;
    band += f * high;
    out[i] = band;
  }
  fade_edges(out, 0.005, 0.05);
  normalise(out, 0.6);
  return out;
}

Samples reload() {
  // Magazine out (a click and a slide), a pause, magazine in (a thunk and a click), the bolt.
  Samples s = silence(1.1);
  mix_at(s, click(301, 2600), 0.02);
  mix_at(s, noise_burst(0.12, 302, 0.04, Biquad::band_pass(1800, 1.5), 0.01), 0.05, 0.5);
  mix_at(s, falling_thump(0.08, 500, 250, 0.01, 0.015), 0.48, 0.6);
  mix_at(s, click(303, 3000), 0.50);
  mix_at(s, click(304, 2200), 0.82, 0.9);
  mix_at(s, noise_burst(0.08, 305, 0.02, Biquad::band_pass(2400, 2.0), 0.005), 0.85, 0.5);
  mix_at(s, click(306, 3400), 0.95);
  finish(s, 1.1, 0.002, 0.05, 0.6);
  return s;
}

Samples dry_fire() {
  Samples s = click(401, 2800);
  mix_at(s, click(402, 4200, 0.5), 0.006);
  finish(s, 0.08, 0.0005, 0.02, 0.6);
  return s;
}

Samples weapon_switch() {
  // Cloth and hands: a soft rustle, then the new gun's grip meeting the palm and a latch.
  Samples s = silence(0.40);
  mix_at(s, noise_burst(0.25, 501, 0.06, Biquad::band_pass(1200, 0.8), 0.03), 0.0, 0.4);
  mix_at(s, falling_thump(0.08, 350, 200, 0.01, 0.02), 0.20, 0.5);
  mix_at(s, click(502, 2400), 0.24);
  finish(s, 0.40, 0.002, 0.05, 0.55);
  return s;
}

Samples grenade_pin() {
  // The pin pulled (a scrape and a click) and the spoon springing off with a bright ring.
  Samples s = silence(0.55);
  mix_at(s, noise_burst(0.08, 601, 0.02, Biquad::band_pass(3500, 2.0), 0.004), 0.0, 0.4);
  mix_at(s, click(602, 3200), 0.06);
  mix_at(s, metal_ring<3>(0.45, {{{3120, 0.5, 0.12}, {5410, 0.3, 0.06}, {7300, 0.15, 0.03}}}), 0.10, 0.6);
  finish(s, 0.55, 0.001, 0.08, 0.55);
  return s;
}

Samples grenade_bounce() {
  // A heavy body hitting the floor: a hollow knock with a little rattle.
  Samples s = falling_thump(0.25, 420, 260, 0.01, 0.035);
  mix_at(s, metal_ring<2>(0.25, {{{910, 0.3, 0.04}, {1630, 0.2, 0.025}}}), 0.0);
  mix_at(s, noise_burst(0.1, 701, 0.008, Biquad::band_pass(2000, 1.0)), 0.0, 0.4);
  finish(s, 0.25, 0.0005, 0.05, 0.6);
  return s;
}

Samples explosion() {
  // A deep boom with a falling pitch, a roar of dark noise that dies slowly, and debris crackle.
  constexpr double kLength = 2.0;
  Samples s = silence(kLength);
  mix_at(s, falling_thump(kLength, 110, 28, 0.08, 0.35), 0.0, 1.0);
  mix_at(s, noise_burst(kLength, 801, 0.30, Biquad::low_pass(900), 0.004), 0.0, 1.6);
  mix_at(s, noise_burst(0.2, 802, 0.01, Biquad::high_pass(1500)), 0.0, 0.7);
  Noise debris(803);
  for (int k = 0; k < 40; ++k) {
    const double at = 0.08 + 1.2 * debris.unit() * debris.unit();
    const double gain = 0.25 * (1.0 - at / 1.4);
    mix_at(s, click(804 + static_cast<std::uint32_t>(k), 1500 + 3000 * debris.unit()), at, gain);
  }
  s.resize(silence(kLength).size());
  normalise(s, 1.0);
  saturate(s, 2.5);
  add_room(s, 0.5, 0.6);
  finish(s, kLength, 0.0, 0.6, 0.95);
  return s;
}

}  // namespace soundgen

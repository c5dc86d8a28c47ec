// Synthesises the game's sound clips and writes them as 16-bit mono 22050 Hz WAV files.
// Usage: soundgen [output-dir]   (default: assets/sounds)
// The output is the same bytes on every run: no clock, no unseeded randomness. The enemies'
// barks and the hostage's cry start from speech inputs committed in tools/soundgen/voices/.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "clips.h"

namespace {

using soundgen::kSampleRate;
using soundgen::Samples;

// Appends the low 16 bits of v, low byte first, by shifting, so the file is little-endian as WAV
// requires whatever the host's byte order. For example 22050 is 0x5622 and goes out as 0x22, 0x56.
void put_u16(std::vector<char>& out, std::uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

// The low half goes first, which keeps all four bytes in little-endian order.
void put_u32(std::vector<char>& out, std::uint32_t v) {
  put_u16(out, v & 0xFFFF);
  put_u16(out, v >> 16);
}

// The array type admits only a four-character literal plus its terminator. The loop stops at four
// so the terminator stays out of the file.
void put_id(std::vector<char>& out, const char (&id)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(id[i]);
}

// Writes 16-bit mono PCM in a canonical 44-byte-header WAV file; returns false on I/O failure.
bool write_wav(const std::filesystem::path& path, const Samples& samples) {
  const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<char> bytes;
  bytes.reserve(44 + data_bytes);
  put_id(bytes, "RIFF");
  // The RIFF size counts what follows this field: 4 bytes for "WAVE", 24 for the fmt chunk, 8 for
  // the data chunk's header, then the samples. With 1323 samples that is 36 + 2646 = 2682.
  put_u32(bytes, 36 + data_bytes);
  put_id(bytes, "WAVE");
  put_id(bytes, "fmt ");
  // Length of the fmt fields that follow, up to the "data" id: 2 + 2 + 4 + 4 + 2 + 2. Adding a
  // field means changing this, the 36 above and the 44 reserved.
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
    // Full scale is 1.0, giving 32767. A louder sample is held at the limit: 1.5 rounds to 49151,
    // which without the clamp would be stored as -16385, a loud click.
    const long value = std::clamp(std::lround(s * 32767.0), -32768L, 32767L);
    // The conversion to unsigned wraps modulo 2^32, so the low 16 bits are the two's complement
    // form: -1 becomes 0xFFFF.
    put_u16(bytes, static_cast<std::uint32_t>(value) & 0xFFFF);
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushing before the test brings out errors in bytes still buffered. A failed open also ends up
  // here, since the stream is already in a failed state.
  return static_cast<bool>(out.flush());
}

// Pairs an output file name with a deferred call, so building the table synthesises nothing.
struct Clip {
  const char* file;
  std::function<Samples()> make;
};

// The lambdas copy the voices path because they outlive this call, and the caller's path may be a
// temporary that is gone before they run.
std::vector<Clip> clips(const std::filesystem::path& voices) {
  using namespace soundgen;
  return {
      {"buttonclick.wav", button_click},
      {"back.wav", back_blip},
      {"healthup.wav", health_up},
      {"mainmenu.wav", main_menu_loop},
      {"shot_pistol.wav", [] { return gun_shot(GunKind::pistol); }},
      {"shot_smg.wav", [] { return gun_shot(GunKind::smg); }},
      {"shot_shotgun.wav", [] { return gun_shot(GunKind::shotgun); }},
      {"shot_rifle.wav", [] { return gun_shot(GunKind::rifle); }},
      {"shot_revolver.wav", [] { return gun_shot(GunKind::revolver); }},
      {"shot_sniper.wav", [] { return gun_shot(GunKind::sniper); }},
      {"shot_lmg.wav", [] { return gun_shot(GunKind::lmg); }},
      {"shot_enemy.wav", [] { return gun_shot(GunKind::enemy_rifle); }},
      {"knife.wav", knife_swing},
      {"reload.wav", reload},
      {"dry_fire.wav", dry_fire},
      {"weapon_switch.wav", weapon_switch},
      {"grenade_pin.wav", grenade_pin},
      {"grenade_bounce.wav", grenade_bounce},
      {"explosion.wav", explosion},
      {"impact_concrete.wav", [] { return bullet_impact(Surface::concrete); }},
      {"impact_metal.wav", [] { return bullet_impact(Surface::metal); }},
      {"impact_wood.wav", [] { return bullet_impact(Surface::wood); }},
      {"impact_dirt.wav", [] { return bullet_impact(Surface::dirt); }},
      {"impact_flesh.wav", [] { return bullet_impact(Surface::flesh); }},
      {"step_concrete.wav", [] { return footstep(Surface::concrete); }},
      {"step_metal.wav", [] { return footstep(Surface::metal); }},
      {"step_wood.wav", [] { return footstep(Surface::wood); }},
      {"step_dirt.wav", [] { return footstep(Surface::dirt); }},
      {"body_fall.wav", body_fall},
      {"hit_tick.wav", hit_tick},
      {"heartbeat.wav", heartbeat},
      {"bark_spotted.wav", [voices] { return enemy_bark(voices / "spotted.wav"); }},
      {"bark_reloading.wav", [voices] { return enemy_bark(voices / "reloading.wav"); }},
      {"bark_grenade.wav", [voices] { return enemy_bark(voices / "grenade.wav"); }},
      {"bark_hit.wav", [voices] { return enemy_bark(voices / "hit.wav"); }},
      {"hostage_cry.wav", [voices] { return hostage_cry(voices / "hostage.wav"); }},
      {"music_story.wav", story_music_loop},
      {"music_survival.wav", survival_music_loop},
      {"wave_start.wav", wave_start_sting},
      {"level_win.wav", level_win_sting},
      {"level_fail.wav", level_fail_sting},
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::cerr << "usage: soundgen [output-dir]\n";
    return 2;
  }
  const std::filesystem::path dir = argc == 2 ? argv[1] : "assets/sounds";
  std::error_code error;
  // The error_code overload reports failure without throwing, as this is outside the try block. A
  // directory that already exists is not an error.
  std::filesystem::create_directories(dir, error);
  if (error) {
    std::cerr << "soundgen: cannot create " << dir.string() << ": " << error.message() << '\n';
    return 1;
  }
  try {
    for (const Clip& clip : clips(SOUNDGEN_VOICES_DIR)) {
      // Each clip is made and written before the next, so a failure leaves the earlier files on
      // disk.
      const Samples samples = clip.make();
      const std::filesystem::path path = dir / clip.file;
      if (!write_wav(path, samples)) {
        std::cerr << "soundgen: cannot write " << path.string() << '\n';
        return 1;
      }
      std::cout << path.string() << ": " << samples.size() << " samples, " << soundgen::seconds_at(samples.size())
                << " s\n";
    }
  } catch (const std::exception& e) {
    std::cerr << "soundgen: " << e.what() << '\n';
    return 1;
  }
  return 0;
}

#pragma once
// What the fight asks to be heard. The kit names a cue ("shot_rifle", "step_metal", "bark_hit")
// and, for a sound in the world, where it happens; what a cue sounds like, how loud it is and
// which voice it takes is the game's business. One sink hears the cues; with none the kit is silent.

#include <cstdint>
#include <functional>
#include <string_view>

#include <glm/vec3.hpp>

namespace eng {
class World;
}

namespace kit {

// The cue names the kit plays besides each gun's own shot ("shot_" cues named in the gun table).
namespace cue {
inline constexpr std::string_view kEnemyShot = "shot_enemy";
inline constexpr std::string_view kKnife = "knife";
inline constexpr std::string_view kReload = "reload";
inline constexpr std::string_view kDryFire = "dry_fire";
inline constexpr std::string_view kWeaponSwitch = "weapon_switch";
inline constexpr std::string_view kGrenadePin = "grenade_pin";
inline constexpr std::string_view kGrenadeBounce = "grenade_bounce";
inline constexpr std::string_view kExplosion = "explosion";
inline constexpr std::string_view kImpactPrefix = "impact_";  // + surface_sound_name
inline constexpr std::string_view kStepPrefix = "step_";      // + surface_sound_name
inline constexpr std::string_view kBodyFall = "body_fall";
inline constexpr std::string_view kBarkSpotted = "bark_spotted";
inline constexpr std::string_view kBarkReloading = "bark_reloading";
inline constexpr std::string_view kBarkGrenade = "bark_grenade";
inline constexpr std::string_view kBarkHit = "bark_hit";
inline constexpr std::string_view kHostageCry = "hostage_cry";
inline constexpr std::string_view kHitTick = "hit_tick";
inline constexpr std::string_view kHeartbeat = "heartbeat";
}  // namespace cue

class SoundCues {
 public:
  // Hears a cue; `at` is null for a sound at the player's own ears.
  using Sink = std::function<void(std::string_view cue, const glm::vec3* at)>;

  // Makes sink the one that hears the cues; the returned id takes it away again.
  int set_sink(Sink sink);
  // Removes the sink if id still names it (a later sink stays).
  void clear_sink(int id);

  // A sound at a place in the world.
  void play(std::string_view cue, glm::vec3 at) const;
  // A sound at the player's own ears: the HUD's ticks, the heartbeat.
  void play_at_ears(std::string_view cue) const;

  // Counts every cue asked for, heard or not.
  std::uint64_t count() const { return count_; }

  // The world's cues, kept in the kit's services.
  static SoundCues& of(eng::World& world);

 private:
  Sink sink_;
  int sink_id_ = 0;
  int next_id_ = 1;
  mutable std::uint64_t count_ = 0;
};

}  // namespace kit

#pragma once
// Every clip the generator writes, one function each, grouped by where the game plays them.

#include <filesystem>

#include "synth.h"

namespace soundgen {

// Front end (menu_sounds.cpp).
Samples button_click();
Samples back_blip();
Samples health_up();
Samples main_menu_loop();

// Weapons (weapon_sounds.cpp).
enum class GunKind { pistol, smg, shotgun, rifle, revolver, sniper, lmg, enemy_rifle };
Samples gun_shot(GunKind kind);
Samples knife_swing();
Samples reload();
Samples dry_fire();
Samples weapon_switch();
Samples grenade_pin();
Samples grenade_bounce();
Samples explosion();

// The world (world_sounds.cpp): bullets meeting surfaces, feet, falling bodies, the HUD's ticks.
enum class Surface { concrete, metal, wood, dirt, flesh };
Samples bullet_impact(Surface surface);
Samples footstep(Surface surface);
Samples body_fall();
Samples hit_tick();
Samples heartbeat();

// Music and stings (music.cpp).
Samples story_music_loop();
Samples survival_music_loop();
Samples wave_start_sting();
Samples level_win_sting();
Samples level_fail_sting();

// Voices (voices.cpp): a recorded speech input, made once by scripts/voice_barks.sh, turned into a
// radio-like bark (or, for the hostage, a dry frightened cry). Throws when the input is missing.
Samples enemy_bark(const std::filesystem::path& input);
Samples hostage_cry(const std::filesystem::path& input);

}  // namespace soundgen

/*
 * Adds "stats", which gathers figures from the process, the world, the physics, the wave manager
 * and the frame timing into one line, and "refill", which fills the owned guns. Physics and the
 * wave manager may be absent and then count as 0, so the line keeps the same fields in the same
 * order. The world and the frame timing are held by reference and must outlive the console.
 */
#include "console/survival_commands.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "console/console.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "frame_timing.h"
#include "game/survival/my_wave_manager.h"
#include "kit/kit.h"

namespace app {

namespace {

using Args = std::vector<std::string>;

// Resident memory of this process in mebibytes, from /proc (0 where there is none).
double resident_mib() {
  std::ifstream statm("/proc/self/statm");
  long pages_total = 0;
  long pages_resident = 0;
  // The first two fields are total and resident size in pages; the first is read only to reach the
  // second.
  if (!(statm >> pages_total >> pages_resident)) return 0.0;
  // With 4096-byte pages, 25,600 resident pages are 104,857,600 bytes, or 100 MiB.
  return static_cast<double>(pages_resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct Characters {
  int alive = 0;
  int dead = 0;  // bodies still lying in the world
};

Characters count_characters(const eng::World& world) {
  Characters c;
  // Each NpcDamage component found adds to exactly one of the two counts, so their sum is the
  // number of such components.
  for (kit::NpcDamage* npc : world.find_components<kit::NpcDamage>()) (npc->dead() ? c.dead : c.alive) += 1;
  return c;
}

std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

void add_survival_commands(Console& console, FrameTiming& timing) {
  eng::World& world = console.world();

  console.add("stats",
              "stats: game time, memory, objects, physics bodies, wave, living and dead characters, logic time per "
              "frame (mean and longest since the last stats, and of the latest half second), main thread CPU a frame",
              [&world, &timing](const Args& args) {
                if (!args.empty()) return Reply::error("usage: stats");
                // take() resets the frame count, mean and maximum, so each "stats" covers the
                // frames since the one before. The argument check comes first, so a mistyped
                // command does not discard an interval.
                const FrameTiming::Summary frames = timing.take();
                const kit::PhysicsWorld* physics = kit::PhysicsWorld::find(world);
                const game::MyWaveManager* spawner = game::MyWaveManager::Instance.get();
                std::string line = "stats time=" + fixed(world.time().level_time, 1);
                line += " rss_mb=" + fixed(resident_mib(), 1);
                line += " objects=" + std::to_string(world.object_count());
                line += " bodies=" + std::to_string(physics ? physics->body_count() : 0);
                line += " wave=" + std::to_string(spawner ? spawner->waveNumber : 0);
                const Characters characters = count_characters(world);
                line += " alive=" + std::to_string(characters.alive);
                line += " dead=" + std::to_string(characters.dead);
                // The wave manager's own enemy count, shown beside the bodies counted in the
                // world; it reads 0 unless a wave is running.
                line += " counted=" + std::to_string(spawner && spawner->wave_running() ? spawner->enemies : 0);
                line += " frames=" + std::to_string(frames.frames);
                line += " logic_ms=" + fixed(frames.mean_ms, 3);
                line += " logic_max_ms=" + fixed(frames.max_ms, 3);
                line += " logic_recent_ms=" + fixed(frames.recent_ms, 3);
                line += " cpu_recent_ms=" + fixed(frames.recent_cpu_ms, 3);
                return Reply::line(line);
              });

  console.add("refill", "refill: every gun the player owns gets a full magazine and reserve, as at the start of a run",
              [&world](const Args& args) {
                if (!args.empty()) return Reply::error("usage: refill");
                eng::Object* holder = world.find("FPS Weapons");
                auto* list = holder ? holder->get_component<kit::WeaponList>() : nullptr;
                if (!list) return Reply::error("no weapons");
                int guns = 0;
                // Covers kGunCount slots from kFirstGun on, so weapon slots outside that range
                // keep their ammunition.
                for (int i = kit::WeaponList::kFirstGun; i < kit::WeaponList::kFirstGun + kit::WeaponList::kGunCount;
                     ++i) {
                  kit::Weapon* gun = list->weapon(i);
                  // Empty slots and guns the player does not own are skipped and left out of the
                  // reply's count.
                  if (!gun || !gun->owned) continue;
                  // The amounts come from each gun's own stats and replace what it held, so
                  // refilling twice adds nothing more.
                  gun->ammo = gun->stats.magazine;
                  gun->reserve = gun->stats.reserve;
                  ++guns;
                }
                return Reply::line("refilled " + std::to_string(guns) + " gun" + (guns == 1 ? "" : "s"));
              });
}

}  // namespace app

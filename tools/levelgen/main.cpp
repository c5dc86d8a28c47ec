// Writes the twenty story level files, assets/levels/level01.json to level20.json.
// Usage: levelgen [output-dir]   (default: assets/levels)
// The output is the same bytes on every run: each level draws from its own fixed-seed generator.
// The file format is described in src/content/levels/level_data.h and docs/levels.md.
//
// Every level is a walled rectangle with the player's spawn in a clear strip along the south
// wall, facing north (+z, a facing of 180: characters look along -z at facing 0), and the fight to the north of it:
// free-standing wall segments, cover boxes and raised platforms reached by ramps. Structures keep a gap of kGap metres
// to each other and to the outer walls, so the ground is one connected space and no spawn is ever sealed in.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kLevelCount = 20;
constexpr double kWallHeight = 4.0;
constexpr double kWallThickness = 1.0;
constexpr double kGap = 2.5;                 // free space kept around every structure
constexpr double kPlayerStrip = 12.0;        // depth of the clear strip along the south wall
constexpr double kMinPlayerDistance = 12.0;  // from the player's spawn to any enemy
constexpr double kSpawnClearance = 1.4;      // from a ground spawn to any box's footprint
constexpr double kRampDegrees = 24.0;
constexpr double kRampWidth = 2.6;
constexpr double kAreaHeight = 12.0;

struct Vec3 {
  double x = 0.0, y = 0.0, z = 0.0;
};

struct Piece {
  std::string kind;
  std::string name;
  Vec3 position;
  Vec3 rotation;
  Vec3 size;
  std::string material;
  bool enabled = true;
  std::string prop = {};  // a cover box's look: the prop model it is drawn as
};

struct Light {
  Vec3 position;
  Vec3 colour;
  double intensity = 1.0;
};

struct Spawn {
  std::string tag;
  Vec3 position;
  double facing = 0.0;
  std::string weapon;
  double skill = 0.5;
};

struct Hostage {
  Vec3 position;
  double facing = 0.0;
};

struct Trigger {
  Vec3 position;
  Vec3 size;
  std::string target;
};

struct Level {
  int number = 0;
  std::string theme;
  double width = 0.0, depth = 0.0;
  std::vector<Piece> geometry;
  std::vector<Light> lights;
  std::vector<Spawn> spawns;
  std::vector<Hostage> hostages;
  std::vector<Trigger> triggers;
};

// A footprint on the ground, x0 <= x1 and z0 <= z1.
struct Rect {
  double x0, z0, x1, z1;
  bool overlaps(const Rect& o, double gap) const {
    return x0 < o.x1 + gap && o.x0 < x1 + gap && z0 < o.z1 + gap && o.z0 < z1 + gap;
  }
  double distance_to(double x, double z) const {
    const double dx = std::max({x0 - x, 0.0, x - x1});
    const double dz = std::max({z0 - z, 0.0, z - z1});
    return std::hypot(dx, dz);
  }
};

// splitmix64: small, fast and the same everywhere.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double uniform(double lo, double hi) { return lo + (hi - lo) * static_cast<double>(next() >> 11) * 0x1.0p-53; }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

 private:
  std::uint64_t state_;
};

struct Theme {
  const char* name;
  const char* ground;
  const char* walls;
  const char* cover;
  const char* platform;
  Vec3 light;
  double intensity;
};

// The look of each level, following its briefing: the first sites and the town, the enemy's
// territory and depots, the military bases of the hostage missions and the final safe havens.
const std::array<Theme, kLevelCount> kThemes = {{
    {"warehouse", "concrete", "brick", "crate", "metal", {1.0, 0.95, 0.85}, 1.2},
    {"yard", "asphalt", "concrete", "crate", "concrete", {1.0, 0.97, 0.9}, 1.3},
    {"town", "asphalt", "plaster", "wood", "brick", {1.0, 0.92, 0.8}, 1.2},
    {"outpost", "sand", "concrete", "crate", "wood", {1.0, 0.9, 0.75}, 1.4},
    {"compound", "sand", "brick", "crate", "concrete", {1.0, 0.93, 0.82}, 1.3},
    {"outpost", "grass", "camo", "wood", "wood", {0.7, 0.78, 1.0}, 0.9},
    {"depot", "concrete", "metal", "crate", "metal", {0.95, 0.95, 1.0}, 1.2},
    {"checkpoint", "asphalt", "concrete", "metal", "concrete", {0.85, 0.9, 1.0}, 1.1},
    {"checkpoint", "sand", "concrete", "crate", "concrete", {1.0, 0.88, 0.7}, 1.3},
    {"base", "concrete", "camo", "metal", "concrete", {0.95, 0.97, 1.0}, 1.2},
    {"compound", "sand", "brick", "crate", "concrete", {1.0, 0.9, 0.78}, 1.3},
    {"warehouse", "concrete", "brick", "crate", "metal", {1.0, 0.93, 0.8}, 1.1},
    {"base", "sand", "camo", "metal", "concrete", {1.0, 0.86, 0.7}, 1.2},
    {"base", "concrete", "camo", "crate", "metal", {0.9, 0.93, 1.0}, 1.1},
    {"compound", "grass", "plaster", "crate", "brick", {0.72, 0.8, 1.0}, 0.9},
    {"rooftop", "asphalt", "concrete", "metal", "concrete", {0.7, 0.75, 1.0}, 0.9},
    {"depot", "concrete", "metal", "crate", "metal", {1.0, 0.85, 0.7}, 1.2},
    {"haven", "sand", "plaster", "wood", "brick", {1.0, 0.9, 0.75}, 1.3},
    {"haven", "grass", "camo", "crate", "wood", {0.85, 0.9, 1.0}, 1.1},
    {"haven", "concrete", "brick", "metal", "concrete", {1.0, 0.8, 0.65}, 1.2},
}};

// The props each kind of site is dressed with. Long ones (sandbags, containers) go on long cover
// boxes, round or square ones (barrels, crates) on the others; every prop is stretched to its
// box, so what stands there is exactly what collides.
struct ThemeProps {
  const char* theme;
  std::vector<const char*> props;
};
const std::vector<ThemeProps> kThemeProps = {
    {"warehouse", {"crate", "barrel_blue", "container_orange"}},
    {"yard", {"container_orange", "container_green", "barrel_red", "crate"}},
    {"town", {"crate", "barrel_red", "sandbags"}},
    {"outpost", {"sandbags", "crate", "barrel_red"}},
    {"compound", {"sandbags", "crate", "barrel_blue"}},
    {"depot", {"container_green", "container_orange", "barrel_red", "barrel_blue"}},
    {"checkpoint", {"sandbags", "barrel_red", "crate"}},
    {"base", {"container_green", "sandbags", "crate"}},
    {"rooftop", {"crate", "barrel_blue"}},
    {"haven", {"crate", "sandbags", "barrel_blue"}},
};

bool long_prop(const std::string& prop) { return prop == "sandbags" || prop.rfind("container", 0) == 0; }

// The prop of a cover box, picked without drawing from the level's random numbers so that the
// layout stays as it is.
std::string pick_prop(const std::string& theme, int level, int index, double sx, double sz) {
  const auto found =
      std::find_if(kThemeProps.begin(), kThemeProps.end(), [&](const ThemeProps& t) { return theme == t.theme; });
  if (found == kThemeProps.end()) return "";
  const bool long_box = std::max(sx, sz) > 1.3 * std::min(sx, sz);
  std::vector<std::string> fitting;
  for (const char* prop : found->props) {
    if (long_prop(prop) == long_box) fitting.emplace_back(prop);
  }
  if (fitting.empty()) fitting.assign(found->props.begin(), found->props.end());
  return fitting[static_cast<std::size_t>(level * 31 + index * 17) % fitting.size()];
}

double degrees(double radians) { return radians * 180.0 / std::numbers::pi; }
double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// The yaw that makes a character at (x, z) look at (tx, tz): 0 looks along -z, 90 along -x.
double facing_towards(double x, double z, double tx, double tz) { return degrees(std::atan2(x - tx, z - tz)); }

class Builder {
 public:
  explicit Builder(int number) : random_(0x4B6F7276616C656Eull + static_cast<std::uint64_t>(number) * 7919u) {
    level_.number = number;
    level_.theme = theme().name;
    // Arenas grow from 32 x 30 m to 70 x 66 m.
    level_.width = 32.0 + 2.0 * (number - 1);
    level_.depth = level_.width - 2.0 * (number % 3);
  }

  Level build() {
    add_shell();
    add_lights();
    player_x_ = 0.0;
    player_z_ = -level_.depth / 2 + kWallThickness + 4.0;
    level_.spawns.push_back({"playerspawner", {player_x_, 0.0, player_z_}, 180.0, "", 0.0});
    const int platforms = 1 + (level_.number >= 8) + (level_.number >= 15);
    for (int i = 0; i < platforms; ++i) {
      if (!add_platform(i)) fail("platform " + std::to_string(i + 1));
    }
    const int segments = 3 + level_.number / 3;
    int placed = 0;
    for (int i = 0; i < segments; ++i) placed += add_wall_segment();
    if (placed < segments) note(placed, segments, "wall segments");
    const int crates = 8 + level_.number * 3 / 4;
    placed = 0;
    for (int i = 0; i < crates; ++i) placed += add_cover_box();
    if (placed < crates) note(placed, crates, "cover boxes");
    add_enemies();
    add_hostages();
    return level_;
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    std::cerr << "levelgen: level " << level_.number << " has no room for " << what << "\n";
    std::exit(1);
  }
  void note(int placed, int wanted, const char* what) const {
    std::cerr << "levelgen: level " << level_.number << ": placed " << placed << " of " << wanted << " " << what
              << "\n";
  }

  const Theme& theme() const { return kThemes[static_cast<std::size_t>(level_.number - 1)]; }

  // The region where structures may stand: inside the walls by kGap, north of the player's strip.
  double inner_x() const { return level_.width / 2 - kWallThickness - kGap; }
  double south_z() const { return -level_.depth / 2 + kPlayerStrip; }
  double north_z() const { return level_.depth / 2 - kWallThickness - kGap; }

  bool fits(const Rect& r, double south) const {
    if (r.x0 < -inner_x() || r.x1 > inner_x() || r.z0 < south || r.z1 > north_z()) return false;
    return std::none_of(footprints_.begin(), footprints_.end(), [&](const Rect& o) { return o.overlaps(r, kGap); });
  }

  void add_shell() {
    const double w = level_.width, d = level_.depth, h = kWallHeight, t = kWallThickness;
    level_.geometry.push_back({"floor", "Ground", {0, -0.25, 0}, {}, {w, 0.5, d}, theme().ground, true});
    level_.geometry.push_back({"wall", "NorthWall", {0, h / 2, d / 2 - t / 2}, {}, {w, h, t}, theme().walls, true});
    level_.geometry.push_back({"wall", "SouthWall", {0, h / 2, -d / 2 + t / 2}, {}, {w, h, t}, theme().walls, true});
    level_.geometry.push_back(
        {"wall", "EastWall", {w / 2 - t / 2, h / 2, 0}, {}, {t, h, d - 2 * t}, theme().walls, true});
    level_.geometry.push_back(
        {"wall", "WestWall", {-w / 2 + t / 2, h / 2, 0}, {}, {t, h, d - 2 * t}, theme().walls, true});
  }

  void add_lights() {
    const int nx = static_cast<int>(std::ceil(level_.width / 16.0));
    const int nz = static_cast<int>(std::ceil(level_.depth / 16.0));
    for (int i = 0; i < nx; ++i) {
      for (int j = 0; j < nz; ++j) {
        const double x = -level_.width / 2 + level_.width * (i + 0.5) / nx;
        const double z = -level_.depth / 2 + level_.depth * (j + 0.5) / nz;
        level_.lights.push_back({{x, 9.0, z}, theme().light, theme().intensity});
      }
    }
  }

  // A solid block with a ramp up its south face; levels whose number is a multiple of five, and
  // the rooftop level, also get an invisible blocker along the block's open north edge that the
  // first one up the ramp switches on, so nobody walks off the roof in the fight.
  bool add_platform(int index) {
    for (int attempt = 0; attempt < 400; ++attempt) {
      const double pw = random_.uniform(6.0, 8.0), pd = random_.uniform(6.0, 8.0);
      const double h = random_.uniform(2.0, 3.0);
      const double run = h / std::tan(radians(kRampDegrees));
      const double px = random_.uniform(-inner_x() + pw / 2, inner_x() - pw / 2);
      const double pz = random_.uniform(south_z() + run + pd / 2 + 1.5, north_z() - pd / 2);
      const double ramp_x = px + random_.uniform(-(pw - kRampWidth) / 2 + 0.5, (pw - kRampWidth) / 2 - 0.5);
      // The footprint covers the block, the ramp and a landing in front of the ramp's foot.
      const Rect r{px - pw / 2, pz - pd / 2 - run - 1.5, px + pw / 2, pz + pd / 2};
      if (!fits(r, south_z())) continue;
      footprints_.push_back(r);
      const std::string name = "Platform" + std::to_string(index + 1);
      level_.geometry.push_back({"floor", name, {px, h / 2, pz}, {}, {pw, h, pd}, theme().platform, true});
      // The slab's top face runs from the ground at the foot to the block's top edge.
      const double thickness = 0.3;
      const double theta = std::atan2(h, run);
      const double length = std::hypot(h, run) + 0.2;
      const double z0 = pz - pd / 2 - run;
      const Vec3 mid_top{ramp_x, h / 2, z0 + run / 2};
      // Rotating about x by -theta tips +z up; the top face's normal is then (0, cos, -sin).
      const Vec3 centre{mid_top.x, mid_top.y - thickness / 2 * std::cos(theta),
                        mid_top.z + thickness / 2 * std::sin(theta)};
      level_.geometry.push_back({"ramp",
                                 name + "Ramp",
                                 centre,
                                 {-degrees(theta), 0, 0},
                                 {kRampWidth, thickness, length},
                                 theme().platform,
                                 true});
      platforms_.push_back({px, pz, pw, pd, h});
      if (index == 0 && (level_.number % 5 == 0 || std::string(theme().name) == "rooftop")) {
        const std::string blocker = name + "EdgeBlocker";
        level_.geometry.push_back(
            {"blocker", blocker, {px, h + 0.6, pz + pd / 2 - 0.15}, {}, {pw, 1.2, 0.3}, "metal", false});
        level_.triggers.push_back({{ramp_x, h + 1.0, pz - pd / 2 + 1.0}, {kRampWidth, 2.0, 1.5}, blocker});
      }
      return true;
    }
    return false;
  }

  bool add_wall_segment() {
    for (int attempt = 0; attempt < 400; ++attempt) {
      const double length = random_.uniform(4.0, 10.0);
      const bool along_x = random_.below(2) == 0;
      const double sx = along_x ? length : 0.5, sz = along_x ? 0.5 : length;
      const double x = random_.uniform(-inner_x() + sx / 2, inner_x() - sx / 2);
      const double z = random_.uniform(south_z() + sz / 2, north_z() - sz / 2);
      const Rect r{x - sx / 2, z - sz / 2, x + sx / 2, z + sz / 2};
      if (!fits(r, south_z())) continue;
      footprints_.push_back(r);
      level_.geometry.push_back({"wall", "", {x, 1.5, z}, {}, {sx, 3.0, sz}, theme().walls, true});
      return true;
    }
    return false;
  }

  // Cover also stands in the player's strip, but never next to the player's spawn.
  bool add_cover_box() {
    const double south = -level_.depth / 2 + kWallThickness + kGap;
    for (int attempt = 0; attempt < 400; ++attempt) {
      const double sx = random_.uniform(1.2, 2.0), sy = random_.uniform(1.0, 1.4), sz = random_.uniform(1.2, 2.0);
      const double yaw = std::round(random_.uniform(0.0, 90.0));
      const double reach = std::hypot(sx, sz) / 2;  // covers the box at any yaw
      const double x = random_.uniform(-inner_x() + reach, inner_x() - reach);
      const double z = random_.uniform(south + reach, north_z() - reach);
      const Rect r{x - reach, z - reach, x + reach, z + reach};
      if (!fits(r, south) || r.distance_to(player_x_, player_z_) < 4.0) continue;
      footprints_.push_back(r);
      level_.geometry.push_back({"cover", "", {x, sy / 2, z}, {0, yaw, 0}, {sx, sy, sz}, theme().cover, true});
      level_.geometry.back().prop = pick_prop(theme().name, level_.number, covers_++, sx, sz);
      return true;
    }
    return false;
  }

  bool clear_of_everyone(double x, double z, double spacing) const {
    if (std::hypot(x - player_x_, z - player_z_) < kMinPlayerDistance) return false;
    for (const auto& s : level_.spawns) {
      if (std::hypot(x - s.position.x, z - s.position.z) < spacing) return false;
    }
    for (const auto& h : level_.hostages) {
      if (std::hypot(x - h.position.x, z - h.position.z) < spacing) return false;
    }
    return true;
  }

  bool clear_ground(double x, double z) const {
    return std::all_of(footprints_.begin(), footprints_.end(),
                       [&](const Rect& r) { return r.distance_to(x, z) >= kSpawnClearance; });
  }

  // A ground position north of the player's strip, clear of structures and other people.
  bool pick_ground(double& x, double& z, double spacing) {
    const double margin = kWallThickness + 1.5;
    for (int attempt = 0; attempt < 2000; ++attempt) {
      x = random_.uniform(-level_.width / 2 + margin, level_.width / 2 - margin);
      z = random_.uniform(south_z(), level_.depth / 2 - margin);
      if (clear_ground(x, z) && clear_of_everyone(x, z, spacing)) return true;
    }
    return false;
  }

  std::string enemy_weapon(int index, bool raised) {
    const int n = level_.number;
    if (raised && n >= 8) return "sniper";
    if (n >= 10 && index % 4 == 3) return "shotgun";
    if (n >= 5 && index % 3 == 2) return "smg";
    if (n <= 2 && index == 0) return "pistol";
    return "rifle";
  }

  void add_enemy(double x, double y, double z, bool raised) {
    const int index = static_cast<int>(level_.spawns.size()) - 1;
    const double skill =
        std::min(1.0, 0.3 + 0.6 * (level_.number - 1) / (kLevelCount - 1) + random_.uniform(-0.05, 0.05));
    level_.spawns.push_back(
        {"enemyspawner", {x, y, z}, facing_towards(x, z, player_x_, player_z_), enemy_weapon(index, raised), skill});
  }

  // 3 enemies in level 1 growing to 12 in level 20; one on each platform, the rest on the ground.
  void add_enemies() {
    const int count = 3 + static_cast<int>(std::lround(9.0 * (level_.number - 1) / (kLevelCount - 1)));
    int placed = 0;
    for (const auto& p : platforms_) {
      if (placed == count) break;
      const double x = p.x + random_.uniform(-1.0, 1.0), z = p.z + random_.uniform(0.0, 1.0);
      add_enemy(x, p.height, z, true);
      ++placed;
    }
    while (placed < count) {
      double x = 0.0, z = 0.0;
      if (!pick_ground(x, z, 3.0)) fail("enemy " + std::to_string(placed + 1));
      add_enemy(x, 0.0, z, false);
      ++placed;
    }
  }

  // Levels 11 to 20 are hostage missions: one hostage, two from level 14 on, held among the
  // enemies. The second is written as a copy of the hostage template (see to_json).
  void add_hostages() {
    if (level_.number < 11) return;
    const int count = level_.number >= 14 ? 2 : 1;
    for (int i = 0; i < count; ++i) {
      double x = 0.0, z = 0.0;
      if (!pick_ground(x, z, 2.5)) fail("hostage " + std::to_string(i + 1));
      level_.hostages.push_back({{x, 0.0, z}, facing_towards(x, z, player_x_, player_z_)});
    }
  }

  struct Platform {
    double x, z, width, depth, height;
  };

  Random random_;
  Level level_;
  std::vector<Rect> footprints_;
  std::vector<Platform> platforms_;
  double player_x_ = 0.0, player_z_ = 0.0;
  int covers_ = 0;
};

// Numbers as short decimal text, rounded to millimetres; "-0" never appears.
std::string number(double v) {
  double rounded = std::round(v * 1000.0) / 1000.0;
  if (rounded == 0.0) rounded = 0.0;
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", rounded);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

std::string vec(const Vec3& v) { return "[" + number(v.x) + ", " + number(v.y) + ", " + number(v.z) + "]"; }

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

std::string to_json(const Level& level) {
  std::ostringstream out;
  out << "{\n";
  out << "  \"name\": " << quoted("Level " + std::to_string(level.number)) << ",\n";
  out << "  \"theme\": " << quoted(level.theme) << ",\n";
  out << "  \"area\": { \"size\": " << vec({level.width, kAreaHeight, level.depth}) << " },\n";
  out << "  \"geometry\": [\n";
  for (std::size_t i = 0; i < level.geometry.size(); ++i) {
    const Piece& p = level.geometry[i];
    out << "    { \"kind\": " << quoted(p.kind);
    if (!p.name.empty()) out << ", \"name\": " << quoted(p.name);
    out << ", \"position\": " << vec(p.position) << ", \"rotation\": " << vec(p.rotation)
        << ", \"size\": " << vec(p.size) << ", \"material\": " << quoted(p.material);
    if (!p.prop.empty()) out << ", \"prop\": " << quoted(p.prop);
    if (!p.enabled) out << ", \"enabled\": false";
    out << " }" << (i + 1 < level.geometry.size() ? "," : "") << "\n";
  }
  out << "  ],\n";
  out << "  \"lights\": [\n";
  for (std::size_t i = 0; i < level.lights.size(); ++i) {
    const Light& l = level.lights[i];
    out << "    { \"position\": " << vec(l.position) << ", \"colour\": " << vec(l.colour)
        << ", \"intensity\": " << number(l.intensity) << " }" << (i + 1 < level.lights.size() ? "," : "") << "\n";
  }
  out << "  ],\n";
  out << "  \"spawns\": [\n";
  for (std::size_t i = 0; i < level.spawns.size(); ++i) {
    const Spawn& s = level.spawns[i];
    out << "    { \"tag\": " << quoted(s.tag) << ", \"position\": " << vec(s.position)
        << ", \"facing\": " << number(s.facing);
    if (s.tag == "enemyspawner") out << ", \"weapon\": " << quoted(s.weapon) << ", \"skill\": " << number(s.skill);
    out << " }" << (i + 1 < level.spawns.size() ? "," : "") << "\n";
  }
  out << "  ]";
  // The first hostage is the level's "Girl"; any further one is made at run time from the
  // hostage template named "Girl" (it becomes "Girl(Clone)"), so a file holds one "Girl" only.
  if (!level.hostages.empty()) {
    const Hostage& h = level.hostages.front();
    out << ",\n  \"hostages\": [\n";
    out << "    { \"name\": \"Girl\", \"position\": " << vec(h.position) << ", \"facing\": " << number(h.facing)
        << " }\n";
    out << "  ]";
  }
  if (level.hostages.size() > 1) {
    out << ",\n  \"hostage_copies\": [\n";
    for (std::size_t i = 1; i < level.hostages.size(); ++i) {
      const Hostage& h = level.hostages[i];
      out << "    { \"template\": \"Girl\", \"position\": " << vec(h.position) << ", \"facing\": " << number(h.facing)
          << " }" << (i + 1 < level.hostages.size() ? "," : "") << "\n";
    }
    out << "  ]";
  }
  if (!level.triggers.empty()) {
    out << ",\n  \"triggers\": [\n";
    for (std::size_t i = 0; i < level.triggers.size(); ++i) {
      const Trigger& t = level.triggers[i];
      out << "    { \"script\": \"EdgeClimbTriggerActivate\", \"position\": " << vec(t.position)
          << ", \"rotation\": [0, 0, 0], \"size\": " << vec(t.size) << ", \"triggerToActivate\": " << quoted(t.target)
          << " }" << (i + 1 < level.triggers.size() ? "," : "") << "\n";
    }
    out << "  ]";
  }
  out << "\n}\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path dir = argc > 1 ? argv[1] : "assets/levels";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::cerr << "levelgen: cannot create " << dir.string() << ": " << ec.message() << "\n";
    return 1;
  }
  for (int n = 1; n <= kLevelCount; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.json", n);
    const std::filesystem::path file = dir / name;
    std::ofstream out(file, std::ios::binary);
    out << to_json(Builder(n).build());
    if (!out) {
      std::cerr << "levelgen: cannot write " << file.string() << "\n";
      return 1;
    }
    std::cout << "wrote " << file.string() << "\n";
  }
  return 0;
}

// Writes the twenty story level files, assets/levels/level01.json to level20.json, and the
// survival arena, assets/levels/survival.json.
// Usage: levelgen [output-dir]   (default: assets/levels)
// The output is the same bytes on every run: each level draws from its own fixed-seed generator.
// The file format is described in src/content/levels/level_data.h and docs/levels.md.
//
// Every level is a walled rectangle with the player's spawn in a clear strip along the south
// wall, facing north (+z, a facing of 180: characters look along -z at facing 0), and the fight to the north of it:
// free-standing wall segments, cover boxes and raised platforms reached by ramps. Structures keep a gap of kGap metres
// to each other and to the outer walls, so the ground is one connected space and no spawn is ever sealed in.
//
// The site is then dressed with props at their natural sizes (content/levels/prop_catalogue.h): each cover box is
// filled with a group of crates, barrels or sandbags and shrunk to the group's outline, shipping containers stand
// where there is room, and closed doors are set into the outer walls and the raised blocks. The dressing draws from
// random numbers of its own, after the layout, so the layout is the same with or without it.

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

#include "content/levels/prop_catalogue.h"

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
constexpr double kDoorStandOut = 0.14;      // from the wall face to a door frame's front
constexpr double kDoorCornerGap = 3.0;      // from a corner to a door in the outer walls
constexpr double kDoorSpacing = 4.0;        // between two doors in one wall
constexpr double kDoorHeadroom = 0.25;      // from a door's head to the top of the block it is in
constexpr double kContainerWallGap = 0.05;  // from an outer wall to a container standing along it
constexpr double kContainerGap = 1.2;       // from a container along a wall to any other structure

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
  std::string prop = {};  // a "prop" piece: which one
  struct Placed {
    std::string prop;
    Vec3 position;  // bottom centre, from the middle of the cover box's bottom face
    double yaw = 0.0;
  };
  std::vector<Placed> props = {};  // a cover box's props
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
  std::string name;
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

// How each kind of site is dressed: the groups its cover boxes are filled with, the colours of its
// shipping containers (none: no containers) and its doors, one in the outer walls and one in the
// raised blocks.
struct ThemeProps {
  const char* theme;
  std::vector<const char*> cover;  // "crates", "sandbags", or a barrel's prop name
  std::vector<const char*> containers;
  const char* edge_door;
  const char* block_door;
};
const std::vector<ThemeProps> kThemeProps = {
    {"warehouse", {"crates", "barrel_blue"}, {"container_orange"}, "door_shutter", "door_steel"},
    {"yard", {"crates", "barrel_red"}, {"container_green", "container_orange"}, "door_shutter", "door_steel"},
    {"town", {"crates", "barrel_red", "sandbags"}, {}, "door_wood", "door_wood"},
    {"outpost", {"sandbags", "crates", "barrel_red"}, {}, "door_steel", "door_steel"},
    {"compound", {"sandbags", "crates", "barrel_blue"}, {}, "door_wood", "door_steel"},
    {"depot",
     {"barrel_red", "barrel_blue", "crates"},
     {"container_green", "container_orange"},
     "door_shutter",
     "door_steel"},
    {"checkpoint", {"sandbags", "barrel_red", "crates"}, {}, "door_steel", "door_steel"},
    {"base", {"sandbags", "crates", "barrel_blue"}, {"container_green"}, "door_steel", "door_steel"},
    {"rooftop", {"crates", "barrel_blue"}, {}, "door_steel", "door_steel"},
    {"haven", {"crates", "sandbags", "barrel_blue"}, {}, "door_wood", "door_wood"},
};

const ThemeProps& theme_props(const std::string& theme) {
  const auto found =
      std::find_if(kThemeProps.begin(), kThemeProps.end(), [&](const ThemeProps& t) { return theme == t.theme; });
  if (found == kThemeProps.end()) {
    std::cerr << "levelgen: no props for the theme " << theme << "\n";
    std::exit(1);
  }
  return *found;
}

const content::PropKind& prop_kind(const std::string& name) {
  const content::PropKind* kind = content::find_prop(name);
  if (!kind) {
    std::cerr << "levelgen: no prop called " << name << "\n";
    std::exit(1);
  }
  return *kind;
}

// A group of props on the ground being laid out in its own frame, then centred on its outline.
class PropGroup {
 public:
  // Puts a prop with its bottom centre at (x, y, z), turned by yaw degrees.
  PropGroup& add(const std::string& prop, double x, double y, double z, double yaw = 0.0) {
    const content::PropKind& kind = prop_kind(prop);
    const double c = std::cos(yaw * std::numbers::pi / 180.0), s = std::sin(yaw * std::numbers::pi / 180.0);
    // A turn by yaw about +y takes (1, 0, 0) to (c, 0, -s) and (0, 0, 1) to (s, 0, c).
    const double hx = std::abs(c) * kind.width / 2 + std::abs(s) * kind.depth / 2;
    const double hz = std::abs(s) * kind.width / 2 + std::abs(c) * kind.depth / 2;
    x0_ = std::min(x0_, x - hx), x1_ = std::max(x1_, x + hx);
    z0_ = std::min(z0_, z - hz), z1_ = std::max(z1_, z + hz);
    top_ = std::max(top_, y + kind.height);
    props_.push_back({prop, {x, y, z}, yaw});
    return *this;
  }
  Vec3 size() const { return {x1_ - x0_, top_, z1_ - z0_}; }
  // The props placed from the middle of the outline's bottom face.
  std::vector<Piece::Placed> centred() const {
    std::vector<Piece::Placed> out = props_;
    for (Piece::Placed& p : out) {
      p.position.x -= (x0_ + x1_) / 2;
      p.position.z -= (z0_ + z1_) / 2;
    }
    return out;
  }

 private:
  std::vector<Piece::Placed> props_;
  double x0_ = 1e9, x1_ = -1e9, z0_ = 1e9, z1_ = -1e9, top_ = 0.0;
};

// The groups a cover box of this look may hold, in order of preference for a box of height sy.
// Heights stay near the box's: chest-high crates, barrels and sandbags, never taller than 1.2 m.
std::vector<PropGroup> cover_groups(const std::string& look, double sy, int variant) {
  std::vector<PropGroup> groups;
  if (look == "crates") {
    PropGroup side_by_side, stacked, pair;
    side_by_side.add("crate", -0.3, 0, 0).add("crate_small", 0.5, 0, 0.2 * (variant % 2 ? 1 : -1), 10);
    stacked.add("crate", -0.3, 0, 0, 4).add("crate_small", 0.5, 0, -0.18, 0).add("crate_small", 0.5, 0.6, -0.16, 18);
    pair.add("crate", -0.52, 0, 0, 0).add("crate", 0.52, 0, 0.1, 9);
    if (sy >= 1.2)
      groups = {stacked, side_by_side};
    else if (variant % 2)
      groups = {pair, side_by_side};
    else
      groups = {side_by_side, pair};
  } else if (look == "sandbags") {
    PropGroup wall, double_wall;
    wall.add("sandbags", 0, 0, 0);
    double_wall.add("sandbags", -0.15, 0, -0.3).add("sandbags", 0.15, 0, 0.3);
    groups = sy >= 1.2 ? std::vector<PropGroup>{double_wall, wall} : std::vector<PropGroup>{wall, double_wall};
  } else {
    PropGroup pair, three, square;
    // Barrels are round: turning one by quarter turns only moves its bung.
    pair.add(look, -0.3, 0, 0, 0).add(look, 0.3, 0, 0.04, 90);
    three.add(look, -0.3, 0, -0.26, 0).add(look, 0.3, 0, -0.26, 180).add(look, 0.0, 0, 0.26, 90);
    for (int i = 0; i < 4; ++i) square.add(look, i % 2 ? 0.3 : -0.3, 0, i / 2 ? 0.3 : -0.3, 90.0 * i);
    if (sy >= 1.15)
      groups = {square, three, pair};
    else
      groups = {variant % 2 ? three : pair, pair};
  }
  // A barrel pair or a crate fits every box: the smallest box is 1.2 m square.
  PropGroup fallback;
  fallback.add("crate", 0, 0, 0);
  groups.push_back(fallback);
  return groups;
}

double degrees(double radians) { return radians * 180.0 / std::numbers::pi; }
double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// The group of props a cover box of sx × sy × sz is filled with: the first of its look's groups
// whose outline lies within the box's outline turned any way (the space the layout kept for it).
PropGroup fill_cover(const ThemeProps& props, int level, int index, double sx, double sy, double sz) {
  const bool long_box = std::max(sx, sz) > 1.3 * std::min(sx, sz);
  const auto has = [&](const char* look) {
    return std::any_of(props.cover.begin(), props.cover.end(), [&](const char* l) { return std::string(l) == look; });
  };
  const int pick = level * 31 + index * 17;
  std::string look = props.cover[static_cast<std::size_t>(pick) % props.cover.size()];
  if (long_box && has("sandbags") && pick % 3 != 0) look = "sandbags";
  const double room = std::hypot(sx, sz);
  for (const PropGroup& group : cover_groups(look, sy, index)) {
    const Vec3 size = group.size();
    if (std::hypot(size.x, size.z) <= room) return group;
  }
  return cover_groups("crates", sy, index).back();
}

// The yaw that makes a character at (x, z) look at (tx, tz): 0 looks along -z, 90 along -x.
double facing_towards(double x, double z, double tx, double tz) { return degrees(std::atan2(x - tx, z - tz)); }

class Builder {
 public:
  explicit Builder(int number)
      : random_(0x4B6F7276616C656Eull + static_cast<std::uint64_t>(number) * 7919u),
        dress_(0x50726F7073ull + static_cast<std::uint64_t>(number) * 104729u) {
    level_.number = number;
    level_.name = "Level " + std::to_string(number);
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
    add_containers();
    add_doors();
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
      // The box shrinks to the outline of the props that fill it; the space kept round it stays.
      const PropGroup group = fill_cover(theme_props(theme().name), level_.number, covers_++, sx, sy, sz);
      const Vec3 size = group.size();
      level_.geometry.push_back({"cover", "", {x, size.y / 2, z}, {0, yaw, 0}, size, theme().cover, true});
      level_.geometry.back().props = group.centred();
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

  // Shipping containers, well away from where anybody starts, on the sites that keep them: in the
  // open where a whole one fits with the usual gap round it, else along an outer wall (the strip
  // the layout keeps free there is a container deep), turned along the wall.
  void add_containers() {
    const ThemeProps& props = theme_props(theme().name);
    if (props.containers.empty()) return;
    const content::PropKind& box = prop_kind(props.containers.front());
    const double w = level_.width, d = level_.depth, t = kWallThickness;
    const int wanted = 1 + level_.number / 8;
    for (int i = 0; i < wanted; ++i) {
      for (int attempt = 0; attempt < 600; ++attempt) {
        const bool in_the_open = attempt < 200;
        bool along_x = dress_.below(2) == 0;
        double x = 0.0, z = 0.0;
        const double half_long = box.width / 2, half_deep = box.depth / 2;
        if (in_the_open) {
          const double hx = along_x ? half_long : half_deep, hz = along_x ? half_deep : half_long;
          x = dress_.uniform(-inner_x() + hx, inner_x() - hx);
          z = dress_.uniform(south_z() + hz, north_z() - hz);
        } else {
          const int wall = dress_.below(3);  // 0 north, 1 east, 2 west
          const double off = kContainerWallGap + half_deep;
          along_x = wall == 0;
          if (wall == 0) {
            x = dress_.uniform(-w / 2 + t + half_long, w / 2 - t - half_long);
            z = d / 2 - t - off;
          } else {
            x = (wall == 1 ? 1.0 : -1.0) * (w / 2 - t - off);
            z = dress_.uniform(south_z() + half_long, d / 2 - t - half_long);
          }
        }
        const double hx = along_x ? half_long : half_deep, hz = along_x ? half_deep : half_long;
        const Rect r{x - hx, z - hz, x + hx, z + hz};
        const bool free = in_the_open ? fits(r, south_z())
                                      : std::none_of(footprints_.begin(), footprints_.end(),
                                                     [&](const Rect& o) { return o.overlaps(r, kContainerGap); });
        if (!free || !clear_of_people(r)) continue;
        footprints_.push_back(r);
        containers_.push_back(r);
        const std::string colour = props.containers[static_cast<std::size_t>(i) % props.containers.size()];
        level_.geometry.push_back({"prop",
                                   "",
                                   {x, box.height / 2, z},
                                   {0, along_x ? 0.0 : 90.0, 0},
                                   {box.width, box.height, box.depth},
                                   "metal",
                                   true,
                                   colour});
        break;
      }
    }
  }

  bool clear_of_people(const Rect& r) const {
    if (r.distance_to(player_x_, player_z_) < kMinPlayerDistance / 2) return false;
    for (const auto& s : level_.spawns) {
      if (r.distance_to(s.position.x, s.position.z) < kGap) return false;
    }
    for (const auto& h : level_.hostages) {
      if (r.distance_to(h.position.x, h.position.z) < kGap) return false;
    }
    return true;
  }

  // A closed door: its frame set into a wall face, standing a hand's breadth out of it. `along_x`
  // says which way the face runs; `inward` which way the door's front faces (+1 or -1 along the
  // other axis); (x, z) is the face's point at the door's middle.
  void add_door(const std::string& prop, double x, double z, bool along_x, double inward) {
    const content::PropKind& door = prop_kind(prop);
    const double out = inward * (kDoorStandOut - door.depth / 2);
    const Vec3 centre = along_x ? Vec3{x, door.height / 2, z + out} : Vec3{x + out, door.height / 2, z};
    level_.geometry.push_back({"prop",
                               "",
                               centre,
                               {0, along_x ? 0.0 : 90.0, 0},
                               {door.width, door.height, door.depth},
                               prop == "door_wood" ? "wood" : "metal",
                               true,
                               prop});
  }

  // Doors in the outer walls round the fight (north, east and west), clear of the corners and of
  // each other, and one in the side of each raised block tall enough for one.
  void add_doors() {
    const ThemeProps& props = theme_props(theme().name);
    const double w = level_.width, d = level_.depth, t = kWallThickness;
    const content::PropKind& edge = prop_kind(props.edge_door);
    const int wanted = 2 + level_.number / 7;
    std::vector<std::pair<int, double>> placed;  // wall, position along it
    for (int i = 0; i < wanted; ++i) {
      for (int attempt = 0; attempt < 100; ++attempt) {
        const int wall = dress_.below(3);  // 0 north, 1 east, 2 west
        const double length = wall == 0 ? w : d;
        const double reach = length / 2 - t - kDoorCornerGap - edge.width / 2;
        const double along = dress_.uniform(-reach, reach);
        const bool crowded = std::any_of(placed.begin(), placed.end(), [&](const auto& p) {
          return p.first == wall && std::abs(p.second - along) < edge.width + kDoorSpacing;
        });
        const double fx = wall == 0 ? along : (wall == 1 ? w / 2 - t : -w / 2 + t);
        const double fz = wall == 0 ? d / 2 - t : along;
        const double half = edge.width / 2 + 0.5;
        const bool blocked = std::any_of(containers_.begin(), containers_.end(), [&](const Rect& c) {
          return c.overlaps(Rect{fx - half, fz - half, fx + half, fz + half}, 0.0);
        });
        if (crowded || blocked) continue;
        placed.emplace_back(wall, along);
        if (wall == 0)
          add_door(props.edge_door, along, d / 2 - t, true, -1.0);
        else
          add_door(props.edge_door, wall == 1 ? w / 2 - t : -w / 2 + t, along, false, wall == 1 ? -1.0 : 1.0);
        break;
      }
    }
    const content::PropKind& block = prop_kind(props.block_door);
    for (std::size_t i = 0; i < platforms_.size(); ++i) {
      const Platform& p = platforms_[i];
      if (p.height < block.height + kDoorHeadroom) continue;
      const double side = i % 2 ? -1.0 : 1.0;
      add_door(props.block_door, p.x + side * p.width / 2, p.z, false, side);
    }
  }

  struct Platform {
    double x, z, width, depth, height;
  };

  Random random_;
  Random dress_;  // the props' own numbers, drawn after the layout
  Level level_;
  std::vector<Rect> footprints_;
  std::vector<Rect> containers_;
  std::vector<Platform> platforms_;
  double player_x_ = 0.0, player_z_ = 0.0;
  int covers_ = 0;
};

// The survival arena: a walled yard of kArenaSize metres round the player's start at the origin,
// with six enemy spawn points by the walls. It is laid out by hand, not drawn at random, so that
// every run is fought on the same fair ground: the straight lines from the start to the spawn
// points stay open lanes (nothing within kLaneClearance of them), cover stands between the lanes
// in every quarter, nothing stands near a spawn point or the start, and the layout has the same
// shape seen from the north and from the south (it is turned half round the origin).
constexpr double kArenaSize = 40.0;
constexpr double kLaneClearance = 1.5;   // from a lane to any prop's footprint
constexpr double kArenaSpawnRoom = 3.0;  // from a spawn point to any prop's footprint
constexpr double kArenaStartRoom = 5.0;  // from the player's start to any prop's footprint

class SurvivalArena {
 public:
  Level build() {
    level_.name = "Survival";
    level_.theme = "yard";
    level_.width = level_.depth = kArenaSize;
    add_shell();
    for (double x : {-10.0, 10.0}) {
      for (double z : {-10.0, 10.0}) level_.lights.push_back({{x, 9.0, z}, {1.0, 0.95, 0.85}, 1.2});
    }
    level_.spawns.push_back({"playerspawner", {0, 0, 0}, 0.0, "", 0.0});
    for (const Vec3& p :
         {Vec3{-15, 0, -15}, Vec3{15, 0, -15}, Vec3{-15, 0, 15}, Vec3{15, 0, 15}, Vec3{0, 0, -17}, Vec3{0, 0, 17}}) {
      level_.spawns.push_back({"enemyspawner", p, facing_towards(p.x, p.z, 0.0, 0.0), "", 0.0});
    }
    // One half of the yard; the other is the same turned half round, with the other colours.
    struct Cover {
      double x, z, yaw;
      const char* look;  // as in cover_groups; the barrels' colour is swapped on the other half
      double height;     // picks the group: chest-high, or a taller stack
      int variant;
    };
    const std::array<Cover, 7> half{{
        {-3.2, 7.5, 20, "crates", 1.0, 0},      // a crate and a small one, near the middle
        {3.4, 7.8, 0, "barrel_red", 1.0, 1},    // three barrels
        {-5.2, 12.0, 0, "sandbags", 1.0, 0},    // a sandbag wall
        {5.0, 12.2, 35, "crates", 1.0, 1},      // two crates side by side
        {10.5, 0.5, 90, "crates", 1.2, 0},      // a stack to hide behind, off the side lanes
        {12.5, -5.5, 0, "barrel_red", 1.2, 0},  // four barrels
        {13.0, 5.0, 90, "sandbags", 1.2, 0},    // a double sandbag wall
    }};
    for (int side : {1, -1}) {
      for (const Cover& c : half) {
        std::string look = c.look;
        if (side < 0 && look == "barrel_red") look = "barrel_blue";
        add_cover(side * c.x, side * c.z, c.yaw + (side < 0 ? 180.0 : 0.0), cover_groups(look, c.height, c.variant)[0]);
      }
      // Containers along the walls, clear of the lanes and the spawn points.
      add_container(side > 0 ? "container_green" : "container_orange",
                    side * (kArenaSize / 2 - kWallThickness - kContainerWallGap - 1.22), side * -1.5, 90.0);
      add_container(side > 0 ? "container_orange" : "container_green", side * -8.0,
                    side * (kArenaSize / 2 - kWallThickness - kContainerWallGap - 1.22), 0.0);
    }
    return level_;
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    std::cerr << "levelgen: the survival arena: " << what << "\n";
    std::exit(1);
  }

  void add_shell() {
    const double w = kArenaSize, h = kWallHeight, t = kWallThickness;
    const auto wall = [&](const char* name, Vec3 at, Vec3 size) {
      level_.geometry.push_back({"wall", name, at, {}, size, "brick", true});
    };
    level_.geometry.push_back({"floor", "ArenaGround", {0, -0.25, 0}, {}, {w, 0.5, w}, "concrete", true});
    wall("ArenaNorthWall", {0, h / 2, w / 2 - t / 2}, {w, h, t});
    wall("ArenaSouthWall", {0, h / 2, -w / 2 + t / 2}, {w, h, t});
    wall("ArenaEastWall", {w / 2 - t / 2, h / 2, 0}, {t, h, w - 2 * t});
    wall("ArenaWestWall", {-w / 2 + t / 2, h / 2, 0}, {t, h, w - 2 * t});
  }

  // Refuses a footprint from x0 to x1 and z0 to z1 that stands in a wall.
  void check_inside(const std::string& what, double x0, double z0, double x1, double z1) const {
    const double inner = kArenaSize / 2 - kWallThickness + 1e-9;
    if (x0 < -inner || x1 > inner || z0 < -inner || z1 > inner) fail(what + " stands in a wall");
  }

  // Refuses a footprint (a circle round (x, z)) that would close a lane or crowd a spawn point or
  // the start.
  void check_room(const std::string& what, double x, double z, double reach) const {
    if (std::hypot(x, z) < kArenaStartRoom + reach) fail(what + " crowds the player's start");
    for (const Spawn& s : level_.spawns) {
      if (s.tag != "enemyspawner") continue;
      const double lx = s.position.x, lz = s.position.z, length = std::hypot(lx, lz);
      if (std::hypot(x - lx, z - lz) < kArenaSpawnRoom + reach) fail(what + " crowds a spawn point");
      // The distance from (x, z) to the segment from the start to the spawn point.
      const double t = std::clamp((x * lx + z * lz) / (length * length), 0.0, 1.0);
      if (std::hypot(x - t * lx, z - t * lz) < kLaneClearance + reach) fail(what + " closes a lane");
    }
  }

  void add_cover(double x, double z, double yaw, const PropGroup& group) {
    const Vec3 size = group.size();
    const std::string what = "cover at " + std::to_string(x) + ", " + std::to_string(z);
    const double reach = std::hypot(size.x, size.z) / 2;
    check_inside(what, x - reach, z - reach, x + reach, z + reach);
    check_room(what, x, z, reach);
    level_.geometry.push_back({"cover", "", {x, size.y / 2, z}, {0, yaw, 0}, size, "crate", true});
    level_.geometry.back().props = group.centred();
  }

  void add_container(const char* prop, double x, double z, double yaw) {
    const content::PropKind& box = prop_kind(prop);
    const bool along_x = yaw == 0.0;
    const double hx = (along_x ? box.width : box.depth) / 2, hz = (along_x ? box.depth : box.width) / 2;
    const std::string what = std::string(prop) + " at " + std::to_string(x) + ", " + std::to_string(z);
    check_inside(what, x - hx, z - hz, x + hx, z + hz);
    // The room round it is checked as the circles round its two ends and its middle, which cover it.
    const double narrow = std::min(hx, hz);
    for (double f : {-1.0, 0.0, 1.0}) {
      const double ex = along_x ? x + f * (hx - narrow) : x;
      const double ez = along_x ? z : z + f * (hz - narrow);
      check_room(what, ex, ez, std::hypot(narrow, narrow) + 0.01);
    }
    level_.geometry.push_back(
        {"prop", "", {x, box.height / 2, z}, {0, yaw, 0}, {box.width, box.height, box.depth}, "metal", true, prop});
  }

  Level level_;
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
  out << "  \"name\": " << quoted(level.name) << ",\n";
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
    if (!p.props.empty()) {
      out << ",\n      \"props\": [";
      for (std::size_t j = 0; j < p.props.size(); ++j) {
        const Piece::Placed& placed = p.props[j];
        out << (j ? ",\n        " : "\n        ") << "{ \"prop\": " << quoted(placed.prop)
            << ", \"position\": " << vec(placed.position);
        if (placed.yaw != 0.0) out << ", \"yaw\": " << number(placed.yaw);
        out << " }";
      }
      out << " ]";
    }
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
    if (!s.weapon.empty()) out << ", \"weapon\": " << quoted(s.weapon) << ", \"skill\": " << number(s.skill);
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
  const std::filesystem::path arena = dir / "survival.json";
  std::ofstream out(arena, std::ios::binary);
  out << to_json(SurvivalArena().build());
  if (!out) {
    std::cerr << "levelgen: cannot write " << arena.string() << "\n";
    return 1;
  }
  std::cout << "wrote " << arena.string() << "\n";
  return 0;
}

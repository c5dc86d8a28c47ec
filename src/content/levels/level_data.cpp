/*
 * Reads level files into LevelData and refuses any that break the rules the builder and the story
 * depend on. read_level does the shared work in a fixed order: the playable area and the geometry
 * come first, because spawns, hostages, copies and triggers are then checked against them.
 * load_level_file stops there, while load_story_levels and load_survival_arena add the rules of
 * their own mode by looking at the same DataNode tree again. Errors are raised on the node at
 * fault, so the message can name the field; the code after a fail counts on it not returning.
 */
#include "content/levels/level_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/data/data_file.h"
#include "engine/text/format.h"

namespace content {

namespace {

// This bound only catches wild numbers early; spawns, hostages, copies and triggers must also lie
// in the level's own area, which is far smaller.
constexpr float kMaxCoordinate = 1000.0f;
// These limits hold for all three sides of the area, its height included.
constexpr float kMinAreaSide = 10.0f;
constexpr float kMaxAreaSide = 200.0f;
// A side of zero is refused, so a box has a volume and inside_box has something to test against.
constexpr float kMinBoxSide = 0.01f;
constexpr float kMaxBoxSide = 500.0f;

struct Material {
  std::string_view name;
  glm::vec3 colour;
};

// The named surfaces a piece may use instead of a plain colour; the colour is what a renderer
// without textures draws.
constexpr std::array<Material, 10> kMaterials = {{
    {"concrete", {0.55f, 0.55f, 0.52f}},
    {"brick", {0.55f, 0.30f, 0.22f}},
    {"metal", {0.42f, 0.45f, 0.48f}},
    {"wood", {0.52f, 0.36f, 0.20f}},
    {"crate", {0.60f, 0.46f, 0.26f}},
    {"sand", {0.76f, 0.68f, 0.48f}},
    {"asphalt", {0.22f, 0.22f, 0.24f}},
    {"grass", {0.30f, 0.45f, 0.22f}},
    {"plaster", {0.80f, 0.77f, 0.70f}},
    {"camo", {0.36f, 0.40f, 0.26f}},
}};

// Used both ways: read_piece looks up the kind by its text, and piece_kind_name finds the text for
// a kind.
constexpr std::array<std::pair<std::string_view, PieceKind>, 6> kPieceKinds = {{
    {"wall", PieceKind::wall},
    {"floor", PieceKind::floor},
    {"cover", PieceKind::cover},
    {"ramp", PieceKind::ramp},
    {"blocker", PieceKind::blocker},
    {"prop", PieceKind::prop},
}};

// How far a prop may stand out of its cover box, or a prop piece's size differ from the prop's:
// the generator rounds to millimetres.
constexpr float kPropSlack = 0.01f;

// Joins names for an error message: three names give "a", "b" or "c", two give "a" or "b", and a
// single one stands alone.
template <std::size_t N>
std::string list_of(const std::array<std::string_view, N>& names) {
  std::string out;
  for (std::size_t i = 0; i < N; ++i) {
    if (i > 0) out += i + 1 == N ? " or " : ", ";
    out += "\"" + std::string(names[i]) + "\"";
  }
  return out;
}

template <std::size_t N>
std::string one_of(const DataNode& node, const std::array<std::string_view, N>& names) {
  std::string text = node.as_name();
  if (std::find(names.begin(), names.end(), text) == names.end()) {
    node.fail("expected " + list_of(names) + ", found \"" + text + "\"");
  }
  return text;
}

std::string vec_text(const glm::vec3& v) {
  return "[" + eng::format_float(v.x) + ", " + eng::format_float(v.y) + ", " + eng::format_float(v.z) + "]";
}

// The count is checked before the items are indexed, and each number is then held to the same
// range.
glm::vec3 read_vec3(const DataNode& node, float min, float max) {
  const auto items = node.as_array();
  if (items.size() != 3) node.fail("expected 3 numbers, found " + std::to_string(items.size()));
  return {items[0].as_float(min, max), items[1].as_float(min, max), items[2].as_float(min, max)};
}

glm::vec3 read_position(const DataNode& node) { return read_vec3(node, -kMaxCoordinate, kMaxCoordinate); }

// A missing rotation means none, so only turned pieces need the field.
glm::vec3 read_rotation(const DataNode& owner) {
  auto node = owner.optional("rotation");
  return node ? read_vec3(*node, -360.0f, 360.0f) : glm::vec3(0.0f);
}

float read_facing(const DataNode& owner) {
  auto node = owner.optional("facing");
  return node ? node->as_float(-360.0f, 360.0f) : 0.0f;
}

// glm builds the quaternion from Euler angles in radians, x, y and z in that order. The ramp, prop
// and body checks all go through here, so they agree on what a rotation in the file means.
glm::quat rotation_of(const glm::vec3& degrees) { return glm::quat(glm::radians(degrees)); }

// Callers keep the address of the result in PlacedProp::kind and GeometryPiece::prop, so the entry
// find_prop points at must live as long as the level data.
const PropKind& read_prop_kind(const DataNode& node) {
  const std::string name = node.as_name();
  const PropKind* kind = find_prop(name);
  if (!kind) {
    std::array<std::string_view, kPropKinds.size()> names;
    std::transform(kPropKinds.begin(), kPropKinds.end(), names.begin(), [](const PropKind& k) { return k.name; });
    node.fail("expected " + list_of(names) + ", found \"" + name + "\"");
  }
  return *kind;
}

glm::vec3 prop_size(const PropKind& kind) { return {kind.width, kind.height, kind.depth}; }

// A prop of a cover box, which must stand inside the box: what the cover's outline promises
// (its cover points, the space kept round it) is then true of what is drawn and collides.
PlacedProp read_placed_prop(const DataNode& node, const glm::vec3& box_size) {
  PlacedProp placed;
  placed.kind = &read_prop_kind(node["prop"]);
  // x and z count from the centre of the box and y from its bottom, so a prop standing on the
  // box's floor has y 0.
  placed.position = read_vec3(node["position"], -kMaxBoxSide, kMaxBoxSide);
  if (auto yaw = node.optional("yaw")) placed.yaw_degrees = yaw->as_float(-360.0f, 360.0f);
  const glm::vec3 size = prop_size(*placed.kind);
  const glm::quat turn = rotation_of({0.0f, placed.yaw_degrees, 0.0f});
  // The slack widens the box by a centimetre on each side, so a prop that touches a face is not
  // refused over rounding.
  const glm::vec3 half = box_size * 0.5f + kPropSlack;
  bool inside = placed.position.y >= -kPropSlack && placed.position.y + size.y <= box_size.y + kPropSlack;
  // Testing the four turned corners is enough, as both footprints are convex. In a box 2 wide and
  // 1 deep, a prop 1.2 wide fits unturned (0.6 against 1.01 in x), but with a yaw of 90 its
  // corners reach 0.6 in z against 0.51, and it is refused.
  for (float sx : {-0.5f, 0.5f}) {
    for (float sz : {-0.5f, 0.5f}) {
      const glm::vec3 corner = placed.position + turn * glm::vec3(sx * size.x, 0.0f, sz * size.z);
      inside = inside && std::abs(corner.x) <= half.x && std::abs(corner.z) <= half.z;
    }
  }
  if (!inside) {
    node["position"].fail("puts the " + std::string(placed.kind->name) + " (" + vec_text(size) +
                          ") outside its cover box (" + vec_text(box_size) + "), found " + vec_text(placed.position));
  }
  return placed;
}

// Whether a point lies strictly inside a rotated box (touching a face is outside, so feet may
// rest on a floor's top).
bool inside_box(const glm::vec3& point, const glm::vec3& centre, const glm::vec3& rotation, const glm::vec3& size) {
  // The point is turned back into the box's own frame, where the box is upright and each axis can
  // be compared with half its side. For a floor 0.2 thick centred at y -0.1, a point at y 0 lies
  // 0.1 from the centre, which is not below 0.099, so it counts as outside.
  const glm::vec3 local = glm::inverse(rotation_of(rotation)) * (point - centre);
  const glm::vec3 half = size * 0.5f;
  constexpr float kSlack = 1e-3f;
  return std::abs(local.x) < half.x - kSlack && std::abs(local.y) < half.y - kSlack &&
         std::abs(local.z) < half.z - kSlack;
}

// An upright box in level space whose bounds belong to it: a position exactly on the edge is
// accepted.
struct Area {
  glm::vec3 min;
  glm::vec3 max;
  bool contains(const glm::vec3& p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
  }
  std::string text() const {
    return "x from " + eng::format_float(min.x) + " to " + eng::format_float(max.x) + ", y from " +
           eng::format_float(min.y) + " to " + eng::format_float(max.y) + ", z from " + eng::format_float(min.z) +
           " to " + eng::format_float(max.z);
  }
};

// Only the position itself is tested, so a body or a trigger volume may reach over the edge.
void require_inside_area(const DataNode& position_node, const glm::vec3& position, const Area& area) {
  if (!area.contains(position)) {
    position_node.fail("is outside the playable area (" + area.text() + "), found " + vec_text(position));
  }
}

// A character standing at feet position must not start inside any box: its body is sampled along
// its axis and around its waist.
void require_clear_body(const DataNode& position_node, const glm::vec3& feet,
                        const std::vector<GeometryPiece>& geometry) {
  const float waist = kBodyHeight * 0.5f;
  // The lowest sample sits 0.1 above the feet, so feet a few centimetres below a floor's top still
  // pass. The other points on the axis are the waist and the top of the body, and the four round
  // the waist lie kBodyRadius out along x and z.
  const std::array<glm::vec3, 7> samples = {
      feet + glm::vec3(0.0f, 0.1f, 0.0f),          feet + glm::vec3(0.0f, waist, 0.0f),
      feet + glm::vec3(0.0f, kBodyHeight, 0.0f),   feet + glm::vec3(kBodyRadius, waist, 0.0f),
      feet + glm::vec3(-kBodyRadius, waist, 0.0f), feet + glm::vec3(0.0f, waist, kBodyRadius),
      feet + glm::vec3(0.0f, waist, -kBodyRadius),
  };
  // Every piece counts, also one that starts disabled, and a cover filled with props counts as its
  // whole box.
  for (std::size_t i = 0; i < geometry.size(); ++i) {
    const GeometryPiece& piece = geometry[i];
    for (const glm::vec3& sample : samples) {
      if (inside_box(sample, piece.position, piece.rotation_degrees, piece.size)) {
        std::string what = "geometry[" + std::to_string(i) + "] (" + std::string(piece_kind_name(piece.kind));
        if (!piece.name.empty()) what += " \"" + piece.name + "\"";
        position_node.fail("puts a body inside " + what + "), found " + vec_text(feet));
      }
    }
  }
}

// A ramp's tilt is the angle between its top face's normal and straight up.
float tilt_degrees(const glm::vec3& rotation) {
  // Turning about the vertical leaves up.y at 1, a tilt of 0; a rotation of [30, 0, 0] gives
  // 0.866, a tilt of 30. The absolute value makes an upside-down box count like an upright one,
  // and the clamp keeps a rounding error just above 1 from making acos return NaN.
  const glm::vec3 up = rotation_of(rotation) * glm::vec3(0.0f, 1.0f, 0.0f);
  return glm::degrees(std::acos(std::clamp(std::abs(up.y), 0.0f, 1.0f)));
}

// Reads one geometry entry. The size must be known before the prop checks, and both enabled and
// the props must be read before the last check, which compares them.
GeometryPiece read_piece(const DataNode& node) {
  GeometryPiece piece;
  const DataNode kind = node["kind"];
  const std::string kind_text = kind.as_name();
  auto found =
      std::find_if(kPieceKinds.begin(), kPieceKinds.end(), [&](const auto& entry) { return entry.first == kind_text; });
  if (found == kPieceKinds.end()) {
    kind.fail("expected \"wall\", \"floor\", \"cover\", \"ramp\", \"blocker\" or \"prop\", found \"" + kind_text +
              "\"");
  }
  piece.kind = found->second;
  if (auto name = node.optional("name")) piece.name = name->as_name();
  piece.position = read_position(node["position"]);
  piece.rotation_degrees = read_rotation(node);
  piece.size = read_vec3(node["size"], kMinBoxSide, kMaxBoxSide);
  if (piece.kind == PieceKind::ramp) {
    // The limit holds for ramps alone; other kinds may be tilted at will.
    if (const float tilt = tilt_degrees(piece.rotation_degrees); tilt > kMaxRampDegrees) {
      node["rotation"].fail("tilts the ramp " + eng::format_float(std::round(tilt)) + " degrees, more than the " +
                            eng::format_float(kMaxRampDegrees) + " a character can walk up");
    }
  }
  const auto colour = node.optional("colour");
  const auto material = node.optional("material");
  // Exactly one of the two must be given: a colour is taken as it is, and a material brings its
  // own colour from kMaterials.
  if (colour && material) node["material"].fail("cannot be given together with \"colour\"");
  if (!colour && !material) node["colour"].fail("is missing (give a \"colour\" or a \"material\")");
  if (colour) {
    piece.colour = read_vec3(*colour, 0.0f, 1.0f);
  } else {
    piece.material = material->as_name();
    auto entry =
        std::find_if(kMaterials.begin(), kMaterials.end(), [&](const Material& m) { return m.name == piece.material; });
    if (entry == kMaterials.end()) {
      std::array<std::string_view, kMaterials.size()> names;
      std::transform(kMaterials.begin(), kMaterials.end(), names.begin(), [](const Material& m) { return m.name; });
      material->fail("expected " + list_of(names) + ", found \"" + piece.material + "\"");
    }
    piece.colour = entry->colour;
  }
  if (auto enabled = node.optional("enabled")) piece.enabled = enabled->as_bool();
  if (piece.kind == PieceKind::prop) {
    piece.prop = &read_prop_kind(node["prop"]);
    const glm::vec3 natural = prop_size(*piece.prop);
    const glm::vec3 off = glm::abs(piece.size - natural);
    // The builder uses the prop's own size and not the file's, so the two must agree on each axis.
    // For a side of 1.2, a size of 1.204 passes and 1.22 is refused. The body check tests the
    // file's size, so a larger gap would make it test a different box from the one built.
    if (std::max({off.x, off.y, off.z}) > kPropSlack) {
      node["size"].fail("expected the size of a " + std::string(piece.prop->name) + ", " + vec_text(natural) +
                        ", found " + vec_text(piece.size));
    }
  } else if (auto prop = node.optional("prop")) {
    prop->fail("is only for a \"prop\" piece");
  }
  if (auto props = node.optional("props")) {
    if (piece.kind != PieceKind::cover) props->fail("is only for a \"cover\" piece");
    // Each prop is checked against this piece's size as it is read, so the first one that sticks
    // out ends the load.
    for (const DataNode& placed : props->as_array(1)) piece.props.push_back(read_placed_prop(placed, piece.size));
  }
  // The builder gives props no way to start without collision. Refusing the combination here also
  // means that a disabled piece, the only kind a trigger may name, is a single box with a collider
  // of its own.
  if (!piece.enabled && (piece.prop || !piece.props.empty())) {
    node["enabled"].fail("cannot be false for props, whose colliders are always on");
  }
  return piece;
}

LightData read_light(const DataNode& node) {
  LightData light;
  light.position = read_position(node["position"]);
  light.colour = read_vec3(node["colour"], 0.0f, 1.0f);
  light.intensity = node["intensity"].as_float(0.0f, 100.0f);
  return light;
}

// Fills the level from top to bottom. Geometry must be complete before the spawns, since
// require_clear_body sees only the pieces read so far, and before the triggers, which look their
// targets up by name.
LevelData read_level(const DataNode& root) {
  LevelData level;
  level.file = root.file();
  level.name = root["name"].as_name();
  level.theme = one_of(root["theme"], kLevelThemes);

  level.area_size = read_vec3(root["area"]["size"], kMinAreaSide, kMaxAreaSide);
  // The area is centred on the origin in x and z but rises from y 0: a size of [40, 10, 60] covers
  // x -20 to 20, y 0 to 10 and z -30 to 30. A spawn below y 0 is therefore outside.
  const Area area{{-level.area_size.x * 0.5f, 0.0f, -level.area_size.z * 0.5f},
                  {level.area_size.x * 0.5f, level.area_size.y, level.area_size.z * 0.5f}};

  const auto pieces = root["geometry"].as_array(1);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    GeometryPiece piece = read_piece(pieces[i]);
    // Names must be unique because a trigger finds its target by name and would otherwise get the
    // first match. Unnamed pieces are exempt and may be as many as needed.
    if (!piece.name.empty()) {
      for (const GeometryPiece& earlier : level.geometry) {
        if (earlier.name == piece.name)
          pieces[i]["name"].fail("\"" + piece.name + "\" is already the name of another piece");
      }
    }
    level.geometry.push_back(std::move(piece));
  }

  for (const DataNode& node : root["lights"].as_array(1)) level.lights.push_back(read_light(node));

  // Holds the path of the first player spawn, and so serves both as the sign that one was found
  // and as the text for the error about a second.
  std::optional<std::string> player_spawn_field;
  for (const DataNode& node : root["spawns"].as_array()) {
    const std::string tag = node["tag"].as_name();
    const DataNode position_node = node["position"];
    const glm::vec3 position = read_position(position_node);
    // The position is checked before the tag is looked at, so player and enemy spawns obey the
    // same placement rules.
    require_inside_area(position_node, position, area);
    require_clear_body(position_node, position, level.geometry);
    const float facing = read_facing(node);
    if (tag == "playerspawner") {
      if (player_spawn_field) node.fail("is a second player spawn (the first is \"" + *player_spawn_field + "\")");
      player_spawn_field = node.path();
      // Refused instead of ignored, so a setting put on the wrong spawn is noticed.
      for (const char* enemy_only : {"weapon", "skill", "single_body"}) {
        if (node.has(enemy_only)) node[enemy_only].fail("belongs to enemy spawns only");
      }
      level.player_spawn = {position, facing};
    } else if (tag == "enemyspawner") {
      // Weapon, skill and single_body are optional; one left out keeps the default that EnemySpawn
      // gives it.
      EnemySpawn enemy;
      enemy.position = position;
      enemy.facing = facing;
      if (auto weapon = node.optional("weapon")) enemy.weapon = one_of(*weapon, kEnemyWeapons);
      if (auto skill = node.optional("skill")) enemy.skill = skill->as_float(0.0f, 1.0f);
      if (auto single = node.optional("single_body")) enemy.single_body = single->as_bool();
      level.enemy_spawns.push_back(std::move(enemy));
    } else {
      node["tag"].fail("expected \"playerspawner\" or \"enemyspawner\", found \"" + tag + "\"");
    }
  }
  if (!player_spawn_field) root["spawns"].fail("has no player spawn (an entry with \"tag\": \"playerspawner\")");

  if (auto hostages = root.optional("hostages")) {
    for (const DataNode& node : hostages->as_array()) {
      HostageSpawn hostage;
      const DataNode name = node["name"];
      hostage.name = name.as_name();
      // The level's end sequences remove hostages by this name; any other would outlive the level.
      if (hostage.name != kHostageName) name.fail("expected \"Girl\", found \"" + hostage.name + "\"");
      const DataNode position_node = node["position"];
      hostage.position = read_position(position_node);
      require_inside_area(position_node, hostage.position, area);
      require_clear_body(position_node, hostage.position, level.geometry);
      hostage.facing = read_facing(node);
      level.hostages.push_back(std::move(hostage));
    }
  }

  // Copies are held to the same placement rules as hostages but carry no name, since the builder
  // makes each from the one hostage template.
  if (auto copies = root.optional("hostage_copies")) {
    for (const DataNode& node : copies->as_array()) {
      const DataNode name = node["template"];
      if (name.as_name() != kHostageName) name.fail("expected \"Girl\", found \"" + name.as_name() + "\"");
      HostageCopy copy;
      const DataNode position_node = node["position"];
      copy.position = read_position(position_node);
      require_inside_area(position_node, copy.position, area);
      require_clear_body(position_node, copy.position, level.geometry);
      copy.facing = read_facing(node);
      level.hostage_copies.push_back(copy);
    }
  }

  if (auto triggers = root.optional("triggers")) {
    for (const DataNode& node : triggers->as_array()) {
      LevelTrigger trigger;
      const DataNode script = node["script"];
      trigger.script = script.as_name();
      if (trigger.script != kEdgeClimbScript) {
        script.fail("expected \"EdgeClimbTriggerActivate\", found \"" + trigger.script + "\"");
      }
      const DataNode position_node = node["position"];
      trigger.position = read_position(position_node);
      require_inside_area(position_node, trigger.position, area);
      trigger.rotation_degrees = read_rotation(node);
      trigger.size = read_vec3(node["size"], kMinBoxSide, kMaxBoxSide);
      const DataNode target = node["triggerToActivate"];
      trigger.triggerToActivate = target.as_name();
      // The search runs over the finished geometry, so the position of a trigger's target in the
      // file does not matter.
      auto named = std::find_if(level.geometry.begin(), level.geometry.end(),
                                [&](const GeometryPiece& p) { return p.name == trigger.triggerToActivate; });
      if (named == level.geometry.end()) {
        target.fail("names \"" + trigger.triggerToActivate + "\", which is no geometry piece of this level");
      }
      // The script only ever enables its collider; one that starts enabled would make it do nothing.
      if (named->enabled) {
        target.fail("names \"" + trigger.triggerToActivate + "\", whose collider is already enabled at the start");
      }
      // Kept as an index and not a pointer, because the level is moved into a vector later and the
      // builder needs the matching entry in its own list of built objects. The third piece of the
      // file gives 2.
      trigger.target = static_cast<std::size_t>(named - level.geometry.begin());
      level.triggers.push_back(std::move(trigger));
    }
  }
  return level;
}

}  // namespace

// Looks the kind up in kPieceKinds; a value that is not in the table falls back to "wall". The
// view points at a string literal, so it stays valid after the call.
std::string_view piece_kind_name(PieceKind kind) {
  for (const auto& [name, value] : kPieceKinds) {
    if (value == kind) return name;
  }
  return "wall";
}

// Pads to two digits, so 7 gives level07.json and 12 gives level12.json. The longest int needs 22
// characters with the terminator, so 32 are enough.
std::string story_level_file_name(int level) {
  char name[32];
  std::snprintf(name, sizeof name, "level%02d.json", level);
  return name;
}

// Applies only the shared rules, so a level without enemies loads here although load_story_levels
// would refuse it.
LevelData load_level_file(const std::filesystem::path& file, std::string display_name) {
  return read_level(load_data_file(file, std::move(display_name)));
}

// Loads the levels in number order, so index 0 holds level 1, the order register_level_templates
// numbers them by. The first missing or bad file throws, and no partial list is returned.
std::vector<LevelData> load_story_levels(const std::filesystem::path& assets_dir) {
  std::vector<LevelData> levels;
  for (int n = 1; n <= kStoryLevelCount; ++n) {
    const std::string name = story_level_file_name(n);
    const std::filesystem::path file = assets_dir / "levels" / name;
    const std::string display = (assets_dir.filename() / "levels" / name).string();
    // With an error code is_regular_file does not throw, so a path that cannot be examined ends in
    // the same DataError as one that does not exist.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
      throw DataError(display + ": is missing (the story needs level01.json to level" +
                      std::to_string(kStoryLevelCount) + ".json)");
    }
    const DataNode root = load_data_file(file, display);
    LevelData level = read_level(root);
    // A story level is cleared only when every spawned enemy has reported its death.
    if (level.enemy_spawns.empty()) root["spawns"].fail("has no enemy spawn, so the level could never be cleared");
    // Goes back to the file's nodes because LevelData keeps no link to the field the error must
    // name. Player spawns cannot match here, as read_level has already refused the field on them;
    // an explicit false is allowed.
    for (const DataNode& spawn : root["spawns"].as_array()) {
      if (auto single = spawn.optional("single_body"); single && single->as_bool()) {
        single->fail("is true, but a single-body enemy never reports its death, so the level could never be cleared");
      }
    }
    levels.push_back(std::move(level));
  }
  return levels;
}

// Reads the arena with the shared rules and then refuses the fields that mean something only in a
// story level.
LevelData load_survival_arena(const std::filesystem::path& assets_dir) {
  const std::filesystem::path file = assets_dir / "levels" / std::string(kSurvivalArenaFile);
  const std::string display = (assets_dir.filename() / "levels" / std::string(kSurvivalArenaFile)).string();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) throw DataError(display + ": is missing (survival is fought in it)");
  const DataNode root = load_data_file(file, display);
  LevelData arena = read_level(root);
  if (arena.enemy_spawns.empty()) root["spawns"].fail("has no enemy spawn, so no wave could ever come");
  // Every survival enemy is the enemy table's survival enemy, and the arena holds nobody else:
  // what a story level may say here would be ignored without a word.
  for (const DataNode& spawn : root["spawns"].as_array()) {
    // The file's nodes are searched, and not the LevelData, because a value equal to the default
    // looks the same there as one left out. Any value is refused, even a false single_body.
    for (const char* field : {"weapon", "skill", "single_body"}) {
      if (auto ignored = spawn.optional(field)) {
        ignored->fail("is not used in the survival arena: every wave's enemies fight as the survival enemy");
      }
    }
  }
  // Being present is enough to fail, whatever the list holds.
  for (const char* field : {"hostages", "hostage_copies", "triggers"}) {
    if (auto ignored = root.optional(field)) ignored->fail("is not used in the survival arena");
  }
  return arena;
}

}  // namespace content

#include "art/props.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "art/mesh_builder.h"
#include "art/palette.h"
#include "art/parts_by_colour.h"

namespace art {

namespace {

using Parts = PartsByColour;

// An s × s × s cube of planks with a frame and a cross brace on each side.
eng::Model crate(float s, const std::string& name) {
  Parts p;
  const glm::vec4 plank = palette::crate_wood;
  const glm::vec4 frame = palette::crate_wood * glm::vec4(0.72f, 0.72f, 0.72f, 1.0f);
  const float h = s / 2;
  p.in(plank).box({0.0f, h, 0.0f}, glm::vec3(0.94f * s));
  const float t = 0.08f * s;
  for (float a : {-1.0f, 1.0f}) {
    for (float b : {-1.0f, 1.0f}) {
      p.in(frame).box({a * (h - t / 2), h, b * (h - t / 2)}, {t, s, t});                 // posts
      p.in(frame).box({0.0f, h + a * (h - t / 2), b * (h - t / 2)}, {s - 2 * t, t, t});  // rails along x
      p.in(frame).box({b * (h - t / 2), h + a * (h - t / 2), 0.0f}, {t, t, s - 2 * t});  // rails along z
    }
  }
  // Diagonal braces on the four sides.
  for (int side = 0; side < 4; ++side) {
    const float angle = glm::half_pi<float>() * static_cast<float>(side);
    const glm::vec3 out(std::sin(angle), 0.0f, std::cos(angle));
    const glm::vec3 along(std::cos(angle), 0.0f, -std::sin(angle));
    const glm::vec3 c = out * (0.474f * s) + glm::vec3(0.0f, h, 0.0f);  // flush with the frame
    const glm::vec3 reach = along * (0.38f * s) + glm::vec3(0, 0.38f * s, 0);
    p.in(frame).prism(c - reach, c + reach, 0.035f * s, 4, -1.0f, glm::quarter_pi<float>());
  }
  return p.finish(name);
}

// 0.6 m across, 0.92 m high: a steel drum with rolling hoops and a bung on the lid.
eng::Model barrel(glm::vec4 colour, const std::string& name) {
  Parts p;
  p.in(colour).prism({0, 0.0f, 0}, {0, 0.9f, 0}, 0.29f, 12);
  const glm::vec4 hoop = colour * glm::vec4(0.7f, 0.7f, 0.7f, 1.0f);
  for (float y : {0.02f, 0.3f, 0.6f, 0.88f}) p.in(hoop).prism({0, y - 0.02f, 0}, {0, y + 0.02f, 0}, 0.3f, 12);
  p.in(hoop).prism({0.12f, 0.9f, 0}, {0.12f, 0.92f, 0}, 0.04f, 8);  // bung
  return p.finish(name);
}

// 1.58 m long, 1.06 m high, 0.6 m deep: four courses of bags, staggered, chest-high cover.
eng::Model sandbags() {
  Parts p;
  const glm::vec4 dark = palette::sandbag * glm::vec4(0.85f, 0.85f, 0.85f, 1.0f);
  for (int row = 0; row < 4; ++row) {
    const float y = 0.135f + 0.265f * static_cast<float>(row);
    const int count = row % 2 ? 3 : 4;
    const float length = 1.6f / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
      const float x = -0.8f + length * (static_cast<float>(i) + 0.5f);
      const glm::vec4 c = (i + row) % 2 ? palette::sandbag : dark;
      p.in(c).block(tapered_corners({x, y - 0.07f, 0.0f}, {length - 0.02f, 0.14f, 0.6f}, {1.0f, 1.0f}));
      p.in(c).block(tapered_corners({x, y + 0.065f, 0.0f}, {length - 0.02f, 0.13f, 0.6f}, {0.86f, 0.8f}));
    }
  }
  return p.finish("sandbags");
}

// 6.06 × 2.59 × 2.44 m, a twenty-foot box: corrugated sides, a steel frame, doors at +x.
eng::Model container(glm::vec4 colour, const std::string& name) {
  Parts p;
  const glm::vec3 size{6.06f, 2.59f, 2.44f};
  const glm::vec3 half = size * 0.5f;
  const glm::vec4 rib = colour * glm::vec4(0.8f, 0.8f, 0.8f, 1.0f);
  p.in(colour).box({0.0f, half.y, 0.0f}, size - glm::vec3(0.1f));
  for (int i = 0; i < 16; ++i) {
    const float x = -2.8f + 5.6f * static_cast<float>(i) / 15.0f;
    p.in(rib).box({x, half.y, 0.0f}, {0.12f, size.y - 0.2f, size.z - 0.04f});
  }
  const glm::vec4 frame = palette::charcoal;
  const float t = 0.1f;
  for (float x : {-half.x + t / 2, half.x - t / 2}) {
    for (float z : {-half.z + t / 2, half.z - t / 2}) p.in(frame).box({x, half.y, z}, {t, size.y, t});
    p.in(frame).box({x, t / 2, 0.0f}, {t, t, size.z});
    p.in(frame).box({x, size.y - t / 2, 0.0f}, {t, t, size.z});
  }
  for (float z : {-half.z + t / 2, half.z - t / 2}) {
    p.in(frame).box({0.0f, t / 2, z}, {size.x - 2 * t, t, t});
    p.in(frame).box({0.0f, size.y - t / 2, z}, {size.x - 2 * t, t, t});
  }
  // Locking bars on the doors, inside the frame's depth.
  for (float z : {-0.6f, -0.2f, 0.2f, 0.6f})
    p.in(frame).box({half.x - 0.04f, half.y, z}, {0.06f, size.y - 0.3f, 0.05f});
  return p.finish(name);
}

// The frame of a door in a wall: two jambs and a head, the full depth of the prop.
void door_frame(Parts& p, glm::vec4 colour, float width, float height, float depth, float t) {
  for (float x : {-width / 2 + t / 2, width / 2 - t / 2}) p.in(colour).box({x, height / 2, 0.0f}, {t, height, depth});
  p.in(colour).box({0.0f, height - t / 2, 0.0f}, {width - 2 * t, t, depth});
}

// 1.2 × 2.2 × 0.2 m: a steel door with two recessed panels and a lever handle on each side.
eng::Model door_steel() {
  Parts p;
  door_frame(p, palette::charcoal, 1.2f, 2.2f, 0.2f, 0.08f);
  p.in(palette::olive_dark).box({0.0f, 1.06f, 0.0f}, {1.04f, 2.12f, 0.06f});
  for (float y : {0.5f, 1.6f}) p.in(palette::olive).box({0.0f, y, 0.0f}, {0.8f, 0.7f, 0.08f});
  for (float z : {-0.07f, 0.07f}) {
    p.in(palette::steel).box({0.4f, 1.05f, z}, {0.05f, 0.07f, 0.04f});   // rose
    p.in(palette::steel).box({0.34f, 1.05f, z}, {0.16f, 0.03f, 0.04f});  // lever
  }
  return p.finish("door_steel");
}

// 1.1 × 2.2 × 0.2 m: a door of vertical planks on ledges in a painted frame, with a knob.
eng::Model door_wood() {
  Parts p;
  door_frame(p, palette::cream, 1.1f, 2.2f, 0.2f, 0.08f);
  const glm::vec4 plank = palette::gun_wood;
  const glm::vec4 plank_dark = palette::gun_wood * glm::vec4(0.82f, 0.82f, 0.82f, 1.0f);
  for (int i = 0; i < 5; ++i) {
    const float x = -0.376f + 0.188f * static_cast<float>(i);
    p.in(i % 2 ? plank_dark : plank).box({x, 1.06f, 0.0f}, {0.18f, 2.12f, 0.05f});
  }
  for (float y : {0.35f, 1.1f, 1.85f}) p.in(plank_dark).box({0.0f, y, 0.0f}, {0.9f, 0.12f, 0.08f});  // ledges
  for (float z : {-0.06f, 0.06f}) p.in(palette::steel).prism({0.38f, 1.0f, 0.0f}, {0.38f, 1.0f, z * 1.4f}, 0.035f, 8);
  return p.finish("door_wood");
}

// 3.0 × 2.8 × 0.24 m: a roller shutter of ribbed slats between two guide rails, under its drum
// housing, with a pull handle on the bottom bar.
eng::Model door_shutter() {
  Parts p;
  const glm::vec4 rail = palette::charcoal;
  for (float x : {-1.44f, 1.44f}) p.in(rail).box({x, 1.2f, 0.0f}, {0.12f, 2.4f, 0.2f});
  p.in(rail).box({0.0f, 2.6f, 0.0f}, {3.0f, 0.4f, 0.24f});  // drum housing
  const glm::vec4 slat = palette::steel;
  const glm::vec4 slat_dark = palette::steel * glm::vec4(0.78f, 0.78f, 0.8f, 1.0f);
  for (int i = 0; i < 12; ++i) {
    const float y = 0.1f + 0.2f * static_cast<float>(i) + 0.1f;
    p.in(i % 2 ? slat_dark : slat).box({0.0f, y, 0.0f}, {2.76f, 0.19f, 0.06f});
  }
  p.in(rail).box({0.0f, 0.05f, 0.0f}, {2.76f, 0.1f, 0.1f});  // bottom bar
  p.in(slat_dark).box({0.0f, 0.2f, -0.07f}, {0.3f, 0.04f, 0.04f});
  p.in(slat_dark).box({0.0f, 0.2f, 0.07f}, {0.3f, 0.04f, 0.04f});
  return p.finish("door_shutter");
}

}  // namespace

std::vector<NamedModel> prop_models() {
  std::vector<NamedModel> out;
  out.push_back({"props/crate.glb", crate(1.0f, "crate")});
  out.push_back({"props/barrel_red.glb", barrel(palette::barrel_red, "barrel_red")});
  out.push_back({"props/barrel_blue.glb", barrel(palette::barrel_blue, "barrel_blue")});
  out.push_back({"props/sandbags.glb", sandbags()});
  out.push_back({"props/container_green.glb", container(palette::container_green, "container_green")});
  out.push_back({"props/container_orange.glb", container(palette::container_orange, "container_orange")});
  out.push_back({"props/door_steel.glb", door_steel()});
  out.push_back({"props/door_wood.glb", door_wood()});
  out.push_back({"props/door_shutter.glb", door_shutter()});
  return out;
}

}  // namespace art

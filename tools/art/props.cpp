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

// 1 × 1 × 1 m: planks with a frame and a cross brace on each side.
eng::Model crate() {
  Parts p;
  const glm::vec4 plank = palette::crate_wood;
  const glm::vec4 frame = palette::crate_wood * glm::vec4(0.72f, 0.72f, 0.72f, 1.0f);
  p.in(plank).box({0.0f, 0.5f, 0.0f}, {0.94f, 0.94f, 0.94f});
  const float t = 0.08f;
  for (float a : {-1.0f, 1.0f}) {
    for (float b : {-1.0f, 1.0f}) {
      p.in(frame).box({a * (0.5f - t / 2), 0.5f, b * (0.5f - t / 2)}, {t, 1.0f, t});                 // posts
      p.in(frame).box({0.0f, 0.5f + a * (0.5f - t / 2), b * (0.5f - t / 2)}, {1.0f - 2 * t, t, t});  // rails along x
      p.in(frame).box({b * (0.5f - t / 2), 0.5f + a * (0.5f - t / 2), 0.0f}, {t, t, 1.0f - 2 * t});  // rails along z
    }
  }
  // Diagonal braces on the four sides.
  for (int side = 0; side < 4; ++side) {
    const float angle = glm::half_pi<float>() * static_cast<float>(side);
    const glm::vec3 out(std::sin(angle), 0.0f, std::cos(angle));
    const glm::vec3 along(std::cos(angle), 0.0f, -std::sin(angle));
    const glm::vec3 c = out * 0.485f + glm::vec3(0.0f, 0.5f, 0.0f);
    p.in(frame).prism(c - along * 0.38f - glm::vec3(0, 0.38f, 0), c + along * 0.38f + glm::vec3(0, 0.38f, 0), 0.035f, 4,
                      -1.0f, glm::quarter_pi<float>());
  }
  return p.finish("crate");
}

// 0.6 m across, 0.9 m high: a steel drum with rolling hoops and a lid.
eng::Model barrel(glm::vec4 colour, const std::string& name) {
  Parts p;
  p.in(colour).prism({0, 0.0f, 0}, {0, 0.9f, 0}, 0.29f, 12);
  const glm::vec4 hoop = colour * glm::vec4(0.7f, 0.7f, 0.7f, 1.0f);
  for (float y : {0.02f, 0.3f, 0.6f, 0.88f}) p.in(hoop).prism({0, y - 0.02f, 0}, {0, y + 0.02f, 0}, 0.3f, 12);
  p.in(palette::steel).prism({0.12f, 0.9f, 0}, {0.12f, 0.92f, 0}, 0.04f, 8);  // bung
  return p.finish(name);
}

// 1.6 m long, 0.8 m high, 0.6 m deep: three courses of bags, staggered.
eng::Model sandbags() {
  Parts p;
  const glm::vec4 dark = palette::sandbag * glm::vec4(0.85f, 0.85f, 0.85f, 1.0f);
  for (int row = 0; row < 3; ++row) {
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

// 6 × 2.6 × 2.4 m: a corrugated shipping container with doors at +x.
eng::Model container(glm::vec4 colour, const std::string& name) {
  Parts p;
  const glm::vec4 rib = colour * glm::vec4(0.8f, 0.8f, 0.8f, 1.0f);
  p.in(colour).box({0.0f, 1.3f, 0.0f}, {5.9f, 2.5f, 2.3f});
  for (int i = 0; i < 14; ++i) {
    const float x = -2.7f + 5.4f * static_cast<float>(i) / 13.0f;
    p.in(rib).box({x, 1.3f, 0.0f}, {0.12f, 2.4f, 2.38f});
  }
  const glm::vec4 frame = palette::charcoal;
  for (float x : {-2.97f, 2.97f}) {
    for (float z : {-1.17f, 1.17f}) p.in(frame).box({x, 1.3f, z}, {0.1f, 2.6f, 0.1f});
    p.in(frame).box({x, 0.05f, 0.0f}, {0.1f, 0.1f, 2.4f});
    p.in(frame).box({x, 2.55f, 0.0f}, {0.1f, 0.1f, 2.4f});
  }
  for (float z : {-1.17f, 1.17f}) {
    p.in(frame).box({0.0f, 0.05f, z}, {5.84f, 0.1f, 0.1f});
    p.in(frame).box({0.0f, 2.55f, z}, {5.84f, 0.1f, 0.1f});
  }
  for (float z : {-0.5f, 0.5f}) p.in(palette::steel).box({3.0f, 1.3f, z}, {0.04f, 2.3f, 0.05f});  // door bars
  return p.finish(name);
}

// 1.2 m wide, 2.2 m high, 0.2 m deep: a steel door in its frame.
eng::Model door() {
  Parts p;
  p.in(palette::charcoal).box({-0.56f, 1.1f, 0.0f}, {0.08f, 2.2f, 0.2f});
  p.in(palette::charcoal).box({0.56f, 1.1f, 0.0f}, {0.08f, 2.2f, 0.2f});
  p.in(palette::charcoal).box({0.0f, 2.16f, 0.0f}, {1.04f, 0.08f, 0.2f});
  p.in(palette::olive_dark).box({0.0f, 1.06f, 0.0f}, {1.04f, 2.12f, 0.06f});
  for (float y : {0.5f, 1.6f}) p.in(palette::olive).box({0.0f, y, 0.0f}, {0.8f, 0.7f, 0.08f});
  p.in(palette::steel).box({0.38f, 1.05f, -0.06f}, {0.14f, 0.03f, 0.05f});
  p.in(palette::steel).box({0.38f, 1.05f, 0.06f}, {0.14f, 0.03f, 0.05f});
  return p.finish("door");
}

}  // namespace

std::vector<NamedModel> prop_models() {
  std::vector<NamedModel> out;
  out.push_back({"props/crate.glb", crate()});
  out.push_back({"props/barrel_red.glb", barrel(palette::barrel_red, "barrel_red")});
  out.push_back({"props/barrel_blue.glb", barrel(palette::barrel_blue, "barrel_blue")});
  out.push_back({"props/sandbags.glb", sandbags()});
  out.push_back({"props/container_green.glb", container(palette::container_green, "container_green")});
  out.push_back({"props/container_orange.glb", container(palette::container_orange, "container_orange")});
  out.push_back({"props/door.glb", door()});
  return out;
}

}  // namespace art

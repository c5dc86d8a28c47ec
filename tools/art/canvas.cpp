/*
 * Rasterises flat shapes into an 8-bit image with straight alpha. The shape functions return
 * closures that hold copies of their arguments and tell whether a point is inside, so they can be
 * nested freely. A fill counts how many of a pixel's 16 sample points hit the shape and blends the
 * colour by that share, so later fills lie over earlier ones.
 */
#include "art/canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace art {

namespace {

std::uint8_t to_byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

Shape circle(glm::vec2 c, float r) {
  return [=](glm::vec2 p) { return glm::dot(p - c, p - c) <= r * r; };
}

Shape ring(glm::vec2 c, float outer, float inner) {
  return [=](glm::vec2 p) {
    const float d = glm::dot(p - c, p - c);
    return d <= outer * outer && d >= inner * inner;
  };
}

Shape rounded_rect(glm::vec2 lo, glm::vec2 hi, float r) {
  return [=](glm::vec2 p) {
    // Clamps to the rectangle shrunk by r; the point must lie within r of the result. From (0, 0)
    // to (10, 10) with r 2, (0.5, 0.5) clamps to (2, 2), and its squared distance 4.5 exceeds 4:
    // outside.
    const glm::vec2 q = glm::clamp(p, lo + r, hi - r);
    return p.x >= lo.x && p.y >= lo.y && p.x <= hi.x && p.y <= hi.y && glm::dot(p - q, p - q) <= r * r;
  };
}

Shape polygon(std::vector<glm::vec2> pts) {
  return [pts = std::move(pts)](glm::vec2 p) {
    bool inside = false;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      const glm::vec2 a = pts[i];
      const glm::vec2 b = pts[j];
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
  };
}

Shape segment(glm::vec2 a, glm::vec2 b, float hw) {
  return [=](glm::vec2 p) {
    const glm::vec2 ab = b - a;
    // The lower bound avoids dividing by zero when a equals b; the shape is then a circle.
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    const glm::vec2 d = p - (a + ab * t);
    return glm::dot(d, d) <= hw * hw;
  };
}

Shape unite(Shape a, Shape b) {
  return [=](glm::vec2 p) { return a(p) || b(p); };
}

Shape subtract(Shape a, Shape b) {
  return [=](glm::vec2 p) { return a(p) && !b(p); };
}

void Canvas::blend(int x, int y, glm::vec4 colour, float coverage) {
  const float sa = colour.a * coverage;
  // Beyond this line sa is positive, so the division by a below is defined.
  if (sa <= 0.0f) return;
  const glm::vec4 d = glm::vec4(image_.at(x, y)) / 255.0f;
  const float a = sa + d.a * (1.0f - sa);
  // Weighting by alpha keeps edges from darkening: an opaque colour at half coverage over a
  // transparent pixel gives alpha 0.5 and the colour unchanged.
  const glm::vec3 rgb = (glm::vec3(colour) * sa + glm::vec3(d) * d.a * (1.0f - sa)) / a;
  image_.set(x, y, {to_byte(rgb.r), to_byte(rgb.g), to_byte(rgb.b), to_byte(a)});
}

void Canvas::fill(const Shape& shape, glm::vec4 colour) { fill_gradient(shape, colour, colour, 0.0f, 1.0f); }

void Canvas::fill_gradient(const Shape& shape, glm::vec4 top, glm::vec4 bottom, float y0, float y1) {
  for (int y = 0; y < image_.height; ++y) {
    const float t = std::clamp((static_cast<float>(y) + 0.5f - y0) / std::max(y1 - y0, 1e-3f), 0.0f, 1.0f);
    const glm::vec4 colour = top + (bottom - top) * t;
    for (int x = 0; x < image_.width; ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
          if (shape({static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.0f,
                     static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.0f}))
            ++hits;
        }
      }
      if (hits) blend(x, y, colour, static_cast<float>(hits) / 16.0f);
    }
  }
}

}  // namespace art

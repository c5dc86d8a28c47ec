/*
 * Draws a model into a picture on the CPU, without perspective. render_model() first turns, skins
 * and lights every triangle while gathering the bounds, because the scale that fits the model is
 * known only after the last vertex. It then fills enlarged colour and depth buffers, averages them
 * down to the asked size and adds the optional rim. blit() lays such a picture over another; both
 * work with colour not multiplied by alpha in the finished images.
 */
#include "art/raster.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace art {

namespace {

// Corners are in turned model space, with +z towards the viewer; the colour is already lit, one
// per triangle.
struct Tri {
  glm::vec3 p[3];
  glm::vec4 colour;
};

// Rounds to nearest after clamping: 0.25 gives 63.75, stored as 64.
std::uint8_t to_byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

eng::PixelImage render_model(const eng::Model& model, int width, int height, const RasterView& view,
                             const std::vector<glm::mat4>* skin) {
  // The right-hand factor acts first: yaw turns the model about its own upright axis, then pitch
  // tips it. A positive pitch brings the top towards the viewer.
  const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::radians(view.pitch_degrees), glm::vec3(1, 0, 0)) *
                         glm::rotate(glm::mat4(1.0f), glm::radians(view.yaw_degrees), glm::vec3(0, 1, 0));
  // Normals are taken after the turn, so the light stays at the viewer's upper left however the
  // model is turned.
  const glm::vec3 light = glm::normalize(glm::vec3(-0.4f, 0.8f, 0.6f));
  std::vector<Tri> tris;
  // Inverted limits let the first vertex set both. With no triangles the extent falls back to 1e-4
  // and the picture is plain background.
  glm::vec3 lo(std::numeric_limits<float>::max());
  glm::vec3 hi(std::numeric_limits<float>::lowest());
  for (const eng::ModelMesh& mesh : model.meshes) {
    const glm::vec4 base = model.materials[static_cast<std::size_t>(mesh.material)].base_colour;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      Tri t;
      for (int k = 0; k < 3; ++k) {
        const eng::ModelVertex& v = mesh.vertices[mesh.indices[i + static_cast<std::size_t>(k)]];
        glm::vec4 p(v.position, 1.0f);
        if (mesh.skinned && skin) {
          glm::vec4 sum(0.0f);
          // All four joint indices are looked up, even those with weight 0, so each must be within
          // skin.
          for (int j = 0; j < 4; ++j) sum += v.weights[j] * ((*skin)[v.joints[j]] * p);
          p = sum;
        }
        t.p[k] = glm::vec3(turn * p);
        lo = glm::min(lo, t.p[k]);
        hi = glm::max(hi, t.p[k]);
      }
      const glm::vec3 n = glm::normalize(glm::cross(t.p[1] - t.p[0], t.p[2] - t.p[0]));
      // Half the light is ambient. A face turned straight to the viewer gets about 0.5 + 0.28 +
      // 0.1 = 0.88.
      const float lit = 0.5f + 0.5f * std::max(0.0f, glm::dot(n, light)) + 0.1f * std::max(0.0f, n.z);
      t.colour = glm::vec4(glm::vec3(base) * std::min(lit, 1.15f), base.a);
      tris.push_back(t);
    }
  }
  const int s = std::max(1, view.supersample);
  const int w = width * s;
  const int h = height * s;
  std::vector<glm::vec4> colour(static_cast<std::size_t>(w * h), view.background);
  // Larger z is nearer, so the buffer starts at the lowest value.
  std::vector<float> depth(static_cast<std::size_t>(w * h), std::numeric_limits<float>::lowest());
  // Fit the model's turned bounds into the picture, keeping its proportions.
  const glm::vec2 extent = glm::max(glm::vec2(hi - lo), glm::vec2(1e-4f));
  const float usable_w = static_cast<float>(w) * (1.0f - 2.0f * view.margin);
  const float usable_h = static_cast<float>(h) * (1.0f - 2.0f * view.margin);
  // The tighter direction sets one scale for both axes; the other is left with wider margins.
  const float scale = std::min(usable_w / extent.x, usable_h / extent.y);
  const glm::vec2 mid = (glm::vec2(lo) + glm::vec2(hi)) * 0.5f;
  const auto screen = [&](glm::vec3 p) {
    return glm::vec3((p.x - mid.x) * scale + static_cast<float>(w) * 0.5f,
                     static_cast<float>(h) * 0.5f - (p.y - mid.y) * scale, p.z);
  };
  for (const Tri& t : tris) {
    const glm::vec3 a = screen(t.p[0]);
    const glm::vec3 b = screen(t.p[1]);
    const glm::vec3 c = screen(t.p[2]);
    // Seen from +z, a front face is counter-clockwise; the y flip makes it clockwise on screen.
    const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    // This drops back faces and edge-on ones, and keeps the divisions by area away from zero.
    // Inside a front face both the edge products and area are negative, so the weights come out
    // positive.
    if (area >= 0.0f) continue;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const float px = static_cast<float>(x) + 0.5f;
        const float py = static_cast<float>(y) + 0.5f;
        const float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
        const float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
        const float w2 = 1.0f - w0 - w1;
        if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
        const float z = w0 * a.z + w1 * b.z + w2 * c.z;
        const auto i = static_cast<std::size_t>(y * w + x);
        // On equal depth the triangle drawn first stays. Nearer colours replace, alpha included;
        // nothing is blended here.
        if (z <= depth[i]) continue;
        depth[i] = z;
        colour[i] = t.colour;
      }
    }
  }
  eng::PixelImage out(width, height);
  // The rim pass reads these values instead of the picture's alpha, which it overwrites as it
  // goes; otherwise the rim would spread from pixel to pixel.
  std::vector<float> alpha(static_cast<std::size_t>(width * height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      glm::vec4 sum(0.0f);
      for (int sy = 0; sy < s; ++sy) {
        for (int sx = 0; sx < s; ++sx) {
          const glm::vec4 c = colour[static_cast<std::size_t>((y * s + sy) * w + x * s + sx)];
          // Weighting by alpha keeps empty samples from tinting edges. With one opaque red sample
          // in four, the sums average to 0.25 red and 0.25 alpha; dividing gives full red at alpha
          // 0.25.
          sum += glm::vec4(glm::vec3(c) * c.a, c.a);
        }
      }
      sum /= static_cast<float>(s * s);
      const glm::vec3 rgb = sum.a > 0.0f ? glm::vec3(sum) / sum.a : glm::vec3(0.0f);
      out.set(x, y, {to_byte(rgb.r), to_byte(rgb.g), to_byte(rgb.b), to_byte(sum.a)});
      alpha[static_cast<std::size_t>(y * width + x)] = sum.a;
    }
  }
  if (view.outline.a > 0.0f) {
    // A one-pixel rim around the silhouette, under the model's own pixels.
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        float near = 0.0f;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx;
            const int ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < width && ny < height)
              near = std::max(near, alpha[static_cast<std::size_t>(ny * width + nx)]);
          }
        }
        const float own = alpha[static_cast<std::size_t>(y * width + x)];
        // The rim fills only what the pixel leaves uncovered: own alpha 0.25 beside an opaque
        // pixel, with an opaque outline, gives 0.75 rim. An opaque background therefore shows
        // none.
        const float rim = near * view.outline.a * (1.0f - own);
        if (rim <= 0.0f) continue;
        const glm::u8vec4 p = out.at(x, y);
        const float a = own + rim;
        const glm::vec3 rgb = (glm::vec3(p) / 255.0f * own + glm::vec3(view.outline) * rim) / a;
        out.set(x, y, {to_byte(rgb.r), to_byte(rgb.g), to_byte(rgb.b), to_byte(a)});
      }
    }
  }
  return out;
}

void blit(eng::PixelImage& dst, const eng::PixelImage& src, int x, int y) {
  for (int sy = 0; sy < src.height; ++sy) {
    for (int sx = 0; sx < src.width; ++sx) {
      const int dx = x + sx;
      const int dy = y + sy;
      // Parts of src outside dst are skipped, so x and y may be negative.
      if (dx < 0 || dy < 0 || dx >= dst.width || dy >= dst.height) continue;
      const glm::vec4 s = glm::vec4(src.at(sx, sy)) / 255.0f;
      const glm::vec4 d = glm::vec4(dst.at(dx, dy)) / 255.0f;
      // Source over destination: alpha 0.25 over an opaque pixel stays opaque, with a quarter of
      // the new colour. The test on a avoids dividing by zero where both are empty.
      const float a = s.a + d.a * (1.0f - s.a);
      const glm::vec3 rgb = a > 0.0f ? (glm::vec3(s) * s.a + glm::vec3(d) * d.a * (1.0f - s.a)) / a : glm::vec3(0.0f);
      dst.set(dx, dy, {to_byte(rgb.r), to_byte(rgb.g), to_byte(rgb.b), to_byte(a)});
    }
  }
}

}  // namespace art

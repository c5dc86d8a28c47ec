/*
 * Paints the level materials' pictures procedurally, with no input files and no random state. Each
 * material hands paint() a function from a pixel's position to a colour; paint() calls it once per
 * pixel and converts the result to opaque 8-bit RGBA. The functions get their variation from an
 * integer hash, either directly per block of pixels or smoothed into lattice noise and summed over
 * octaves. Fixed seeds make every run give the same pictures, and changing one redraws its
 * pattern.
 */
#include "art/textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include "art/palette.h"

namespace art {

namespace {

// Picture side in pixels. Some patterns below use fixed pixel sizes that assume 128: at 256, wood
// would get eight planks of 32 instead of four.
constexpr int kSize = 128;

// Unsigned arithmetic is needed here, as the products are meant to wrap around.
std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// Keeps the low 24 bits, which a float holds exactly, so the result runs from 0 to 1 with both
// ends included.
float hash01(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  return static_cast<float>(hash(x, y, seed) & 0xFFFFFF) / 16777215.0f;
}

// Value noise that repeats every period lattice cells; cells span kSize / period pixels.
float noise(float x, float y, int period, std::uint32_t seed) {
  const float cell = static_cast<float>(kSize) / static_cast<float>(period);
  const float fx = x / cell;
  const float fy = y / cell;
  const int ix = static_cast<int>(std::floor(fx));
  const int iy = static_cast<int>(std::floor(fy));
  const float tx = fx - static_cast<float>(ix);
  const float ty = fy - static_cast<float>(iy);
  // Wrapping the cell index makes the right edge meet the left: with period 4, index 4 reads cell
  // 0. The second modulo is for negative indices, where % gives a negative remainder: -1 becomes
  // 3.
  const auto at = [&](int cx, int cy) {
    const auto wx = static_cast<std::uint32_t>(((cx % period) + period) % period);
    const auto wy = static_cast<std::uint32_t>(((cy % period) + period) % period);
    return hash01(wx, wy, seed);
  };
  // Smoothstep weights have zero slope at the lattice points, which hides the creases plain linear
  // blending would show there.
  const float sx = tx * tx * (3.0f - 2.0f * tx);
  const float sy = ty * ty * (3.0f - 2.0f * ty);
  const float a = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * sx;
  const float b = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * sx;
  return a + (b - a) * sy;
}

// Octaves of noise from period base upwards, in 0..1.
float fbm(float x, float y, int base, int octaves, std::uint32_t seed) {
  float sum = 0.0f;
  float weight = 0.5f;
  float total = 0.0f;
  int period = base;
  for (int o = 0; o < octaves; ++o) {
    // The seed moves with each octave so that the finer layers don't repeat the coarser one's
    // values.
    sum += noise(x, y, period, seed + static_cast<std::uint32_t>(o) * 101u) * weight;
    total += weight;
    weight *= 0.5f;
    period *= 2;
  }
  // Dividing by the weights used keeps the range at 0..1 for any octave count: three octaves weigh
  // 0.5 + 0.25 + 0.125 = 0.875. With no octaves this would be 0 / 0.
  return sum / total;
}

glm::vec3 rgb(glm::vec4 c) { return glm::vec3(c); }

eng::PixelImage paint(const std::function<glm::vec3(float, float)>& colour_at) {
  eng::PixelImage image(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Samples at pixel centres. The clamp matters because highlights may push a channel past 1,
      // which would not fit the 8-bit cast.
      const glm::vec3 c = glm::clamp(colour_at(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f),
                                     glm::vec3(0.0f), glm::vec3(1.0f));
      image.set(
          x, y,
          {static_cast<std::uint8_t>(std::lround(c.r * 255.0f)), static_cast<std::uint8_t>(std::lround(c.g * 255.0f)),
           static_cast<std::uint8_t>(std::lround(c.b * 255.0f)), 255});
    }
  }
  return image;
}

// Scales the base by broad mottling and a per-pixel grain, at most 0.7 × amount either way: an
// amount of 0.2 keeps the factor within 0.86..1.14.
glm::vec3 speckled(glm::vec3 base, float x, float y, float amount, std::uint32_t seed) {
  const float n = fbm(x, y, 8, 4, seed) - 0.5f;
  const float grain = hash01(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed + 7u) - 0.5f;
  return base * (1.0f + n * amount + grain * amount * 0.4f);
}

eng::PixelImage brick() {
  // Four courses of two bricks, each course shifted by half a brick; mortar between.
  return paint([](float x, float y) {
    const float course_h = kSize / 4.0f;
    const int course = static_cast<int>(y / course_h);
    const float shift = course % 2 ? kSize / 4.0f : 0.0f;
    // Wrapping after the shift gives both halves of a brick cut by the tile's edge the same
    // column, hence the same tint: in course 1, x = 100 becomes 4 and x = 20 becomes 52, both
    // column 0.
    const float bx = std::fmod(x + shift, static_cast<float>(kSize));
    const int column = static_cast<int>(bx / (kSize / 2.0f));
    const float in_x = std::fmod(bx, kSize / 2.0f);
    const float in_y = std::fmod(y, course_h);
    const bool mortar = in_x < 3.0f || in_y < 3.0f;
    if (mortar) return speckled({0.7f, 0.68f, 0.62f}, x, y, 0.2f, 11u);
    const float tint = hash01(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(course), 5u);
    const glm::vec3 base = glm::vec3(0.62f, 0.3f, 0.22f) * (0.85f + 0.3f * tint);
    // Distance to the nearest side of the brick, past the 3 pixels of mortar at its left and top;
    // the outer 2 pixels are darkened.
    const float edge = std::min({in_x - 3.0f, in_y - 3.0f, kSize / 2.0f - in_x, course_h - in_y});
    return speckled(base, x, y, 0.35f, 3u) * (edge < 2.0f ? 0.9f : 1.0f);
  });
}

eng::PixelImage concrete() {
  return paint([](float x, float y) {
    glm::vec3 c = speckled({0.6f, 0.6f, 0.58f}, x, y, 0.25f, 21u);
    // Form-work seams on the tile's edges and a few darker pits.
    if (x < 1.5f || y < 1.5f) c *= 0.82f;
    // One hash per 3 × 3 pixel block, so about 1.5% of the blocks become pits.
    if (hash01(static_cast<std::uint32_t>(x / 3), static_cast<std::uint32_t>(y / 3), 23u) > 0.985f) c *= 0.75f;
    return c;
  });
}

eng::PixelImage sand() {
  return paint([](float x, float y) {
    // A wave every 16 pixels, eight to the tile, bent by up to 6 pixels of noise so the ripples
    // wander.
    const float ripple = std::sin((y + 6.0f * fbm(x, y, 4, 2, 31u)) * 6.2831853f / 16.0f) * 0.04f;
    return speckled(rgb(palette::tan) * 1.08f, x, y, 0.18f, 33u) * (1.0f + ripple);
  });
}

eng::PixelImage metal() {
  // A steel plate with raised diamond tread and a seam.
  return paint([](float x, float y) {
    glm::vec3 c = glm::vec3(0.52f, 0.54f, 0.56f) * (0.95f + 0.1f * noise(x, y * 0.1f, 32, 41u));
    const float u = std::fmod(x, 16.0f) - 8.0f;
    // Odd columns are shifted by half a cell to stagger the treads; eight columns, an even number,
    // let the stagger carry on across the edge.
    const float v = std::fmod(y + (static_cast<int>(x / 16.0f) % 2 ? 8.0f : 0.0f), 16.0f) - 8.0f;
    // Turns the cell's axes by 45 degrees (0.7071 is 1/√2), so the tread is a diagonal bar about
    // 10 by 2.6 pixels.
    const float along = (u + v) * 0.7071f;
    const float across = (u - v) * 0.7071f;
    const bool tread = std::abs(across) < 1.3f && std::abs(along) < 5.0f;
    if (tread) c *= 1.18f;
    // Shadow along one long side of the bar, overlapping it: across runs from -2.1 to -0.5 while
    // the bar starts at -1.3.
    if (std::abs(across + 1.3f) < 0.8f && std::abs(along) < 5.0f) c *= 0.8f;
    if (x < 2.0f || y < 2.0f) c *= 0.75f;
    return c * (1.0f + (fbm(x, y, 4, 3, 43u) - 0.5f) * 0.15f);
  });
}

eng::PixelImage wood() {
  // Four vertical planks with grain.
  return paint([](float x, float y) {
    const int plank = static_cast<int>(x / 32.0f);
    const float in_x = std::fmod(x, 32.0f);
    const float tint = hash01(static_cast<std::uint32_t>(plank), 0u, 51u);
    // Seeding by plank gives neighbouring boards different grain; the sine is remapped to 0..1.
    const float grain =
        std::sin((in_x + 5.0f * fbm(x, y, 2, 3, 53u + static_cast<std::uint32_t>(plank))) * 1.3f) * 0.5f + 0.5f;
    glm::vec3 c = rgb(palette::crate_wood) * (0.85f + 0.25f * tint) * (0.9f + 0.14f * grain);
    if (in_x < 2.0f) c *= 0.6f;
    return c;
  });
}

eng::PixelImage camo() {
  // Woodland blotches: thresholds of two noise fields.
  return paint([](float x, float y) {
    const float a = fbm(x, y, 4, 3, 61u);
    const float b = fbm(x + 31.0f, y + 17.0f, 4, 3, 67u);
    glm::vec3 c = rgb(palette::olive);
    // Order decides overlaps: tan covers dark olive, and the brown below covers tan.
    if (a > 0.56f) c = rgb(palette::olive_dark);
    if (b > 0.6f) c = rgb(palette::tan_dark);
    if (a < 0.36f) c = glm::vec3(0.28f, 0.24f, 0.17f);
    return speckled(c, x, y, 0.12f, 69u);
  });
}

eng::PixelImage crate() {
  // One crate face per tile: a frame of boards around planks with a diagonal brace.
  return paint([](float x, float y) {
    const glm::vec3 plank = rgb(palette::crate_wood);
    const glm::vec3 frame = plank * 0.72f;
    const float border = 14.0f;
    const bool on_frame = x < border || y < border || x > kSize - border || y > kSize - border;
    const bool on_brace = std::abs((x - y)) < 9.0f;
    glm::vec3 c = on_frame || on_brace ? frame : plank;
    // The 100 pixels inside the frame hold four planks of 25. Testing on_frame first also keeps
    // out y below the border, where fmod turns negative and would pass as a gap.
    if (!on_frame && !on_brace && std::fmod(y - border, 25.0f) < 1.5f) c *= 0.7f;  // plank gaps
    if (on_frame && (std::abs(x - border) < 1.0f || std::abs(y - border) < 1.0f ||
                     std::abs(x - (kSize - border)) < 1.0f || std::abs(y - (kSize - border)) < 1.0f)) {
      c *= 0.75f;
    }
    const float grain = std::sin((y + 4.0f * fbm(x, y, 4, 2, 71u)) * 0.9f) * 0.04f;
    return speckled(c, x, y, 0.15f, 73u) * (1.0f + grain);
  });
}

eng::PixelImage grass() {
  return paint([](float x, float y) {
    const float patch = fbm(x, y, 4, 3, 81u);
    glm::vec3 c = glm::mix(glm::vec3(0.3f, 0.42f, 0.2f), glm::vec3(0.42f, 0.5f, 0.24f), patch);
    // Blocks one pixel wide and three tall read as upright blades; about 10% are lightened and 8%
    // darkened.
    const float blade = hash01(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y / 3.0f), 83u);
    if (blade > 0.9f) c *= 1.2f;
    if (blade < 0.08f) c *= 0.78f;
    return c;
  });
}

eng::PixelImage plaster() {
  return paint([](float x, float y) {
    glm::vec3 c = speckled({0.82f, 0.78f, 0.7f}, x, y, 0.12f, 91u);
    const float stain = fbm(x, y, 2, 3, 93u);
    if (stain > 0.62f) c *= 0.93f;
    return c;
  });
}

eng::PixelImage asphalt() {
  return paint([](float x, float y) {
    glm::vec3 c = speckled({0.25f, 0.25f, 0.26f}, x, y, 0.3f, 101u);
    // Stones are 2 × 2 pixel blocks, about 7% of them lightened.
    const float stone = hash01(static_cast<std::uint32_t>(x / 2), static_cast<std::uint32_t>(y / 2), 103u);
    if (stone > 0.93f) c *= 1.4f;
    return c;
  });
}

}  // namespace

// Written out separately from the list in material_textures(), so a material added or renamed
// there has to be changed here too.
const std::vector<std::string>& material_names() {
  static const std::vector<std::string> names = {"asphalt", "brick", "camo",    "concrete", "crate",
                                                 "grass",   "metal", "plaster", "sand",     "wood"};
  return names;
}

// Paints all the pictures anew on each call; nothing is cached.
std::vector<NamedImage> material_textures() {
  return {{"asphalt", asphalt()}, {"brick", brick()}, {"camo", camo()},   {"concrete", concrete()},
          {"crate", crate()},     {"grass", grass()}, {"metal", metal()}, {"plaster", plaster()},
          {"sand", sand()},       {"wood", wood()}};
}

}  // namespace art

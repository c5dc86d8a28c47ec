// appicon: writes the game's application icon, the picture a desktop shows for the installed
// game: a slate tile with a white sight ring and an orange chevron, clean flat shapes that stay
// readable from 16 to 256 pixels. Deterministic: the same build always writes the same bytes.
// Usage: appicon OUT.png

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/assets/png_image.h"

namespace {

constexpr int kSize = 256;
constexpr int kSamples = 4;  // per axis: 16 samples a pixel smooth the edges

struct Colour {
  float r, g, b;
};

constexpr Colour kTileTop{0.17f, 0.22f, 0.29f};
constexpr Colour kTileBottom{0.08f, 0.10f, 0.14f};
constexpr Colour kSight{0.93f, 0.94f, 0.95f};
constexpr Colour kChevron{0.91f, 0.58f, 0.15f};

struct Point {
  float x, y;
};

bool inside_rounded_square(Point p) {
  constexpr float kInset = 8.0f, kRadius = 44.0f;
  const float lo = kInset + kRadius, hi = kSize - kInset - kRadius;
  const float dx = std::max({lo - p.x, 0.0f, p.x - hi});
  const float dy = std::max({lo - p.y, 0.0f, p.y - hi});
  return p.x >= kInset && p.x <= kSize - kInset && p.y >= kInset && p.y <= kSize - kInset &&
         dx * dx + dy * dy <= kRadius * kRadius;
}

bool inside_sight(Point p) {
  const float dx = p.x - 128.0f, dy = p.y - 128.0f;
  const float r = std::sqrt(dx * dx + dy * dy);
  if (r >= 76.0f && r <= 88.0f) return true;  // the ring
  // Four ticks through the ring, with a gap in the middle for the chevron.
  const bool vertical = std::abs(dx) <= 6.0f && std::abs(dy) >= 58.0f && std::abs(dy) <= 104.0f;
  const bool horizontal = std::abs(dy) <= 6.0f && std::abs(dx) >= 58.0f && std::abs(dx) <= 104.0f;
  return vertical || horizontal;
}

// Even-odd test against a closed polygon.
template <std::size_t N>
bool inside_polygon(Point p, const std::array<Point, N>& corners) {
  bool in = false;
  for (std::size_t i = 0, j = N - 1; i < N; j = i++) {
    const Point a = corners[i], b = corners[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// A chevron pointing up, the rank mark of the lone commando.
constexpr std::array<Point, 6> kChevronCorners = {
    {{84.0f, 150.0f}, {128.0f, 104.0f}, {172.0f, 150.0f}, {172.0f, 176.0f}, {128.0f, 130.0f}, {84.0f, 176.0f}}};

// The colour and coverage of one sample point; alpha 0 outside the tile.
bool sample(Point p, Colour& out) {
  if (!inside_rounded_square(p)) return false;
  const float t = p.y / kSize;
  out = {kTileTop.r + (kTileBottom.r - kTileTop.r) * t, kTileTop.g + (kTileBottom.g - kTileTop.g) * t,
         kTileTop.b + (kTileBottom.b - kTileTop.b) * t};
  if (inside_sight(p)) out = kSight;
  if (inside_polygon(p, kChevronCorners)) out = kChevron;
  return true;
}

eng::PixelImage draw_icon() {
  eng::PixelImage image(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      float r = 0, g = 0, b = 0;
      int covered = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Point p{x + (sx + 0.5f) / kSamples, y + (sy + 0.5f) / kSamples};
          Colour c{};
          if (!sample(p, c)) continue;
          r += c.r;
          g += c.g;
          b += c.b;
          ++covered;
        }
      }
      const std::size_t i = image.index(x, y);
      if (covered > 0) {
        // Colour averaged over the covered samples (straight alpha), coverage as alpha.
        image.rgba[i + 0] = static_cast<std::uint8_t>(std::lround(r / covered * 255.0f));
        image.rgba[i + 1] = static_cast<std::uint8_t>(std::lround(g / covered * 255.0f));
        image.rgba[i + 2] = static_cast<std::uint8_t>(std::lround(b / covered * 255.0f));
      }
      image.rgba[i + 3] = static_cast<std::uint8_t>(covered * 255 / (kSamples * kSamples));
    }
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: appicon OUT.png\n");
    return 2;
  }
  std::string why;
  if (!eng::write_png(argv[1], draw_icon(), why)) {
    std::fprintf(stderr, "appicon: %s: %s\n", argv[1], why.c_str());
    return 1;
  }
  return 0;
}

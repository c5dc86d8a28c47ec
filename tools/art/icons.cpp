/*
 * Draws the game's icons, reward tiles and button and panel backgrounds from vector shapes and
 * returns them as named images. Each icon function paints flat and gradient fills onto its own
 * square canvas, back to front, so a later fill covers an earlier one. The icons then finish with
 * add_outline, which must come after the fills because it reads the finished alpha to find the
 * silhouette. The frames skip that step and paint their own border.
 */
#include "art/icons.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/vec3.hpp>

#include "art/canvas.h"
#include "art/palette.h"

namespace art {

namespace {

// The shapes below use literal coordinates in a 128-pixel square, so changing this size alone
// would move the canvas edges without rescaling the drawings.
constexpr int kIcon = 128;
// Also fills the lock's keyhole, so a new outline colour changes that too.
constexpr glm::vec4 kRim = {0.06f, 0.07f, 0.06f, 1.0f};

// Scales brightness and leaves alpha alone, so shading never changes coverage. Factors above 1
// lighten and aren't clamped here.
glm::vec4 shade(glm::vec4 c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Outer and inner corners alternate, half a point apart: five points give ten corners 36 degrees
// apart. With turn 0 the first corner points straight up, since y grows downwards.
std::vector<glm::vec2> star(glm::vec2 c, float outer, float inner, int points, float turn = 0.0f) {
  std::vector<glm::vec2> out;
  for (int i = 0; i < points * 2; ++i) {
    const float a =
        turn - glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(i) / static_cast<float>(points);
    const float r = i % 2 ? inner : outer;
    out.push_back(c + glm::vec2(std::cos(a), std::sin(a)) * r);
  }
  return out;
}

// Every size is a share of r, so one drawing serves the single coin and the piles. At r = 50 the
// face has radius 43, which leaves a 7-pixel dark edge.
void coin(Canvas& c, glm::vec2 centre, float r) {
  c.fill(circle(centre, r), palette::gold_dark);
  c.fill_gradient(circle(centre, r * 0.86f), palette::gold, shade(palette::gold, 0.85f), centre.y - r, centre.y + r);
  c.fill(ring(centre, r * 0.72f, r * 0.64f), palette::gold_dark);
  c.fill(polygon(star(centre, r * 0.5f, r * 0.22f, 5)), shade(palette::gold, 1.12f));
}

eng::PixelImage cash() {
  Canvas c(kIcon, kIcon);
  coin(c, {64, 64}, 50);
  add_outline(c.image(), kRim, 4);
  return c.image();
}

eng::PixelImage energy() {
  Canvas c(kIcon, kIcon);
  const std::vector<glm::vec2> bolt = {{74, 8}, {30, 72}, {60, 72}, {50, 120}, {98, 52}, {68, 52}, {82, 8}};
  c.fill(polygon(bolt), palette::energy_dark);
  // The same bolt shrunk towards the icon's centre leaves the dark one showing as a border. The
  // corner (74, 8) moves to about (72.2, 18.1).
  std::vector<glm::vec2> inner;
  for (const glm::vec2& p : bolt)
    inner.push_back(glm::vec2(64, 64) + (p - glm::vec2(64, 64)) * 0.82f + glm::vec2(0, 0));
  c.fill_gradient(polygon(inner), shade(palette::energy, 1.15f), palette::energy, 10, 118);
  add_outline(c.image(), kRim, 4);
  return c.image();
}

eng::PixelImage lock() {
  Canvas c(kIcon, kIcon);
  // Cutting away everything below y = 52 turns the ring into an arch whose ends meet the top of
  // the body.
  c.fill(subtract(ring({64, 52}, 32, 20), rounded_rect({20, 52}, {108, 100}, 0)), palette::steel);
  c.fill(rounded_rect({22, 52}, {106, 118}, 12), palette::gold_dark);
  c.fill_gradient(rounded_rect({28, 58}, {100, 112}, 8), palette::gold, shade(palette::gold, 0.8f), 58, 112);
  c.fill(circle({64, 80}, 9), kRim);
  c.fill(polygon({{58, 82}, {70, 82}, {74, 102}, {54, 102}}), kRim);
  add_outline(c.image(), kRim, 4);
  return c.image();
}

eng::PixelImage medikit() {
  Canvas c(kIcon, kIcon);
  // Drawn first so that the case, which starts at y = 30, hides the handle's lower end.
  c.fill(subtract(rounded_rect({42, 14}, {86, 40}, 8), rounded_rect({52, 22}, {76, 40}, 3)), palette::charcoal);
  c.fill(rounded_rect({10, 30}, {118, 114}, 14), shade(palette::white, 0.8f));
  c.fill_gradient(rounded_rect({14, 34}, {114, 110}, 11), palette::white, shade(palette::white, 0.88f), 34, 110);
  c.fill(unite(rounded_rect({52, 44}, {76, 100}, 3), rounded_rect({36, 60}, {92, 84}, 3)), palette::alert);
  add_outline(c.image(), kRim, 4);
  return c.image();
}

eng::PixelImage grenade() {
  Canvas c(kIcon, kIcon);
  c.fill(rounded_rect({30, 38}, {98, 120}, 28), palette::olive_dark);
  c.fill_gradient(rounded_rect({35, 43}, {93, 115}, 24), shade(palette::olive, 1.2f), palette::olive, 43, 115);
  for (float y : {64.0f, 88.0f}) c.fill(rounded_rect({33, y - 2}, {95, y + 2}, 1), palette::olive_dark);
  c.fill(rounded_rect({50, 22}, {78, 42}, 4), palette::gun_metal);
  c.fill(polygon({{74, 24}, {104, 34}, {100, 74}, {92, 72}, {94, 40}, {72, 32}}), palette::steel);
  c.fill(ring({38, 26}, 14, 8), palette::gold);
  add_outline(c.image(), kRim, 4);
  return c.image();
}

eng::PixelImage pause() {
  Canvas c(kIcon, kIcon);
  c.fill(rounded_rect({30, 22}, {56, 106}, 6), palette::white);
  c.fill(rounded_rect({72, 22}, {98, 106}, 6), palette::white);
  add_outline(c.image(), kRim, 4);
  return c.image();
}

eng::PixelImage settings() {
  Canvas c(kIcon, kIcon);
  std::vector<glm::vec2> teeth;
  const int n = 8;
  // Four corners per tooth: root, tip, tip, root. In a pitch of 45 degrees they fall at 0, 7.7,
  // 17.6 and 25.2 degrees, and the rest is the gap. The 0.3 added to the last two widens the tip.
  for (int i = 0; i < n * 4; ++i) {
    const float a = glm::two_pi<float>() *
                    (static_cast<float>(i / 4) + (static_cast<float>(i % 4) + (i % 4 > 1 ? 0.3f : 0.0f)) * 0.17f) /
                    static_cast<float>(n);
    const float r = (i % 4 == 1 || i % 4 == 2) ? 54.0f : 40.0f;
    teeth.push_back(glm::vec2(64, 64) + glm::vec2(std::cos(a), std::sin(a)) * r);
  }
  c.fill(subtract(polygon(teeth), circle({64, 64}, 17)), shade(palette::white, 0.92f));
  // The inner radius equals that of the hole cut above, so the hub leaves the hole open.
  c.fill(ring({64, 64}, 30, 17), palette::white);
  add_outline(c.image(), kRim, 4);
  return c.image();
}

eng::PixelImage share() {
  Canvas c(kIcon, kIcon);
  const glm::vec2 a{92, 28};
  const glm::vec2 b{34, 64};
  const glm::vec2 d{92, 100};
  c.fill(unite(segment(a, b, 6), segment(b, d, 6)), palette::white);
  for (const glm::vec2& p : {a, b, d}) c.fill(circle(p, 19), palette::white);
  add_outline(c.image(), kRim, 4);
  return c.image();
}

// Cash bundles for the daily reward tiles: more coins for bigger rewards.
eng::PixelImage cash_pile(int coins) {
  Canvas c(kIcon, kIcon);
  // One spot per coin, so coins must not exceed 6.
  const glm::vec2 spots[] = {{64, 74}, {40, 86}, {88, 86}, {52, 50}, {80, 50}, {64, 96}};
  const float r = coins == 1 ? 46.0f : coins <= 3 ? 32.0f : 26.0f;
  // Counts down so the first spot, at the front of the pile, is painted last and overlaps the
  // others.
  for (int i = coins - 1; i >= 0; --i) coin(c, coins == 1 ? glm::vec2(64, 64) : spots[i], r);
  add_outline(c.image(), kRim, 4);
  return c.image();
}

// The fill sits 4 pixels inside the edge shape, and its smaller corner radius keeps the border
// about even round the corners.
eng::PixelImage frame(glm::vec4 fill_top, glm::vec4 fill_bottom, glm::vec4 edge) {
  Canvas c(64, 64);
  c.fill(rounded_rect({1, 1}, {63, 63}, 12), edge);
  c.fill_gradient(rounded_rect({5, 5}, {59, 59}, 9), fill_top, fill_bottom, 5, 59);
  return c.image();
}

}  // namespace

// Grows the silhouette by radius pixels and lays colour underneath it, so opaque pixels stay as
// they are. The rim is cut off at the image's border, so drawings need that much margin. Work per
// pixel rises with the square of radius.
void add_outline(eng::PixelImage& image, glm::vec4 colour, int radius) {
  // Reads come from a copy, otherwise freshly written rim pixels would count as silhouette and the
  // outline would keep spreading.
  const eng::PixelImage src = image;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      float near = 0.0f;
      for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
          if (dx * dx + dy * dy > radius * radius) continue;
          const int nx = x + dx;
          const int ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= image.width || ny >= image.height) continue;
          // The strongest alpha within the disc, so a soft edge gives an equally soft rim.
          near = std::max(near, src.at(nx, ny).a / 255.0f);
        }
      }
      const glm::vec4 own = glm::vec4(src.at(x, y)) / 255.0f;
      // The rim fills just what the pixel's own alpha leaves open. A half-transparent pixel beside
      // an opaque one gets rim 0.5, ends opaque and takes an even mix of both colours.
      const float rim = near * colour.a * (1.0f - own.a);
      // Also keeps the division by a below from meeting zero.
      if (rim <= 0.0f) continue;
      const float a = own.a + rim;
      const glm::vec3 rgb = (glm::vec3(own) * own.a + glm::vec3(colour) * rim) / a;
      image.set(
          x, y,
          {static_cast<std::uint8_t>(std::lround(rgb.r * 255.0f)),
           static_cast<std::uint8_t>(std::lround(rgb.g * 255.0f)),
           static_cast<std::uint8_t>(std::lround(rgb.b * 255.0f)), static_cast<std::uint8_t>(std::lround(a * 255.0f))});
    }
  }
}

// The pressed button reverses the gradient, darker at the top than at the bottom, so it looks
// pushed in.
std::vector<NamedImage> icon_images() {
  return {{"cash", cash()},
          {"energy", energy()},
          {"lock", lock()},
          {"medikit", medikit()},
          {"grenade", grenade()},
          {"pause", pause()},
          {"settings", settings()},
          {"share", share()},
          {"reward_cash_small", cash_pile(1)},
          {"reward_cash_medium", cash_pile(3)},
          {"reward_cash_large", cash_pile(6)},
          {"button", frame(shade(palette::panel_edge, 1.1f), shade(palette::panel_edge, 0.75f),
                           shade(palette::panel_edge, 0.5f))},
          {"button_pressed", frame(shade(palette::panel_edge, 0.7f), shade(palette::panel_edge, 0.9f),
                                   shade(palette::panel_edge, 0.45f))},
          {"panel", frame(shade(palette::panel, 1.15f), palette::panel, palette::panel_edge)}};
}

}  // namespace art

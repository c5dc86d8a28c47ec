#include "art/touch_controls.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "art/canvas.h"
#include "art/palette.h"

namespace art {

namespace {

constexpr int kSize = 256;
constexpr glm::vec2 kCentre{128.0f, 128.0f};
constexpr float kOuter = 124.0f;
constexpr float kRimWidth = 10.0f;

glm::vec4 with_alpha(glm::vec4 c, float a) { return {c.r, c.g, c.b, a}; }

// The part of a ring between two angles (radians, clockwise from the right on the y-down canvas).
Shape arc(glm::vec2 centre, float outer, float inner, float from, float to) {
  return [=](glm::vec2 p) {
    const glm::vec2 d = p - centre;
    const float r2 = d.x * d.x + d.y * d.y;
    if (r2 > outer * outer || r2 < inner * inner) return false;
    float a = std::atan2(d.y, d.x);
    while (a < from) a += glm::two_pi<float>();
    return a <= to;
  };
}

glm::vec2 on_circle(float radius, float angle) {
  return kCentre + glm::vec2(std::cos(angle), std::sin(angle)) * radius;
}

// Every button's ground: a see-through dark disc inside a rim of the accent colour.
Canvas button_disc(glm::vec4 rim) {
  Canvas c(kSize, kSize);
  c.fill(circle(kCentre, kOuter - kRimWidth), with_alpha(palette::charcoal, 0.62f));
  c.fill(ring(kCentre, kOuter, kOuter - kRimWidth), rim);
  return c;
}

const glm::vec4 kPictogram = palette::white;
const glm::vec4 kRimLight = with_alpha(palette::white, 0.9f);

eng::PixelImage fire() {
  Canvas c = button_disc(palette::alert);
  // A cartridge standing up: the bullet's head, a gap, the case and its rim.
  c.fill(polygon({{106, 124}, {106, 98}, {116, 76}, {128, 64}, {140, 76}, {150, 98}, {150, 124}}), kPictogram);
  c.fill(rounded_rect({102, 132}, {154, 190}, 4), kPictogram);
  c.fill(rounded_rect({96, 194}, {160, 206}, 3), kPictogram);
  return c.image();
}

eng::PixelImage aim() {
  Canvas c = button_disc(kRimLight);
  // A reticle: a circle broken by four ticks, with a dot in the middle.
  Shape ticks = segment({128, 56}, {128, 96}, 6);
  ticks = unite(ticks, segment({128, 160}, {128, 200}, 6));
  ticks = unite(ticks, segment({56, 128}, {96, 128}, 6));
  ticks = unite(ticks, segment({160, 128}, {200, 128}, 6));
  c.fill(unite(ring(kCentre, 56, 44), ticks), kPictogram);
  c.fill(circle(kCentre, 9), kPictogram);
  return c.image();
}

eng::PixelImage reload() {
  Canvas c = button_disc(kRimLight);
  // Most of a circle turning clockwise, the arrowhead at its open end.
  const float from = -glm::half_pi<float>() + 0.55f;
  const float to = from + glm::two_pi<float>() - 1.1f;
  c.fill(arc(kCentre, 60, 44, from, to), kPictogram);
  const glm::vec2 tip = on_circle(52, to);
  const glm::vec2 along = glm::vec2(-std::sin(to), std::cos(to));  // the way the arc runs
  const glm::vec2 out = glm::vec2(std::cos(to), std::sin(to));
  c.fill(polygon({tip + out * 24.0f - along * 4.0f, tip - out * 24.0f - along * 4.0f, tip + along * 26.0f}),
         kPictogram);
  return c.image();
}

eng::PixelImage jump() {
  Canvas c = button_disc(kRimLight);
  // An arrow leaving the ground.
  c.fill(polygon({{128, 54}, {182, 112}, {74, 112}}), kPictogram);
  c.fill(rounded_rect({110, 108}, {146, 166}, 3), kPictogram);
  c.fill(rounded_rect({76, 184}, {180, 200}, 6), kPictogram);
  return c.image();
}

eng::PixelImage crouch() {
  Canvas c = button_disc(kRimLight);
  // An arrow going down onto the ground.
  c.fill(rounded_rect({110, 56}, {146, 118}, 3), kPictogram);
  c.fill(polygon({{74, 112}, {182, 112}, {128, 168}}), kPictogram);
  c.fill(rounded_rect({76, 184}, {180, 200}, 6), kPictogram);
  return c.image();
}

eng::PixelImage grenade() {
  Canvas c = button_disc(palette::olive);
  // The hand grenade of the HUD, as a white silhouette: body, fuse head, lever and ring.
  const Shape grooves = unite(rounded_rect({92, 140}, {164, 146}, 2), rounded_rect({92, 166}, {164, 172}, 2));
  c.fill(subtract(rounded_rect({90, 108}, {166, 202}, 32), grooves), kPictogram);
  c.fill(rounded_rect({112, 86}, {144, 104}, 4), kPictogram);
  c.fill(polygon({{140, 86}, {174, 98}, {170, 140}, {160, 138}, {162, 104}, {138, 96}}), kPictogram);
  c.fill(ring({98, 84}, 17, 10), kPictogram);
  return c.image();
}

eng::PixelImage switch_weapon() {
  Canvas c = button_disc(kRimLight);
  // Two arrows, one each way: the next gun comes in as this one goes out.
  c.fill(rounded_rect({66, 92}, {164, 112}, 3), kPictogram);
  c.fill(polygon({{158, 72}, {194, 102}, {158, 132}}), kPictogram);
  c.fill(rounded_rect({92, 144}, {190, 164}, 3), kPictogram);
  c.fill(polygon({{98, 124}, {62, 154}, {98, 184}}), kPictogram);
  return c.image();
}

eng::PixelImage stick() {
  Canvas c(kSize, kSize);
  // The stick's reach: a faint disc inside a rim, with a notch at each of the four ways.
  c.fill(circle(kCentre, kOuter - kRimWidth), with_alpha(palette::charcoal, 0.4f));
  c.fill(ring(kCentre, kOuter, kOuter - kRimWidth), kRimLight);
  for (int i = 0; i < 4; ++i) {
    const float a = glm::half_pi<float>() * static_cast<float>(i);
    const glm::vec2 side(-std::sin(a), std::cos(a));
    const glm::vec2 tip = on_circle(102, a);
    const glm::vec2 base = on_circle(84, a);
    c.fill(polygon({tip, base + side * 14.0f, base - side * 14.0f}), with_alpha(palette::white, 0.8f));
  }
  return c.image();
}

eng::PixelImage knob() {
  Canvas c(kSize, kSize);
  c.fill(circle(kCentre, kOuter), with_alpha(palette::charcoal, 0.85f));
  c.fill_gradient(circle(kCentre, kOuter - 12), palette::white, palette::steel, 16, 240);
  c.fill(ring(kCentre, 64, 56), with_alpha(palette::steel, 0.8f));
  return c.image();
}

}  // namespace

std::vector<NamedImage> touch_control_images() {
  return {{"touch_stick", stick()},   {"touch_knob", knob()},       {"touch_fire", fire()},
          {"touch_aim", aim()},       {"touch_reload", reload()},   {"touch_jump", jump()},
          {"touch_crouch", crouch()}, {"touch_grenade", grenade()}, {"touch_switch", switch_weapon()}};
}

}  // namespace art

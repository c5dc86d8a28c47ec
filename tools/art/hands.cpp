#include "art/hands.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace art {

namespace {

// One finger: where it sits across the palm (as a share of the thumb side), its width and
// thickness, and how far round the bar its tip reaches, in degrees from the palm.
struct Finger {
  float across;
  float width;
  float thickness;
  float tip_degrees;
};

// Index to little finger.
constexpr Finger kFingers[] = {{0.0285f, 0.017f, 0.017f, 182.0f},
                               {0.0095f, 0.018f, 0.018f, 192.0f},
                               {-0.0095f, 0.017f, 0.017f, 182.0f},
                               {-0.0285f, 0.015f, 0.015f, 166.0f}};
// Where the fingers leave the palm (the knuckles) and where the first segment ends, in degrees
// round the bar from the palm surface.
constexpr float kKnuckleDegrees = 25.0f;
constexpr float kMiddleDegrees = 105.0f;

// The palm: from the wrist to the knuckles along y, its back behind the palm surface.
constexpr float kPalmWrist = -0.068f;
constexpr float kPalmKnuckles = 0.016f;
constexpr float kPalmThickness = 0.022f;
constexpr float kPalmWidth = 0.078f;

// A point at angle degrees round the bar and radius from its centre line, z across.
glm::vec3 round_bar(float degrees, float radius, float z) {
  const float a = glm::radians(degrees);
  return {kGripRadius - radius * std::cos(a), radius * std::sin(a), z};
}

// A segment of a finger: the ring sector between two angles round the bar, the inner face on the
// bar and thickness tapering from t0 to t1. Its faces are flat (the inner and outer ones run
// along z), so the piece is convex.
Corners finger_segment(float from, float to, float z, float width, float t0, float t1) {
  Corners c;
  for (int i = 0; i < 8; ++i) {
    const bool far_end = i & 4;
    const float t = far_end ? t1 : t0;
    const float radius = kGripRadius + ((i & 2) ? t : 0.0f);
    const float side = (i & 1) ? 0.5f : -0.5f;
    c[static_cast<std::size_t>(i)] = round_bar(far_end ? to : from, radius, z + side * width);
  }
  return c;
}

// A block from a to b with a rectangular cross-section, its thickness along `facing` (made square
// to the bone) and its width across both; end_scale narrows it towards b.
Corners bone(glm::vec3 a, glm::vec3 b, glm::vec3 facing, float width, float thickness, float end_scale = 1.0f) {
  const glm::vec3 along = glm::normalize(b - a);
  const glm::vec3 t = glm::normalize(facing - along * glm::dot(facing, along));
  const glm::vec3 w = glm::cross(along, t);
  Corners c;
  for (int i = 0; i < 8; ++i) {
    const bool far_end = i & 4;
    const float s = far_end ? end_scale : 1.0f;
    const glm::vec3 base = far_end ? b : a;
    c[static_cast<std::size_t>(i)] =
        base + w * (((i & 1) ? 0.5f : -0.5f) * width * s) + t * (((i & 2) ? 0.5f : -0.5f) * thickness * s);
  }
  return c;
}

}  // namespace

void gripping_hand(MeshBuilder& skin, const glm::mat4& palm, float thumb_side) {
  skin.set_place(palm);
  // The palm, a little narrower at the wrist; its surface is x = 0.
  skin.block(tapered_corners({-kPalmThickness * 0.5f, (kPalmWrist + kPalmKnuckles) * 0.5f, 0.0f},
                             {kPalmThickness, kPalmKnuckles - kPalmWrist, kPalmWidth * 0.9f}, {1.0f, 1.0f / 0.9f}));
  for (const Finger& f : kFingers) {
    const float z = f.across * thumb_side;
    skin.block(finger_segment(kKnuckleDegrees, kMiddleDegrees, z, f.width, f.thickness, f.thickness * 0.95f));
    skin.block(
        finger_segment(kMiddleDegrees, f.tip_degrees, z, f.width * 0.94f, f.thickness * 0.95f, f.thickness * 0.75f));
  }
  // The thumb: from its root at the heel of the palm on the thumb's side, round the wrist's side
  // of the bar, its tip over the first two fingers' tips.
  const glm::vec3 root{-0.011f, -0.042f, 0.034f * thumb_side};
  const glm::vec3 knuckle{0.006f, -0.038f, 0.04f * thumb_side};
  const glm::vec3 tip{0.04f, -0.017f, 0.016f * thumb_side};
  // Flat against the bar: thick in y, wide along it.
  const glm::vec3 off_bar{0.0f, -1.0f, 0.0f};
  skin.block(bone(root, knuckle, off_bar, 0.026f, 0.022f, 0.85f));
  skin.block(bone(knuckle, tip, off_bar, 0.02f, 0.017f, 0.8f));
  skin.set_place(glm::mat4(1.0f));
}

}  // namespace art

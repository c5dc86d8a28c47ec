#pragma once
// Short-lived things that only look: particles (sparks, smoke, dust, flashes), decals that fade,
// point lights of a few frames and camera shake. They move with game time (a paused game freezes
// them) and never touch the game's own randomness. The scene view gathers what is alive.

#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/random/random.h"

namespace eng {

struct SceneView;

struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  float gravity = 0.0f;  // metres per second squared, downwards
  float drag = 0.0f;     // share of the speed lost per second
  float size = 0.1f;     // metres across at birth
  float growth = 0.0f;   // metres added per second
  glm::vec4 colour{1.0f};
  float life = 0.5f;    // seconds; it fades out over its life
  float streak = 0.0f;  // seconds of motion drawn behind it (a spark's or a tracer's tail)
  bool additive = false;
  float age = 0.0f;
};

struct Decal {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  float size = 0.12f;
  glm::vec4 colour{0.05f, 0.05f, 0.05f, 0.85f};
  float life = 8.0f;  // fades over the last quarter
  float age = 0.0f;
};

struct FlashLight {
  glm::vec3 position{0.0f};
  float radius = 4.0f;
  glm::vec3 colour{1.0f};
  float life = 0.06f;
  float age = 0.0f;
};

class EffectField : public Component {
 public:
  static constexpr std::size_t kMaxParticles = 1500;
  static constexpr std::size_t kMaxDecals = 64;
  static constexpr std::size_t kMaxLights = 4;

  std::string_view class_name() const override { return "EffectField"; }
  void update() override { step(world_delta()); }

  // Share of requested particles that are spawned (the quality's effect density).
  float density = 1.0f;

  // Spawns count particles made by make(index); fewer with a lower density, at least one.
  template <class Make>
  void burst(int count, Make make) {
    const int n = scaled(count);
    for (int i = 0; i < n; ++i) add(make(i, random_));
  }
  // The same for an effect at where: far from the eye, where its particles are a few pixels
  // each, fewer still (down to one beyond kFarMetres); none of it beyond kNoneMetres.
  template <class Make>
  void burst_at(glm::vec3 where, int count, Make make) {
    const int n = scaled_at(where, count);
    for (int i = 0; i < n; ++i) add(make(i, random_));
  }
  static constexpr float kFullMetres = 12.0f;
  static constexpr float kFarMetres = 50.0f;
  static constexpr float kNoneMetres = 90.0f;
  // Where the camera is; bursts at a distance are thinned from it.
  void set_eye(glm::vec3 eye) {
    eye_ = eye;
    has_eye_ = true;
  }
  // How many of count particles a burst at where spawns.
  int scaled_at(glm::vec3 where, int count) const;
  void add(const Particle& p);
  void add(const Decal& d);
  void add(const FlashLight& l);
  // Shakes the camera by up to amplitude metres, dying away over seconds.
  void shake(float amplitude, float seconds);
  // Shows for seconds which way harm came from (a world point), as a marker around the centre.
  void mark_hit_from(glm::vec3 from, float seconds = 1.2f);

  // A colour over the whole view this frame (a hit's red, a heal's green); alpha 0 for none.
  glm::vec4 screen_tint{0.0f};

  // Advances everything by dt seconds and drops what has died.
  void step(float dt);
  // Adds what is alive to the scene: sprites, lights (the strongest few) and the shake.
  void gather(SceneView& scene) const;

  std::size_t particles() const { return particles_.size(); }
  std::size_t decals() const { return decals_.size(); }
  std::size_t lights() const { return lights_.size(); }
  Random& random() { return random_; }

 private:
  float world_delta() const;
  int scaled(int count) const;

  std::vector<Particle> particles_;
  std::vector<Decal> decals_;
  std::vector<FlashLight> lights_;
  struct HitMark {
    glm::vec3 from;
    float life;
    float age;
  };
  std::vector<HitMark> marks_;
  float shake_amplitude_ = 0.0f;
  float shake_left_ = 0.0f;
  float shake_seconds_ = 0.0f;
  float clock_ = 0.0f;
  glm::vec3 eye_{0.0f};
  bool has_eye_ = false;
  Random random_{0x5eed};
};

}  // namespace eng

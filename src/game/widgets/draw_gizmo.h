#pragma once
// Marks its object's position with a coloured sphere in a scene editor's drawing pass. The
// running game has no such pass, so there the component does nothing at all.

#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"

namespace game {

struct GizmoSphere {
  glm::vec3 center{0.0f};
  float radius = 0.0f;
  glm::vec4 colour{1.0f};
};

// What an editor's drawing pass collects: solid spheres in the colour set when each was drawn.
class Gizmos {
 public:
  glm::vec4 colour{1.0f};

  // Adds a solid sphere in the current colour.
  void draw_sphere(const glm::vec3& center, float radius) { spheres_.push_back({center, radius, colour}); }
  const std::vector<GizmoSphere>& spheres() const { return spheres_; }

 private:
  std::vector<GizmoSphere> spheres_;
};

class DrawGizmo : public eng::Script<DrawGizmo> {
 public:
  static constexpr std::string_view kClassName = "DrawGizmo";

  glm::vec4 col{1.0f};  // colour of the marker sphere

  // Editor drawing pass only: a solid sphere of radius 0.5 in col at the object's world position.
  void on_draw_gizmos(Gizmos& gizmos) const;
};

}  // namespace game

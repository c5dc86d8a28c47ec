/*
 * Sets the colour before drawing, since draw_sphere copies the current one into the sphere it
 * stores.
 */
#include "game/widgets/draw_gizmo.h"

#include "engine/core/object.h"

namespace game {

namespace {
constexpr float kMarkerRadius = 0.5f;
}  // namespace

void DrawGizmo::on_draw_gizmos(Gizmos& gizmos) const {
  gizmos.colour = col;
  gizmos.draw_sphere(object().world_position(), kMarkerRadius);
}

}  // namespace game

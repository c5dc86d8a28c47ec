#pragma once
// Draws a frame through a Renderer: the background, the 3D view from the "MainCamera" (when there
// is one), then each element of collect_ui_elements() in order (image, slider, text), scroll views clipped to
// their viewports, the menu focus's frame, and the frame's immediate-mode GUI labels on top of
// everything. A painter kept from frame to frame reuses its lists: a steady frame allocates nothing.

#include <glm/vec4.hpp>

#include "engine/render/scene_view.h"
#include "engine/render/ui_walk.h"

namespace eng {

class Renderer;
class World;

class UiPainter {
 public:
  glm::vec4 background{0.07f, 0.09f, 0.12f, 1.0f};
  glm::vec4 slider_fill{0.22f, 0.62f, 0.95f, 1.0f};
  glm::vec4 slider_handle{0.92f, 0.94f, 0.97f, 1.0f};
  // Multiplies the colour of a button that is not interactable.
  glm::vec4 disabled_tint{0.6f, 0.6f, 0.6f, 0.5f};
  // The frame round the control the D-pad or arrow keys have focused.
  glm::vec4 focus_frame{1.0f, 0.8f, 0.25f, 1.0f};

  // A whole frame of the given size: begin, background, UI, GUI labels, end.
  void paint_frame(World& world, Renderer& renderer, int width, int height);
  // Over the 3D view: its screen tint and hit markers.
  void paint_overlay(const SceneView& scene, Renderer& renderer, int width, int height) const;
  // The UI and the GUI labels into a frame already begun.
  void paint_ui(World& world, Renderer& renderer, int width, int height);

 private:
  void paint_focus(const Rect& rect, Renderer& renderer, float scale) const;

  // The last frame's 3D view and UI walk, whose storage the next frame's are written into.
  SceneView scene_;
  UiWalkStorage ui_;
};

}  // namespace eng

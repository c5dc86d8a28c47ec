#pragma once
// Where the main thread's time went in one frame, measured by the world around its phases (and
// by the draw hook for the UI's share of drawing). Only read by benchmarks and the console: the
// game never acts on it, so headless runs stay repeatable.

namespace eng {

struct FrameTimings {
  double logic = 0.0;       // seconds: input, start, per-frame and late steps, routines, timed calls, destruction
  double physics = 0.0;     // fixed steps: the scripts' fixed steps and the physics world's
  double ui = 0.0;          // the immediate-mode GUI pass and the UI part of drawing
  double drawing = 0.0;     // the rest of the draw hook: the 3D view and handing the frame to the GPU
  double scene_load = 0.0;  // a scene load at the frame's end (also counted in logic)

  double total() const { return logic + physics + ui + drawing; }
  FrameTimings& operator+=(const FrameTimings& o) {
    logic += o.logic;
    physics += o.physics;
    ui += o.ui;
    drawing += o.drawing;
    scene_load += o.scene_load;
    return *this;
  }
};

}  // namespace eng

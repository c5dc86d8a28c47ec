#pragma once
// Where the main thread's time went in one frame, measured by the world around its phases (and
// by the draw hook for the UI's share of drawing, and by a window's host for the swap). Only read
// by benchmarks and the console: the game never acts on it, so headless runs stay repeatable.
//
// A software rasteriser shades vertices inside our draw calls on the main thread and makes it
// sleep while its own threads catch up, so drawing and the swap each say how much of their time
// the main thread spent asleep (measured as wall time less the thread's CPU time): the rest is
// our own submission.

namespace eng {

struct FrameTimings {
  double logic = 0.0;            // seconds: input, start, per-frame and late steps, routines, timed calls, destruction
  double physics = 0.0;          // fixed steps: the scripts' fixed steps and the physics world's
  double ui = 0.0;               // the immediate-mode GUI pass and the UI part of drawing
  double drawing = 0.0;          // the rest of the draw hook: the 3D view and handing the frame to the GPU
  double drawing_waiting = 0.0;  // of the draw hook (drawing and its UI part), asleep: waiting for the driver
  double present = 0.0;          // a window's swap after the frame (0 without a window)
  double present_waiting = 0.0;  // of the swap, asleep: waiting for the driver to finish the frame
  double scene_load = 0.0;       // a scene load at the frame's end (also counted in logic)

  double total() const { return logic + physics + ui + drawing + present; }
  FrameTimings& operator+=(const FrameTimings& o) {
    logic += o.logic;
    physics += o.physics;
    ui += o.ui;
    drawing += o.drawing;
    drawing_waiting += o.drawing_waiting;
    present += o.present;
    present_waiting += o.present_waiting;
    scene_load += o.scene_load;
    return *this;
  }
};

}  // namespace eng

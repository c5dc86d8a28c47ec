#pragma once
// The developer console's measuring commands, which bench/game_bench.sh reads: where the main
// thread's frame time goes, heap allocations per frame (in the counting build), memory, the last
// scene load, the first drawn frame, the CPU an idle game takes, and a survival wave of N enemies.

#include <functional>
#include <optional>
#include <string>

#include "engine/render/render_thread.h"

namespace app {

class Console;

struct PerfHooks {
  // When the first frame was drawn, in seconds since the Unix epoch; nothing before it was.
  std::function<std::optional<double>()> first_drawn;
  // The start-up's steps and their times, as one line (StartupTrace::summary).
  std::function<std::string()> startup;
  // Headless only: while on, each frame draws itself off-screen inside the frame, so that
  // "timings N draw" counts drawing as a window's frame does.
  std::function<bool(bool on)> draw_in_frames;
  // A window drawn on a render thread: that thread's time since the last call (after the frame in
  // flight); nothing when the main thread draws and swaps itself.
  std::function<std::optional<eng::RenderThreadTimings>()> render_thread;
};

// Adds "timings N [draw]", "allocs N", "memory", "sceneload", "firstframe", "startup",
// "cpu SECONDS" and "spawn N".
void add_perf_commands(Console& console, PerfHooks hooks);

}  // namespace app

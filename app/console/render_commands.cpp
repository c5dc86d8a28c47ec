/*
 * Adds console commands that read or change the quality preset and that draw batches of frames to
 * measure them. The drawing commands reach the renderer through callbacks from the host, and an
 * empty callback gives an error, a count of 0 or no wait. The two batch commands draw all their
 * frames first, then wait for the last one or collect the counters, and build the reply at the
 * end. The handlers keep a reference to the world or the callbacks themselves, so whatever those
 * refer to has to outlive the console.
 */
#include "console/render_commands.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include <time.h>

#include "console/console.h"
#include "engine/core/thread_cpu_clock.h"
#include "engine/core/world.h"
#include "engine/render/gl/gl_renderer.h"
#include "platform/quality/quality_settings.h"

namespace app {

namespace {

// CPU seconds of every thread of the process (the driver's included).
double process_cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  // Whole seconds and nanoseconds join into one number: 2 s and 500,000,000 ns give 2.5.
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

void add_render_commands(Console& console, std::function<int()> draw_calls, std::function<bool()> draw_frame,
                         std::function<long long()> vertices, std::function<void()> settle) {
  eng::World& world = console.world();
  console.add("quality", "quality [NAME|INDEX]: prints or sets the graphics quality preset",
              [&world](const std::vector<std::string>& args) {
                // Looked up on each call, so the command may be added before the quality settings
                // are installed.
                platform::QualitySettings* quality = platform::quality_settings(world);
                if (!quality) return Reply::error("no quality settings are installed");
                if (args.size() > 1) return Reply::error("usage: quality [NAME|INDEX]");
                if (args.size() == 1) {
                  int level = -1;
                  const auto& presets = quality->presets();
                  for (std::size_t i = 0; i < presets.size(); ++i) {
                    // Matches a preset's exact name or its index as text, counted from 0, so "1"
                    // picks the second preset. The loop does not stop at a hit, so a later match
                    // wins.
                    if (presets[i].name == args[0] || std::to_string(i) == args[0]) level = static_cast<int>(i);
                  }
                  // A word that matched nothing arrives here as -1; a false result is what becomes
                  // the error.
                  if (!quality->set_level(level)) return Reply::error("no quality preset " + args[0]);
                }
                return Reply::line("quality " + quality->current().name);
              });
  console.add("drawframes", "drawframes N: runs and draws N frames at full speed; prints fps and draw calls",
              [draw_frame, draw_calls, vertices, settle](const std::vector<std::string>& args) {
                if (!draw_frame) return Reply::error("drawframes needs a renderer");
                int n = 0;
                try {
                  n = args.size() == 1 ? std::stoi(args[0]) : 0;
                } catch (const std::exception&) {
                  n = 0;
                }
                // A missing, extra, non-numeric or too large argument has become 0 by now, so this
                // one check refuses it along with numbers out of range.
                if (n <= 0 || n > 100000) return Reply::error("usage: drawframes N (1 to 100000)");
                const auto start = std::chrono::steady_clock::now();
                // Both CPU clocks are running totals, so these first readings are subtracted from
                // the ones taken after the loop.
                const double process_cpu_began = process_cpu_seconds();
                const double main_cpu_began = eng::thread_cpu_seconds();
                int most = 0;
                long long most_vertices = 0;
                for (int i = 0; i < n; ++i) {
                  if (!draw_frame()) return Reply::error("drawframes: the frame could not be drawn");
                  // Keeps the highest count of the run, not the mean, so a single heavy frame
                  // shows. A render thread may not have finished the frame just run, so this count
                  // can belong to an earlier one.
                  most = std::max(most, draw_calls ? draw_calls() : 0);
                  most_vertices = std::max(most_vertices, vertices ? vertices() : 0);
                }
                // The last frame counts once it is on the screen.
                if (settle) {
                  // Waiting before the clock is read puts the last frame's drawing into the
                  // measured time, and reading the counts again lets that frame take part in the
                  // maximum.
                  settle();
                  most = std::max(most, draw_calls ? draw_calls() : 0);
                  most_vertices = std::max(most_vertices, vertices ? vertices() : 0);
                }
                const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                // CPU time hardly depends on what else the machine runs, unlike frames a second.
                const double ms = 1000.0 / n;
                // Total seconds become milliseconds a frame: 1.5 CPU seconds over 200 frames is
                // 1.5 * 5 = 7.5 ms. With several busy threads this can exceed the frame's wall
                // time.
                const double all_cpu = (process_cpu_seconds() - process_cpu_began) * ms;
                const double main_cpu = (eng::thread_cpu_seconds() - main_cpu_began) * ms;
                char line[240];
                // The floor of 1e-9 seconds keeps the frame rate from dividing by zero.
                std::snprintf(line, sizeof line,
                              "drew %d frames: %.1f fps, at most %d draw calls, %lld vertices; CPU a frame %.2f ms in "
                              "all threads, %.2f ms on the main thread",
                              n, static_cast<double>(n) / std::max(seconds, 1e-9), most, most_vertices, all_cpu,
                              main_cpu);
                return Reply::line(line);
              });
  // draw_calls can be moved from here because "drawframes" above already holds its own copy;
  // settle is copied into both.
  console.add("drawcalls", "drawcalls: the draw calls of the last frame drawn",
              [draw_calls = std::move(draw_calls), settle](const std::vector<std::string>&) {
                if (settle) settle();
                return Reply::line("drawcalls " + std::to_string(draw_calls ? draw_calls() : 0));
              });
}

void add_pass_command(Console& console, std::function<eng::gl::GlRenderer*()> renderer,
                      std::function<bool()> draw_frame) {
  console.add(
      "passes", "passes N: draws N frames and prints what each pass of them cost the rasteriser",
      [renderer = std::move(renderer), draw_frame = std::move(draw_frame)](const std::vector<std::string>& args) {
        int n = 0;
        try {
          n = args.size() == 1 ? std::stoi(args[0]) : 0;
        } catch (const std::exception&) {
          n = 0;
        }
        if (n <= 0 || n > 10000) return Reply::error("usage: passes N (1 to 10000)");
        // Fetched at call time, not when the command is added: the headless host's callback waits
        // for the renderer to be made and makes its context current, which has to happen before
        // counting starts.
        eng::gl::GlRenderer* gl = renderer ? renderer() : nullptr;
        if (!gl || !draw_frame) return Reply::error("passes needs the OpenGL renderer");
        gl->count_passes(true);
        bool drawn = true;
        // Stops at the first frame that fails; the failure is reported only after counting is
        // switched off again.
        for (int i = 0; i < n && drawn; ++i) drawn = draw_frame();
        int frames = 0;
        // Also sets frames, the number of frames the counts cover, which the means divide by
        // instead of N.
        const std::vector<eng::gl::PassCount> counts = gl->pass_counts(frames);
        gl->count_passes(false);
        if (!drawn) return Reply::error("passes: the frame could not be drawn");
        Reply reply;
        double total = 0.0;
        for (const eng::gl::PassCount& c : counts) {
          // Factor that turns a pass's sum into a mean; the floor of 1 covers a run with no
          // counted frames. For example, 30,000,000 ns over 10 frames is 3,000,000 ns a frame,
          // printed as 3.00 ms.
          const double per = 1.0 / std::max(frames, 1);
          total += c.nanoseconds * per;
          char line[200];
          std::snprintf(line, sizeof line, "pass %-13s %7.2f ms, %8.0f samples, %8.0f fragments a frame (in %d of %d)",
                        c.name.c_str(), c.nanoseconds * per * 1e-6, c.samples * per, c.fragments * per, c.times,
                        frames);
          reply.lines.push_back(line);
        }
        char line[120];
        std::snprintf(line, sizeof line, "passes: %.2f ms a frame over %d frames", total * 1e-6, frames);
        reply.lines.push_back(line);
        return reply;
      });
}

}  // namespace app

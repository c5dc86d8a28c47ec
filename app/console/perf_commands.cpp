/*
 * Adds console commands that measure the running program, and one that starts a wave of enemies to
 * give it work. The commands that take a number of frames or seconds read counters, run the game
 * through the host and report the difference, so work placed between the two readings is charged
 * to the game. The others print figures kept elsewhere: by the world, the kernel, the heap or the
 * hooks. Hooks may be empty, and each command that uses one tests it before the call. The commands
 * keep references to the world and the host, which must outlive them, but their own copies of the
 * hooks.
 */
#include "console/perf_commands.h"

#include <malloc.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "engine/core/thread_cpu_clock.h"
#include "engine/core/world.h"
#include "game/survival/my_wave_manager.h"

// Present only in the counting build (bench/support/counting_new.cpp, allocation_count.h).
extern "C" __attribute__((weak)) std::uint64_t korvalent_thread_allocation_count();
// A weak function that nothing defines has a null address, so allocs tests both of these before it
// calls them.
extern "C" __attribute__((weak)) std::uint64_t korvalent_thread_allocated_bytes();
// Present only in sanitizer builds.
extern "C" __attribute__((weak)) std::size_t __sanitizer_get_current_allocated_bytes();

namespace app {

namespace {

using Args = std::vector<std::string>;

// Accepts a whole number from 1 to most and nothing after it: "0", "5x" and a missing word all
// give false. out may have been written even then, so use it only after true.
bool parse_count(const Args& args, std::size_t at, int most, int& out) {
  if (args.size() <= at) return false;
  const std::string& text = args[at];
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out > 0 && out <= most;
}

// Cuts the text at 511 characters. The values pass through C varargs, so each must match its
// conversion exactly: strings go in as c_str(), and 64-bit counts are cast to the long long types
// that %lld and %llu expect.
std::string format(const char* pattern, auto... values) {
  char line[512];
  std::snprintf(line, sizeof line, pattern, values...);
  return line;
}

// Kibibytes of "VmRSS:"-style lines of /proc/self/status, -1 for each one missing. One read of the
// file, so that the figures are of one moment and resident is the sum of its parts while other
// threads allocate.
template <std::size_t N>
std::array<long, N> status_kib(const std::array<std::string_view, N>& fields) {
  std::array<long, N> kib;
  // These stay if the file cannot be opened, since the loop below then never runs.
  kib.fill(-1);
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    for (std::size_t i = 0; i < N; ++i) {
      // rfind with position 0 is a starts-with test. atol skips the blanks after the colon and
      // stops at the unit, so "VmRSS:    5120 kB" gives 5120.
      if (line.rfind(fields[i], 0) == 0) kib[i] = std::atol(line.c_str() + fields[i].size());
    }
  }
  return kib;
}

// CPU seconds of the whole process (every thread), user and system.
double process_cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Joins whole seconds and microseconds: 2 s and 500000 us give 2.5.
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Bytes the heap holds for the whole process (the game, the GL driver, LLVM): every thread's malloc
// arenas and large blocks, or the sanitizer's allocator's count in a sanitizer build, whose malloc
// glibc's counters do not see.
std::size_t heap_bytes_in_use() {
  // Tests the function's address, which is null unless a sanitizer runtime is linked in.
  if (__sanitizer_get_current_allocated_bytes) return __sanitizer_get_current_allocated_bytes();
  const struct mallinfo2 heap = mallinfo2();
  // uordblks covers what is in use inside the arenas; large blocks that malloc maps on their own
  // are counted in hblkhd, so both are needed.
  return heap.uordblks + heap.hblkhd;
}

}  // namespace

void add_perf_commands(Console& console, PerfHooks hooks) {
  eng::World& world = console.world();
  FrameHost& host = console.host();

  console.add("timings", "timings N [draw]: runs N frames; prints the main thread's mean time a frame by phase",
              [&world, &host, hooks](const Args& args) {
                int n = 0;
                // True only for exactly "N draw". The check below uses it to refuse another second
                // word, such as "timings 10 foo".
                const bool draw = args.size() == 2 && args[1] == "draw";
                if (!parse_count(args, 0, 100000, n) || args.size() > 2 || (args.size() == 2 && !draw))
                  return Reply::error("usage: timings N [draw] (N from 1 to 100000)");
                // Switches drawing on as part of the test, so it comes after the argument check: a
                // usage error must not leave drawing switched on. An empty hook and one that
                // returns false get the same answer.
                if (draw && !(hooks.draw_in_frames && hooks.draw_in_frames(true)))
                  return Reply::error("timings: frames cannot be drawn here");
                eng::FrameTimings sum;
                double slowest = 0.0;
                // The render thread's time counts from here, the frame it may still be on included.
                if (hooks.render_thread) hooks.render_thread();
                // Counts the calling thread only, so the figure is the main thread's because the
                // command runs there.
                const double cpu_began = eng::thread_cpu_seconds();
                for (int i = 0; i < n; ++i) {
                  // One frame at a time, because last_frame_timings() tells of the latest frame
                  // only; a single run_frames(n) would lose the others and the slowest.
                  host.run_frames(1);
                  sum += world.last_frame_timings();
                  slowest = std::max(slowest, world.last_frame_timings().total());
                }
                // Read before drawing is switched off and the text is built, so neither is charged
                // to the frames.
                const double cpu = eng::thread_cpu_seconds() - cpu_began;
                if (draw) hooks.draw_in_frames(false);
                // Turns a sum in seconds into a mean in milliseconds: 120 frames that add up to
                // 0.6 s give 0.6 * 1000 / 120 = 5 ms.
                const double ms = 1000.0 / n;
                const std::optional<eng::RenderThreadTimings> rendered =
                    hooks.render_thread ? hooks.render_thread() : std::nullopt;
                // Drawing and the swap split into our own submission and the main thread asleep while the
                // driver's threads catch up. With a render thread the main thread's drawing is the recording,
                // and instead of swapping it waits, at most, for the render thread to finish the frame before.
                const std::string handing_over =
                    rendered ? format("handing over %.3f ms", sum.present * ms)
                             : format("swap %.3f ms (waiting %.3f)", sum.present * ms, sum.present_waiting * ms);
                // The submitting share is drawing less its waiting part. slowest is one frame's
                // time, not a sum, so it is multiplied by 1000 and not by ms.
                std::vector<std::string> lines{format(
                    "timings %d frames: logic %.3f ms, physics %.3f ms, ui %.3f ms, drawing %.3f ms (submitting %.3f, "
                    "waiting %.3f), %s, main thread %.3f ms a frame, slowest %.3f ms, main thread's cpu %.3f ms a "
                    "frame",
                    n, sum.logic * ms, sum.physics * ms, sum.ui * ms, sum.drawing * ms,
                    (sum.drawing - sum.drawing_waiting) * ms, sum.drawing_waiting * ms, handing_over.c_str(),
                    sum.total() * ms, slowest * 1000.0, cpu * ms)};
                if (rendered) {
                  // The render thread may have finished a different number of frames than n, so
                  // its means use its own count. With no frames finished they print as 0 and
                  // nothing is divided by zero.
                  const double per = rendered->frames > 0 ? 1000.0 / static_cast<double>(rendered->frames) : 0.0;
                  lines.push_back(format(
                      "render thread %lld frames: drawing %.3f ms (submitting %.3f, waiting %.3f), swap %.3f ms "
                      "(waiting %.3f), render thread %.3f ms a frame",
                      static_cast<long long>(rendered->frames), rendered->replaying * per,
                      (rendered->replaying - rendered->replaying_waiting) * per, rendered->replaying_waiting * per,
                      rendered->present * per, rendered->present_waiting * per, rendered->total() * per));
                }
                return Reply{true, std::move(lines)};
              });

  console.add("allocs", "allocs N: runs N frames; prints the main thread's heap allocations in them",
              [&host](const Args& args) {
                int n = 0;
                if (!parse_count(args, 0, 100000, n) || args.size() != 1)
                  return Reply::error("usage: allocs N (1 to 100000)");
                if (!korvalent_thread_allocation_count || !korvalent_thread_allocated_bytes)
                  return Reply::error("this build does not count allocations (the counting build does)");
                // Both counters are read right around run_frames, and the differences are taken
                // before the reply is formatted, so the strings of the reply are not counted. 240
                // allocations in 120 frames print as 2.00 a frame.
                const std::uint64_t count_before = korvalent_thread_allocation_count();
                const std::uint64_t bytes_before = korvalent_thread_allocated_bytes();
                host.run_frames(n);
                const std::uint64_t count = korvalent_thread_allocation_count() - count_before;
                const std::uint64_t bytes = korvalent_thread_allocated_bytes() - bytes_before;
                return Reply::line(format("allocs %d frames: %llu allocations (%.2f a frame), %llu bytes", n,
                                          static_cast<unsigned long long>(count), static_cast<double>(count) / n,
                                          static_cast<unsigned long long>(bytes)));
              });

  console.add(
      "memory",
      "memory: resident memory now and at its peak; of it now, the anonymous pages (heap and the driver's "
      "buffers) and the pages of mapped files (code of the game and its libraries); the heap in use",
      [](const Args&) {
        // The names on the left follow the order of the fields on the right; change both together.
        const auto [now, peak, anonymous, files] =
            status_kib(std::array<std::string_view, 4>{"VmRSS:", "VmHWM:", "RssAnon:", "RssFile:"});
        // One missing line is enough to refuse, as its -1 would otherwise print as a size.
        if (now < 0 || peak < 0 || anonymous < 0 || files < 0)
          return Reply::error("memory: /proc/self/status cannot be read");
        // The heap gives bytes, hence two divisions by 1024; the figures from /proc are in KiB and
        // need one, so 5120 prints as 5.0 MiB.
        const double heap_mib = static_cast<double>(heap_bytes_in_use()) / (1024.0 * 1024.0);
        return Reply::line(
            format("memory: resident %.1f MiB, peak %.1f MiB; anonymous %.1f MiB, files %.1f MiB; heap in use %.1f MiB",
                   now / 1024.0, peak / 1024.0, anonymous / 1024.0, files / 1024.0, heap_mib));
      });

  console.add("sceneload", "sceneload: how long the last scene load took", [&world](const Args&) {
    // A negative index means that no scene is loaded, so there is no load time to print.
    if (world.scene_index() < 0) return Reply::error("no scene was loaded");
    return Reply::line(
        format("scene load %s: %.1f ms", world.scene_name().c_str(), world.last_scene_load_seconds() * 1000.0));
  });

  console.add("firstframe", "firstframe: when the first frame was drawn (seconds since the Unix epoch)",
              [hooks](const Args&) {
                // An empty hook and a hook without a value yet both end in the same reply.
                const std::optional<double> at = hooks.first_drawn ? hooks.first_drawn() : std::nullopt;
                if (!at) return Reply::error("no frame was drawn yet");
                return Reply::line(format("first frame drawn at %.6f", *at));
              });

  console.add("startup", "startup: how long each step of the start-up took, up to the first drawn frame",
              [hooks](const Args&) {
                if (!hooks.startup) return Reply::error("startup: not traced here");
                return Reply::line(hooks.startup());
              });

  console.add(
      "cpu", "cpu SECONDS: runs the game that long; prints the CPU it took, in % of one core",
      [&host](const Args& args) {
        int seconds = 0;
        if (!parse_count(args, 0, 3600, seconds) || args.size() != 1)
          return Reply::error("usage: cpu SECONDS (1 to 3600)");
        // Covers every thread, so the result can pass 100 %: 3 s of CPU over 2 s of wall time
        // print as 150 %.
        const double cpu_before = process_cpu_seconds();
        const auto began = std::chrono::steady_clock::now();
        const int frames = host.run_seconds(seconds);
        // Divides by the time that really passed, which need not equal the seconds asked for. The
        // steady clock does not jump when the system time is set.
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        const double cpu = process_cpu_seconds() - cpu_before;
        return Reply::line(format("cpu %.2f %% of one core over %.1f s (%d frames)", 100.0 * cpu / wall, wall, frames));
      });

  console.add("spawn", "spawn N: a survival wave of N enemies now (a wave already scheduled still comes)",
              [](const Args& args) {
                int n = 0;
                if (!parse_count(args, 0, 10000, n) || args.size() != 1)
                  return Reply::error("usage: spawn N (1 to 10000)");
                game::MyWaveManager* waves = game::MyWaveManager::Instance.get();
                if (!waves) return Reply::error("no survival run");
                // Refused before totalEnemies is touched, so a running wave keeps its own number.
                if (waves->wave_running()) return Reply::error("a wave is running; kill it first");
                // The wave is counted as any other: its end pays and schedules the next one.
                waves->totalEnemies = n;
                // totalEnemies is set before this call, while the reply reads waveNumber and
                // enemies after it, so it shows the manager's own figures and does not just repeat
                // n.
                waves->StartWave();
                return Reply::line(format("wave %d: %d enemies", waves->waveNumber, waves->enemies));
              });
}

}  // namespace app

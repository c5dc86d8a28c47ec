#!/usr/bin/env bash
# Frames per second, draw calls, vertices and peak memory of a level-20 fight with the bot, for each
# graphics quality preset, drawn by Mesa's llvmpipe at 1280x720 with no frame cap, two ways:
#   window     a real window on an Xvfb display (xvfb-run -s "-screen 0 1280x720x24"), each frame
#              swapped to the screen as a player sees it ("setting fps_cap off");
#   offscreen  headless, into an off-screen framebuffer, each frame finished before the next.
# Each preset runs RUNS times in a fresh process; the figures are the medians. Besides them: the
# main thread's time a frame from `timings` (drawing split into our own submission and waiting for
# the driver's threads, and the window's swap or, with a render thread, the hand-over to it), the
# render thread's own time a frame (its drawing and the swap) where the window has one, and the CPU
# a frame of every thread of the process, which depends much less than frames a second on what else
# the machine runs. EXTRA_ARGS are passed to the game (e.g. --no-render-thread).
# Usage: bench/render_fight.sh [KORVALENT_EXE] [FRAMES] [RUNS]
#   MODES="window offscreen" (the default) chooses the ways; PRESETS="Low Medium High" the presets.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exe="${1:-$root/build/release/app/korvalent}"
frames="${2:-300}"
runs="${3:-3}"
modes="${MODES:-window offscreen}"
presets="${PRESETS:-Low Medium High}"
if [[ ! -x "$exe" ]]; then
  echo "no executable at $exe (build first: cmake --preset release && cmake --build --preset release)" >&2
  exit 2
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe

# The middle value of the numbers on standard input.
median() { sort -g | awk '{v[NR] = $1} END { if (NR) print v[int((NR + 1) / 2)]; else print "-" }'; }
# The first number after the words of pattern on the line, e.g. number "$line" 'peak'.
number() { grep -oE "$2 [0-9.]+" <<<"$1" | head -1 | grep -oE '[0-9.]+$' || echo "-"; }

echo "machine: $(nproc) cores; load average $(cut -d' ' -f1-3 /proc/loadavg); Mesa llvmpipe; $frames frames, $runs runs a preset"
for mode in $modes; do
  if [[ "$mode" == window ]] && ! command -v xvfb-run >/dev/null; then
    echo "window: xvfb-run is missing (scripts/install-deps.sh --test installs it)" >&2
    continue
  fi
  for quality in $presets; do
    script="$work/$mode-$quality.txt"
    {
      # The cap goes first: changing a setting applies them all again, the stored quality with them.
      # The quality comes before the level, so that the peak memory is the preset's own and not
      # the default preset's at the level's load.
      [[ "$mode" == window ]] && printf 'setting fps_cap off\n'
      printf 'quality %s\nframes 3\nset UnlockedLevels 19\nlet sceneToLoad 1\nopen Menus/LevelSelectionMenu\nframes 2\n' "$quality"
      printf 'press SelectLevel20\nframes 1\npress StartMission\nwait 5\nbot on\ngod on\n'
      # The window draws every frame it runs; headless frames are drawn only when asked to.
      if [[ "$mode" == window ]]; then timings="timings $frames"; else timings="timings $frames draw"; fi
      printf 'drawframes 30\ndrawframes %s\n%s\nmemory\nquit\n' "$frames" "$timings"
    } >"$script"
    : >"$work/results"
    for run in $(seq "$runs"); do
      out="$work/out.txt"
      save="$work/save-$mode-$quality-$run"
      if [[ "$mode" == window ]]; then
        xvfb-run -a -s "-screen 0 1280x720x24" "$exe" --script "$script" --save-dir "$save" --seed 3 ${EXTRA_ARGS:-} \
          >"$out" 2>"$work/err.txt" || { echo "$mode $quality: the run failed" >&2; tail -3 "$work/err.txt" >&2; exit 1; }
      else
        "$exe" --headless --script "$script" --save-dir "$save" --seed 3 >"$out" 2>"$work/err.txt" ||
          { echo "$mode $quality: the run failed" >&2; tail -3 "$work/err.txt" >&2; exit 1; }
      fi
      drew=$(grep "^drew $frames frames" "$out" | tail -1)
      timed=$(grep '^timings ' "$out" | tail -1)
      memory=$(grep '^memory:' "$out" | tail -1)
      rendered=$(grep '^render thread ' "$out" | tail -1 || true)
      printf '%s %s %s %s %s %s %s %s %s %s %s %s %s %s %s\n' "$(number "$drew" 'frames:')" "$(number "$drew" 'most')" \
        "$(grep -oE '[0-9]+ vertices' <<<"$drew" | grep -oE '[0-9]+' || echo -)" "$(number "$memory" 'peak')" \
        "$(number "$timed" 'main thread')" "$(number "$timed" 'submitting')" "$(number "$timed" 'waiting')" \
        "$(number "$timed" 'swap')" "$(number "$drew" 'frame')" "$(number "$timed" 'handing over')" \
        "$(number "$rendered" '\), render thread')" "$(number "$rendered" 'submitting')" "$(number "$rendered" 'waiting')" \
        "$(number "$rendered" 'swap')" "$(number "$timed" "main thread's cpu")" >>"$work/results"
    done
    col() { cut -d' ' -f"$1" "$work/results" | median; }
    printf '%-9s %-6s %6s fps, %3s draw calls, %6s vertices, peak memory %5s MiB; main thread %6s ms a frame ' \
      "$mode" "$quality" "$(col 1)" "$(col 2)" "$(col 3)" "$(col 4)" "$(col 5)"
    printf '(drawing: submitting %s, waiting %s; swap %s; handing over %s), its CPU %s ms a frame; ' "$(col 6)" "$(col 7)" \
      "$(col 8)" "$(col 10)" "$(col 15)"
    printf 'render thread %s ms a frame (submitting %s, waiting %s; swap %s); ' "$(col 11)" "$(col 12)" "$(col 13)" "$(col 14)"
    printf 'CPU %s ms a frame in all threads [fps: %s]\n' "$(col 9)" "$(cut -d' ' -f1 "$work/results" | tr '\n' ' ' | sed 's/ $//')"
  done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

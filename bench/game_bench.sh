#!/usr/bin/env bash
# The whole game's figures, as one table and the same figures as JSON:
#   - time from exec to the first drawn main-menu frame, in a window under Xvfb and headless
#     (headless: the first frame drawn off-screen);
#   - where the start-up's time goes: before main (the dynamic linker), then each step the
#     console's "startup" lists (save, data, window and GL context, renderer, first frame);
#   - peak resident memory in the menu and in a level-20 fight, and beside it what is the
#     process's own: anonymous pages (heap, the GL driver's buffers and textures), pages of mapped
#     files (the code of the game and its libraries, LLVM's among them) and the heap in use;
#   - CPU of the whole process while the main menu idles in the window, in % of one core;
#   - a level-20 fight with the bot, drawn through Mesa's llvmpipe off-screen at 1280x720 with no
#     frame cap: frames per second, draw calls and vertices per frame for each quality preset;
#     the main thread's time per frame split into logic, physics, UI and drawing (drawing is what
#     the main thread spends handing the frame over, not the GPU's own work); logic + physics per
#     frame without drawing; the scene load;
#   - the same fight in the window on Medium, drawn every frame with the GL on the render thread:
#     the main thread's logic, physics, UI, recording of the frame and wait for the render thread,
#     its CPU a frame, the render thread's time a frame, and the main thread's heap allocations;
#   - logic + physics per frame in survival with 12, 50 and 200 live enemies;
#   - heap allocations of the main thread per steady fight frame (the counting build);
#   - the save's write time on the frame path: median, p99 and max (store_bench).
# Usage: bench/game_bench.sh [--quick] [--build DIR] [--json FILE]
#   --build DIR  the build tree (default build/release): app/korvalent, app/korvalent_counting,
#                bench/store_bench; a figure whose program is missing is null
#   --quick      short runs, for the ctest smoke case (the figures are rough)
#   --json FILE  also write the JSON there (it is always printed after the table)
# Measure on a quiet machine: the table states the core count and the load average.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/release"
json_file=""
quick=0
while [[ $# -gt 0 ]]; do
  case "$1" in
    --quick) quick=1 ;;
    --build) build="$2"; shift ;;
    --json) json_file="$2"; shift ;;
    *) echo "usage: $0 [--quick] [--build DIR] [--json FILE]" >&2; exit 2 ;;
  esac
  shift
done
build="$(cd "$build" && pwd)"
exe="$build/app/korvalent"
counting="$build/app/korvalent_counting"
store_bench="$build/bench/store_bench"
if [[ ! -x "$exe" ]]; then
  echo "no executable at $exe (build first: cmake --preset release && cmake --build --preset release)" >&2
  exit 2
fi
if [[ $quick -eq 1 ]]; then
  fight_frames=5; draw_frames=2; idle_seconds=1; survival_settle=1; survival_frames=2; alloc_frames=10; warm_frames=10
else
  fight_frames=600; draw_frames=300; idle_seconds=10; survival_settle=10; survival_frames=60; alloc_frames=600
  warm_frames=300
fi
work="$(mktemp -d)"
xvfb_pid=""
failed=0
cleanup() {
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe
# A sanitizer build (the smoke case under asan) measures too; finding leaks is the tests' work,
# and the window's system libraries (D-Bus, the X driver) keep allocations to the end.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

now() { date +%s.%N; }
# The first number after "prefix" on the line of out that starts with pattern, or null.
field() {  # field FILE LINE_REGEX NUMBER_REGEX
  local v
  v=$(grep -E "$2" "$1" 2>/dev/null | tail -1 | grep -oE "$3" | head -1 | grep -oE '[0-9]+(\.[0-9]+)?' | head -1 || true)
  echo "${v:-null}"
}
sub() { if [[ "$1" == null || "$2" == null ]]; then echo null; else awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a - b }'; fi; }
add() { if [[ "$1" == null || "$2" == null ]]; then echo null; else awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a + b }'; fi; }
run_game() {  # run_game BINARY NAME SCRIPT_TEXT [extra args...]: output in $work/NAME.out
  local bin="$1" name="$2" text="$3"
  shift 3
  printf '%s\n' "$text" >"$work/$name.txt"
  "$bin" --headless --script "$work/$name.txt" --save-dir "$work/save-$name" --seed 3 "$@" \
    >"$work/$name.out" 2>"$work/$name.err" || {
    echo "$name: the run failed: $(tail -2 "$work/$name.err")" >&2
    failed=1
  }
}

# The level-20 fight as render_fight.sh starts it: level 20 unlocked, chosen and started.
start_fight="frames 3
set UnlockedLevels 19
let sceneToLoad 1
open Menus/LevelSelectionMenu
frames 2
press SelectLevel20
frames 1
press StartMission
wait 5
sceneload
bot on
god on"

# ---- start-up, menu memory and idle CPU in a window under Xvfb ------------------------------
window_first=null; window_before_main=null; window_steps=""; menu_rss=null; idle_cpu=null; menu_memory_out=""
window_logic=null; window_physics=null; window_ui=null; window_recording=null; window_handover=null
window_main_cpu=null; window_render=null; window_allocs=null; window_pid=""
if command -v Xvfb >/dev/null; then
  Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
  if [[ -s "$work/display" ]]; then
    printf 'firstframe\nstartup\nmemory\ncpu %s\nquit\n' "$idle_seconds" >"$work/window.txt"
    start=$(now)
    DISPLAY=":$(cat "$work/display")" "$exe" --script "$work/window.txt" --save-dir "$work/save-window" --seed 3 \
      >"$work/window.out" 2>"$work/window.err" || {
      echo "window: the run failed: $(tail -2 "$work/window.err")" >&2
      failed=1
    }
    window_first=$(sub "$(field "$work/window.out" '^first frame drawn at' '[0-9.]+$')" "$start")
    window_before_main=$(sub "$(field "$work/window.out" '^startup:' 'main at [0-9.]+')" "$start")
    window_steps=$(grep -E '^startup:' "$work/window.out" | tail -1 | sed 's/^startup: main at [0-9.]*; //' || true)
    menu_rss=$(field "$work/window.out" '^memory:' 'peak [0-9.]+')
    menu_memory_out="$work/window.out"
    idle_cpu=$(field "$work/window.out" '^cpu ' '^cpu [0-9.]+')
    # The fight as a player has it: drawn every frame in the window, the GL on the render thread.
    # The cap goes first (a setting changed later would apply the stored quality again).
    window_game() {  # window_game BINARY NAME TAIL: output in $work/NAME.out
      printf 'setting fps_cap off\n%s\nquality Medium\nframes %s\n%s\nquit\n' "$start_fight" "$warm_frames" "$3" \
        >"$work/$2.txt"
      DISPLAY=":$(cat "$work/display")" "$1" --script "$work/$2.txt" --save-dir "$work/save-$2" --seed 3 \
        >"$work/$2.out" 2>"$work/$2.err" || {
        echo "$2: the run failed: $(tail -2 "$work/$2.err")" >&2
        return 1
      }
    }
    # One run gives both: the counting build when there is one (its count is one add per
    # allocation), the plain game otherwise (then without the allocations). A quick run plays it
    # beside the headless runs below, whose figures are rough then anyway.
    window_bin="$exe"; window_tail="timings $draw_frames"
    if [[ -x "$counting" ]]; then window_bin="$counting"; window_tail="$window_tail
allocs $alloc_frames"; fi
    if [[ $quick -eq 1 ]]; then
      window_game "$window_bin" window-fight "$window_tail" &
      window_pid=$!
    else
      window_game "$window_bin" window-fight "$window_tail" || failed=1
    fi
  fi
else
  echo "Xvfb is missing (scripts/install-deps.sh --test installs it): no window figures" >&2
fi
# Reads the window fight's figures once its run has ended, and closes the virtual display.
finish_window() {
  if [[ -n "$window_pid" ]]; then wait "$window_pid" || failed=1; window_pid=""; fi
  if [[ -s "$work/window-fight.out" ]]; then
    local timings="$work/window-fight-timings.txt"
    grep -E '^timings [0-9]+ frames: ' "$work/window-fight.out" | tail -1 >"$timings" || true
    window_logic=$(field "$timings" . 'logic [0-9.]+')
    window_physics=$(field "$timings" . 'physics [0-9.]+')
    window_ui=$(field "$timings" . 'ui [0-9.]+')
    window_recording=$(field "$timings" . 'drawing [0-9.]+')
    window_handover=$(field "$timings" . 'handing over [0-9.]+')
    window_main_cpu=$(field "$timings" . "cpu [0-9.]+")
    window_render=$(field "$work/window-fight.out" '^render thread [0-9]+ frames' 'render thread [0-9.]+ ms a frame')
    if [[ -x "$counting" ]]; then window_allocs=$(field "$work/window-fight.out" '^allocs' '\([0-9.]+ a frame\)'); fi
  fi
  if [[ -n "$xvfb_pid" ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
}
[[ $quick -eq 1 ]] || finish_window

# ---- headless start-up: exec to the first frame drawn off-screen ------------------------------
start=$(now)
run_game "$exe" headless "drawframes 1
firstframe
startup
memory
quit"
headless_first=$(sub "$(field "$work/headless.out" '^first frame drawn at' '[0-9.]+$')" "$start")
headless_before_main=$(sub "$(field "$work/headless.out" '^startup:' 'main at [0-9.]+')" "$start")
headless_steps=$(grep -E '^startup:' "$work/headless.out" | tail -1 | sed 's/^startup: main at [0-9.]*; //' || true)
if [[ "$menu_rss" == null ]]; then
  menu_rss=$(field "$work/headless.out" '^memory:' 'peak [0-9.]+')
  menu_memory_out="$work/headless.out"
fi
# memory_part FILE WORD: the MiB the "memory" line of FILE gives after WORD, or null.
memory_part() { if [[ -n "$1" ]]; then field "$1" '^memory:' "$2 [0-9.]+"; else echo null; fi; }
menu_anon=$(memory_part "$menu_memory_out" anonymous)
menu_files=$(memory_part "$menu_memory_out" files)
menu_heap=$(memory_part "$menu_memory_out" 'heap in use')

# ---- the level-20 fight ------------------------------------------------------------------------
run_game "$exe" fight "$start_fight
frames $warm_frames
timings $fight_frames
timings $draw_frames draw
quality Low
drawframes $draw_frames
quality Medium
drawframes $draw_frames
quality High
drawframes $draw_frames
memory
quit"
scene_load=$(field "$work/fight.out" '^scene load' '[0-9.]+ ms')
timings_line='^timings [0-9]+ frames: '
logic_physics=$(add "$(field <(grep -E "$timings_line" "$work/fight.out" | head -1) . 'logic [0-9.]+')" \
  "$(field <(grep -E "$timings_line" "$work/fight.out" | head -1) . 'physics [0-9.]+')")
drawn_timings="$work/fight-drawn.txt"
grep -E "$timings_line" "$work/fight.out" | sed -n 2p >"$drawn_timings" || true
main_logic=$(field "$drawn_timings" . 'logic [0-9.]+')
main_physics=$(field "$drawn_timings" . 'physics [0-9.]+')
main_ui=$(field "$drawn_timings" . 'ui [0-9.]+')
main_drawing=$(field "$drawn_timings" . 'drawing [0-9.]+')
main_total=$(field "$drawn_timings" . 'main thread [0-9.]+')
fight_rss=$(field "$work/fight.out" '^memory:' 'peak [0-9.]+')
fight_anon=$(memory_part "$work/fight.out" anonymous)
fight_files=$(memory_part "$work/fight.out" files)
fight_heap=$(memory_part "$work/fight.out" 'heap in use')
declare -A fps calls verts
for q in Low Medium High; do
  line="$(grep -A1 -E "^quality $q\$" "$work/fight.out" | grep -E '^drew' | head -1 || true)"
  fps[$q]=$(echo "$line" | grep -oE '[0-9.]+ fps' | grep -oE '[0-9.]+' || true)
  calls[$q]=$(echo "$line" | grep -oE '[0-9]+ draw calls' | grep -oE '[0-9]+' || true)
  verts[$q]=$(echo "$line" | grep -oE '[0-9]+ vertices' | grep -oE '[0-9]+' || true)
  fps[$q]=${fps[$q]:-null}; calls[$q]=${calls[$q]:-null}; verts[$q]=${verts[$q]:-null}
done

# ---- survival with 12, 50 and 200 live enemies (the player stands, in god mode) -----------------
# The first wave (3 enemies) comes at 5 s; it is killed, and each count is sent as a wave of its
# own and timed before the next scheduled wave (12 s after a wave's end) arrives. The six spawn
# points let a wave out one enemy each every quarter second, so each count first waits n/24 s.
survival_script="frames 3
let sceneToLoad 2
load Gameplay
frames 2
god on
wait 6
kill all
frames 2"
for n in 12 50 200; do
  survival_script+="
spawn $n
wait $((n / 24 + 1))
frames $survival_settle
timings $survival_frames
kill all
frames 2"
done
run_game "$exe" survival "$survival_script
quit"
declare -A survival
i=0
while read -r line; do
  i=$((i + 1))
  n=$(echo "12 50 200" | cut -d' ' -f$i)
  l=$(echo "$line" | grep -oE 'logic [0-9.]+' | grep -oE '[0-9.]+')
  p=$(echo "$line" | grep -oE 'physics [0-9.]+' | grep -oE '[0-9.]+')
  survival[$n]=$(add "${l:-null}" "${p:-null}")
done < <(grep -E "$timings_line" "$work/survival.out" || true)
for n in 12 50 200; do survival[$n]=${survival[$n]:-null}; done

# ---- heap allocations per steady fight frame -----------------------------------------------------
allocs=null
if [[ -x "$counting" ]]; then
  run_game "$counting" allocs "$start_fight
frames $warm_frames
allocs $alloc_frames
quit"
  allocs=$(field "$work/allocs.out" '^allocs' '\([0-9.]+ a frame\)')
fi

# ---- the save's write time -----------------------------------------------------------------------
store_median=null; store_p99=null; store_max=null
if [[ -x "$store_bench" ]]; then
  min_time=$([[ $quick -eq 1 ]] && echo 0.05 || echo 2)
  "$store_bench" --benchmark_filter=BM_SqliteWriteLatency --benchmark_min_time="$min_time" \
    --benchmark_format=json >"$work/store.json" 2>"$work/store.err" || {
    echo "store_bench failed" >&2
    failed=1
  }
  number() { grep -oE "\"$1\": [0-9.e+-]+" "$work/store.json" | head -1 | awk '{ printf "%.1f", $2 }'; }
  store_median=$(number median_us); store_p99=$(number p99_us); store_max=$(number max_us)
  store_median=${store_median:-null}; store_p99=${store_p99:-null}; store_max=${store_max:-null}
fi

finish_window

# ---- report -----------------------------------------------------------------------------------------
cores=$(nproc)
load=$(awk '{ print $1 }' /proc/loadavg)
renderer="$(glxinfo -B 2>/dev/null | grep -m1 'renderer string' | sed 's/.*: //' || true)"
renderer="${renderer:-Mesa llvmpipe (off-screen EGL)}"
ms() { [[ "$1" == null ]] && echo "-" || awk -v s="$1" 'BEGIN { printf "%.0f ms", s * 1000 }'; }
or_dash() { [[ "$1" == null ]] && echo "-" || echo "$1${2:-}"; }
{
  echo "machine: $cores cores, load average $load; $renderer; build $(basename "$build")$([[ $quick -eq 1 ]] && echo ', quick run')"
  printf '%-52s %s\n' "exec to first main-menu frame, window (Xvfb)" "$(ms "$window_first")"
  printf '%-52s %s\n' "exec to first main-menu frame, headless" "$(ms "$headless_first")"
  printf '%-52s %s\n' "exec to main (dynamic linking), window / headless" \
    "$(ms "$window_before_main") / $(ms "$headless_before_main")"
  printf '%-52s %s\n' "start-up steps after main, window" "${window_steps:--}"
  printf '%-52s %s\n' "start-up steps after main, headless" "${headless_steps:--}"
  printf '%-52s %s\n' "peak RSS in the menu" "$(or_dash "$menu_rss" " MiB")"
  printf '%-52s %s\n' "peak RSS in a level-20 fight" "$(or_dash "$fight_rss" " MiB")"
  printf '%-52s %s\n' "menu now: anonymous / files / heap in use" \
    "$(or_dash "$menu_anon") / $(or_dash "$menu_files") / $(or_dash "$menu_heap") MiB"
  printf '%-52s %s\n' "fight now: anonymous / files / heap in use" \
    "$(or_dash "$fight_anon") / $(or_dash "$fight_files") / $(or_dash "$fight_heap") MiB"
  printf '%-52s %s\n' "CPU while the main menu idles" "$(or_dash "$idle_cpu" " % of one core")"
  for q in Low Medium High; do
    printf '%-52s %s\n' "level-20 fight, $q: fps (no cap) / draw calls / vertices" \
      "$(or_dash "${fps[$q]}") / $(or_dash "${calls[$q]}") / $(or_dash "${verts[$q]}")"
  done
  printf '%-52s %s\n' "main thread a frame: logic / physics / UI / drawing" \
    "$(or_dash "$main_logic") / $(or_dash "$main_physics") / $(or_dash "$main_ui") / $(or_dash "$main_drawing") ms"
  printf '%-52s %s\n' "main thread a frame, total" "$(or_dash "$main_total" " ms")"
  printf '%-52s %s\n' "window fight, Medium: main thread logic / physics / UI" \
    "$(or_dash "$window_logic") / $(or_dash "$window_physics") / $(or_dash "$window_ui") ms"
  printf '%-52s %s\n' "window fight: recording / waiting for the render thread" \
    "$(or_dash "$window_recording") / $(or_dash "$window_handover") ms"
  printf '%-52s %s\n' "window fight: main thread's CPU / render thread" \
    "$(or_dash "$window_main_cpu") / $(or_dash "$window_render") ms a frame"
  printf '%-52s %s\n' "window fight: heap allocations per steady frame" "$(or_dash "$window_allocs")"
  printf '%-52s %s\n' "logic + physics a frame, level-20 fight" "$(or_dash "$logic_physics" " ms")"
  printf '%-52s %s\n' "scene load (level 20)" "$(or_dash "$scene_load" " ms")"
  for n in 12 50 200; do
    printf '%-52s %s\n' "logic + physics a frame, survival, $n enemies" "$(or_dash "${survival[$n]}" " ms")"
  done
  printf '%-52s %s\n' "heap allocations per steady fight frame" "$(or_dash "$allocs")"
  printf '%-52s %s\n' "store write: median / p99 / max" \
    "$(or_dash "$store_median") / $(or_dash "$store_p99") / $(or_dash "$store_max") us"
} >&2

seconds_or_null() { [[ "$1" == null ]] && echo null || echo "$1"; }
json=$(cat <<JSON
{
  "machine": {"cores": $cores, "load_average": $load, "renderer": "$renderer", "quick": $([[ $quick -eq 1 ]] && echo true || echo false)},
  "first_menu_frame_s": {"window": $(seconds_or_null "$window_first"), "headless": $(seconds_or_null "$headless_first")},
  "before_main_s": {"window": $(seconds_or_null "$window_before_main"), "headless": $(seconds_or_null "$headless_before_main")},
  "peak_rss_mib": {"menu": $menu_rss, "fight": $fight_rss},
  "menu_memory_mib": {"anonymous": $menu_anon, "files": $menu_files, "heap": $menu_heap},
  "fight_memory_mib": {"anonymous": $fight_anon, "files": $fight_files, "heap": $fight_heap},
  "idle_menu_cpu_percent": $idle_cpu,
  "fight_fps": {"Low": ${fps[Low]}, "Medium": ${fps[Medium]}, "High": ${fps[High]}},
  "fight_draw_calls": {"Low": ${calls[Low]}, "Medium": ${calls[Medium]}, "High": ${calls[High]}},
  "fight_vertices": {"Low": ${verts[Low]}, "Medium": ${verts[Medium]}, "High": ${verts[High]}},
  "fight_main_thread_ms": {"logic": $main_logic, "physics": $main_physics, "ui": $main_ui, "drawing": $main_drawing, "total": $main_total},
  "window_fight_main_thread_ms": {"logic": $window_logic, "physics": $window_physics, "ui": $window_ui, "recording": $window_recording, "waiting_for_render_thread": $window_handover, "cpu": $window_main_cpu},
  "window_fight_render_thread_ms": $window_render,
  "window_fight_heap_allocations_per_steady_frame": $window_allocs,
  "fight_logic_physics_ms": $logic_physics,
  "scene_load_ms": $scene_load,
  "survival_logic_physics_ms": {"12": ${survival[12]}, "50": ${survival[50]}, "200": ${survival[200]}},
  "heap_allocations_per_steady_frame": $allocs,
  "store_write_us": {"median": $store_median, "p99": $store_p99, "max": $store_max}
}
JSON
)
echo "$json"
[[ -n "$json_file" ]] && echo "$json" >"$json_file"
for name in window window-fight headless fight survival allocs; do
  if [[ -s "$work/$name.out" ]] && grep -q '^error:' "$work/$name.out"; then
    echo "$name: a console command failed:" >&2
    grep '^error:' "$work/$name.out" | head -3 >&2
    failed=1
  fi
done
exit $failed

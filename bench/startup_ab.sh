#!/usr/bin/env bash
# Exec to the first main-menu frame, back to back for several builds: each round runs every
# executable given in turn, in a window under Xvfb and headless, each once with a fresh save dir
# (the first start, which creates the save) and once with the save the fresh run left. Prints each
# run with its `startup` steps, then per build and case the median and the minimum, and the load.
# Usage: bench/startup_ab.sh RUNS EXE [EXE...]   (e.g. the release builds of main and a branch)
set -uo pipefail
if [[ $# -lt 2 ]]; then
  echo "usage: $0 RUNS EXE [EXE...]" >&2
  exit 2
fi
runs=$1
shift
work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
display=":$(cat "$work/display")"
printf 'firstframe\nstartup\nquit\n' >"$work/window.txt"
printf 'drawframes 1\nfirstframe\nstartup\nquit\n' >"$work/headless.txt"
ms_since() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", (a - b) * 1000 }'; }
for _ in $(seq "$runs"); do
  n=0
  for exe in "$@"; do
    n=$((n + 1))
    for mode in window headless; do
      for save in fresh existing; do
        dir="$work/save-$n-$mode"
        [[ $save == fresh ]] && rm -rf "$dir"
        start=$(date +%s.%N)
        if [[ $mode == window ]]; then
          DISPLAY=$display "$exe" --script "$work/window.txt" --save-dir "$dir" --seed 3 >"$work/out" 2>/dev/null
        else
          "$exe" --headless --script "$work/headless.txt" --save-dir "$dir" --seed 3 >"$work/out" 2>/dev/null
        fi
        first=$(grep -oE '^first frame drawn at [0-9.]+' "$work/out" | grep -oE '[0-9.]+$')
        main=$(grep -oE '^startup: main at [0-9.]+' "$work/out" | grep -oE '[0-9.]+$')
        steps=$(grep '^startup:' "$work/out" | sed 's/^startup: main at [0-9.]*; //')
        if [[ -z "$first" || -z "$main" ]]; then
          echo "$exe $mode $save failed" >&2
          continue
        fi
        echo "$exe $mode $save $(ms_since "$first" "$start") before-main $(ms_since "$main" "$start") | $steps"
      done
    done
  done
done | tee "$work/all"
echo "== exec to the first menu frame (ms), $(nproc) cores, $(uptime | sed 's/.*load/load/')"
for exe in "$@"; do
  for mode in window headless; do
    for save in fresh existing; do
      # The exact executable, mode and save: one path may end another's.
      awk -v e="$exe" -v m="$mode" -v s="$save" '$1 == e && $2 == m && $3 == s { print $4 }' "$work/all" | sort -n |
        awk -v what="$exe $mode $save" '{v[NR] = $1} END { if (NR) print what, "median", v[int((NR + 1) / 2)], "min", v[1], "runs", NR }'
    done
  done
done

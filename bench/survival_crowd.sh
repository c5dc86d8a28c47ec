#!/usr/bin/env bash
# The cost of a crowded survival arena: for each N, a headless survival run (god mode, so the
# crowd can shoot without ending it) gets a wave of N enemies through the console's "spawn",
# lets them all out, then measures the world's logic + physics time per frame over up to SECONDS
# of game time (less for big crowds: the measure ends before the next scheduled wave comes). Prints one line per N with the mean and longest frame and the mean
# per living enemy, so a cost that grows faster than the crowd shows at a glance, and the main
# thread's CPU time a frame (all of the frame, by the thread's own clock: fairer than the wall
# clock on a machine busy with other work).
#
# Usage: bench/survival_crowd.sh [--exe PATH] [--seconds S] [--bot] [N...]   (default N: 12 50 100 200)
#   --bot   the bot plays too (it shoots into the crowd, so fewer stay alive to the end)
# Build first: cmake --preset release && cmake --build --preset release --target korvalent
set -euo pipefail
cd "$(dirname "$0")/.."

exe=build/release/app/korvalent
seconds=20
bot=0
counts=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --exe) exe=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --bot) bot=1; shift ;;
    -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
    *) [[ $1 =~ ^[0-9]+$ && $1 -ge 1 ]] || { echo "survival_crowd: N must be a number of 1 or more" >&2; exit 2; }
       counts+=("$1"); shift ;;
  esac
done
[[ ${#counts[@]} -gt 0 ]] || counts=(12 50 100 200)
[[ -x $exe ]] || { echo "survival_crowd: no game at $exe (build the release preset, or pass --exe)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "survival_crowd: $exe, up to $seconds s of game time per crowd"
for n in "${counts[@]}"; do
  {
    echo "frames 3"
    echo "let sceneToLoad 2"
    echo "load Gameplay"
    echo "frames 2"
    echo "god on"
    if [[ $bot -eq 1 ]]; then echo "bot on"; fi
    # The first wave comes at 5 s and is killed at once, which schedules the next wave for 12 s
    # later; the crowd comes now as a wave of its own, is let out (six spawn points, one enemy
    # each every quarter second) and is measured until just before that next wave would join it.
    echo "wait 5.1"
    echo "kill all"
    echo "frames 2"
    echo "spawn $n"
    out=$((n / 24 + 2))
    window=$((11 - out))
    if [[ $window -gt $seconds ]]; then window=$seconds; fi
    if [[ $window -lt 1 ]]; then window=1; fi
    echo "wait $out"
    echo "stats"
    echo "timings $((window * 60))"
    echo "stats"
    echo "quit"
  } >"$work/crowd.txt"
  "$exe" --headless --script "$work/crowd.txt" --seed 1 --save-dir "$work/save-$n" 2>/dev/null \
    | awk -v n="$n" '
        /^stats / { last = $0 }
        /^timings / { cpu = $0; sub(/.*cpu /, "", cpu); sub(/ ms.*/, "", cpu) }
        END {
          split(last, parts, " ")
          for (i in parts) { split(parts[i], kv, "="); f[kv[1]] = kv[2] }
          per = f["alive"] > 0 ? f["logic_ms"] / f["alive"] : 0
          printf "enemies %4d  alive at the end %4d  logic+physics %.3f ms/frame (longest %.3f) over %d frames  %.4f ms per living enemy  main thread cpu %.3f ms/frame\n",
                 n, f["alive"], f["logic_ms"], f["logic_max_ms"], f["frames"], per, cpu
        }'
done

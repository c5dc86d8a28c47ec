#!/usr/bin/env bash
# A long survival run: the bot plays in god mode, headless at the fixed frame time and as fast as
# the machine runs it, and every sample (a game minute unless told) prints resident memory, live
# objects, physics bodies, the wave, living characters and lying bodies, and the logic time per
# frame. The bot's guns are refilled every game minute, so no run ends with an empty gun.
#
# With --check it fails when, after the warm-up, the run degrades:
#   - resident memory grows by more than --max-rss-growth MB over its size at the end of warm-up;
#   - at quiet moments (no enemy alive, no body lying) the live objects or physics bodies differ
#     from the first quiet moment's, or the frame's cost over the latest half second has grown (its
#     mean over the last half of the quiet moments is above 1.5 x that of the first half + 0.05 ms);
#     the cost is the main thread's CPU time a frame, which other programs on a busy machine do
#     not stretch as they do the wall clock;
#   - a wave lasts longer than --max-wave-minutes game minutes (waves must keep coming);
#   - with --max-logic-ms, a sample's mean logic time per frame is above it.
#
# Usage: scripts/soak.sh [--minutes N] [--every SECONDS] [--warmup MINUTES] [--exe PATH] [--seed N]
#                        [--check] [--max-rss-growth MB] [--no-rss-check] [--max-wave-minutes N]
#                        [--max-logic-ms MS] [--log FILE]
# Defaults: 120 game minutes, a sample every 60 s, 5 minutes of warm-up, build/release's game
# (else build/debug's), seed 1, growth limit 5 MB, waves of at most 10 minutes.
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=120
every=60
warmup=5
exe=""
seed=1
check=0
max_rss_growth=5
rss_check=1
max_wave_minutes=10
max_logic_ms=""
log=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --minutes) minutes=$2; shift 2 ;;
    --every) every=$2; shift 2 ;;
    --warmup) warmup=$2; shift 2 ;;
    --exe) exe=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --check) check=1; shift ;;
    --max-rss-growth) max_rss_growth=$2; shift 2 ;;
    --no-rss-check) rss_check=0; shift ;;
    --max-wave-minutes) max_wave_minutes=$2; shift 2 ;;
    --max-logic-ms) max_logic_ms=$2; shift 2 ;;
    --log) log=$2; shift 2 ;;
    -h|--help) sed -n '2,21p' "$0"; exit 0 ;;
    *) echo "soak: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
done
for n in "$minutes" "$every" "$warmup" "$seed" "$max_wave_minutes"; do
  [[ $n =~ ^[0-9]+$ ]] || { echo "soak: expected a whole number, got '$n'" >&2; exit 2; }
done
[[ $every -ge 1 && $minutes -ge 1 ]] || { echo "soak: --minutes and --every must be at least 1" >&2; exit 2; }
if [[ -z $exe ]]; then
  for candidate in build/release/app/korvalent build/debug/app/korvalent; do
    if [[ -x $candidate ]]; then exe=$candidate; break; fi
  done
fi
[[ -n $exe && -x $exe ]] || { echo "soak: no game built (build the release preset, or pass --exe)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
script=$work/soak.txt
{
  echo "frames 3"
  echo "let sceneToLoad 2"
  echo "load Gameplay"
  echo "frames 2"
  echo "god on"
  echo "bot on"
  samples=$((minutes * 60 / every))
  since_refill=0
  for ((i = 1; i <= samples; i++)); do
    echo "wait $every"
    since_refill=$((since_refill + every))
    if [[ $since_refill -ge 60 ]]; then
      echo "refill"
      since_refill=0
    fi
    echo "stats"
  done
  echo "quit"
} >"$script"

echo "soak: $minutes game minutes of survival, bot in god mode, seed $seed, $exe"
started=$(date +%s)
status=0
# The game's answers stream through; its log lines (stderr) are kept apart in case it fails.
"$exe" --headless --script "$script" --seed "$seed" --save-dir "$work/save" 2>"$work/stderr.txt" \
  | awk -v every="$every" -v log_file="$log" '
      /^stats / {
        if (log_file != "") print > log_file
        delete f
        for (i = 2; i <= NF; i++) { split($i, kv, "="); f[kv[1]] = kv[2] }
        if (f["time"] % 60 < every || every >= 60)
          printf "minute %6.1f  wave %4d  alive %3d  dead %3d  objects %5d  bodies %4d  rss %7.1f MB  logic %.3f ms/frame (longest %.3f)\n",
                 f["time"] / 60, f["wave"], f["alive"], f["dead"], f["objects"], f["bodies"], f["rss_mb"],
                 f["logic_ms"], f["logic_max_ms"]
        print > "/dev/stderr"
        fflush()
        next
      }
      /^error/ { print; fflush() }
    ' 2>"$work/stats.txt" || status=$?
if [[ $status -ne 0 ]]; then
  echo "soak: the game failed (exit $status); its last log lines:" >&2
  tail -20 "$work/stderr.txt" >&2
  exit 1
fi
wall=$(($(date +%s) - started))
samples_seen=$(grep -c '^stats ' "$work/stats.txt" || true)
if [[ $samples_seen -lt 1 ]]; then
  echo "soak: the game printed no figures; its last log lines:" >&2
  tail -20 "$work/stderr.txt" >&2
  exit 1
fi

awk -v warmup="$((warmup * 60))" -v check="$check" -v rss_check="$rss_check" -v max_rss="$max_rss_growth" \
    -v max_wave="$((max_wave_minutes * 60))" -v max_logic="$max_logic_ms" -v wall="$wall" '
  {
    delete f
    for (i = 2; i <= NF; i++) { split($i, kv, "="); f[kv[1]] = kv[2] }
    t = f["time"] + 0
    n++
    if (n == 1 || f["rss_mb"] + 0 > rss_top) rss_top = f["rss_mb"] + 0
    if (f["logic_ms"] + 0 > logic_top) logic_top = f["logic_ms"] + 0
    if (f["wave"] + 0 != wave) { wave = f["wave"] + 0; wave_since = t }
    if (wave > 0 && t - wave_since > max_wave && !stalled) {
      stalled = 1
      fail = fail sprintf("wave %d has run for more than %d game minutes (at minute %.1f)\n", wave, max_wave / 60, t / 60)
    }
    if (max_logic != "" && f["logic_ms"] + 0 > max_logic + 0) {
      slow++
      if (slow == 1) fail = fail sprintf("logic %.3f ms a frame at minute %.1f, above %s ms\n", f["logic_ms"], t / 60, max_logic)
    }
    if (t >= warmup) {
      if (!have_base) { have_base = 1; rss_base = f["rss_mb"] + 0; wave_base = wave }
      if (f["rss_mb"] + 0 > rss_after) rss_after = f["rss_mb"] + 0
    }
    if (f["alive"] == 0 && f["dead"] == 0) {
      if (!quiet) { quiet_objects = f["objects"]; quiet_bodies = f["bodies"] }
      quiet++
      if (f["objects"] != quiet_objects || f["bodies"] != quiet_bodies) {
        leaks++
        if (leaks == 1) fail = fail sprintf("at quiet minute %.1f: %d objects and %d bodies, the first quiet moment had %d and %d\n",
                                            t / 60, f["objects"], f["bodies"], quiet_objects, quiet_bodies)
      }
      if (t >= warmup) { q++; quiet_ms[q] = ("cpu_recent_ms" in f ? f["cpu_recent_ms"] : f["logic_recent_ms"]) + 0 }
    }
    last_t = t
  }
  END {
    growth = have_base ? rss_after - rss_base : 0
    printf "soak: %.1f game minutes in %d s; waves up to %d; rss at most %.1f MB, growth after warm-up %.1f MB; mean logic per frame at most %.3f ms; %d quiet moments at %s objects, %s bodies\n",
           last_t / 60, wall, wave, rss_top, growth, logic_top, quiet, quiet_objects, quiet_bodies
    if (!check) exit 0
    if (!have_base) fail = fail "the run ended before the warm-up did\n"
    else if (wave <= wave_base) fail = fail sprintf("no wave came after the warm-up (still wave %d)\n", wave)
    if (rss_check && growth > max_rss + 0) fail = fail sprintf("resident memory grew %.1f MB after the warm-up (limit %s MB)\n", growth, max_rss)
    if (q < 4) {
      fail = fail sprintf("only %d quiet moments after the warm-up, too few to judge the frame cost (run longer or sample more often)\n", q)
    } else {
      half = int(q / 2)
      for (i = 1; i <= half; i++) first += quiet_ms[i]
      for (i = half + 1; i <= q; i++) second += quiet_ms[i]
      first /= half
      second /= (q - half)
      printf "soak: main thread CPU per frame at quiet moments after warm-up: %.3f ms, then %.3f ms\n", first, second
      if (second > first * 1.5 + 0.05) fail = fail sprintf("the frame cost at quiet moments grew from %.3f to %.3f ms\n", first, second)
    }
    if (fail != "") { printf "soak: FAILED\n%s", fail; exit 1 }
    print "soak: ok"
  }
' "$work/stats.txt"

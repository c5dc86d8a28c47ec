#!/usr/bin/env bash
# Frames per second, draw calls per frame and peak memory of a level-20 fight with the bot, for
# each graphics quality preset: the release build draws through Mesa's llvmpipe off-screen at
# 1280x720 with no frame cap (each frame runs the game one step and draws it completely).
# Usage: bench/render_fight.sh [KORVALENT_EXE] [FRAMES]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exe="${1:-$root/build/release/app/korvalent}"
frames="${2:-300}"
if [[ ! -x "$exe" ]]; then
  echo "no executable at $exe (build first: cmake --preset release && cmake --build --preset release)" >&2
  exit 2
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
echo "machine: $(nproc) cores; $(LIBGL_ALWAYS_SOFTWARE=1 glxinfo -B 2>/dev/null | grep -m1 'renderer string' || echo 'Mesa llvmpipe')"
for quality in Low Medium High; do
  script="$work/$quality.txt"
  cat >"$script" <<COMMANDS
frames 3
set UnlockedLevels 19
let sceneToLoad 1
open Menus/LevelSelectionMenu
frames 2
press SelectLevel20
frames 1
press StartMission
wait 5
bot on
quality $quality
drawframes 30
drawframes $frames
quit
COMMANDS
  # Peak resident memory of the whole process, from the kernel's own account.
  LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe "$exe" --headless --script "$script" --save-dir "$work/save-$quality" \
    --seed 3 >"$work/out.txt" 2>"$work/err.txt" &
  pid=$!
  peak=0
  while kill -0 "$pid" 2>/dev/null; do
    rss=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
    [[ -n "$rss" && "$rss" -gt "$peak" ]] && peak=$rss
    sleep 0.2
  done
  wait "$pid" || { echo "$quality: the run failed" >&2; tail -3 "$work/err.txt" >&2; exit 1; }
  result=$(grep '^drew' "$work/out.txt" | tail -1)
  printf '%-6s %s; peak memory %d MB\n' "$quality" "$result" $((peak / 1024))
done

#!/usr/bin/env bash
# Starts the game in a virtual X display, opens several menu panels with console commands and
# saves a screenshot of each into the folder given.
# Usage: scripts/screenshots.sh OUT_DIR [KORVALENT_EXE]
# Needs xvfb-run (scripts/install-deps.sh --test installs it).
set -euo pipefail

if [[ $# -lt 1 ]]; then
  echo "usage: $0 OUT_DIR [KORVALENT_EXE]" >&2
  exit 2
fi
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$1"
exe="${2:-$root/build/debug/app/korvalent}"
if [[ ! -x "$exe" ]]; then
  echo "no executable at $exe (build first: cmake --preset debug && cmake --build build/debug)" >&2
  exit 2
fi
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is missing: run scripts/install-deps.sh --test" >&2
  exit 2
fi
mkdir -p "$out"
out="$(cd "$out" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Each panel is shown on its own: loading the menu scene again clears the panels opened before.
panels=(SettingsMenu LevelSelectionMenu Inventory QuitMenu GamePauseMenu LevelClearMenu LevelFailMenu)
{
  echo "frames 30"
  echo "panels"
  echo "screenshot \"$out/00-start.png\""
  n=1
  for panel in "${panels[@]}"; do
    echo "load Main_Menu"
    echo "frames 5"
    echo "open Menus/$panel"
    echo "frames 5"
    echo "panels"
    printf 'screenshot "%s/%02d-%s.png"\n' "$out" "$n" "$panel"
    n=$((n + 1))
  done
  echo "quit"
} >"$work/script.txt"

# A fresh save each run, so what the pictures show does not depend on earlier play; no sound
# card in the virtual display, so SDL's silent audio driver.
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" "$exe" --script "$work/script.txt" --save-dir "$work/save"
echo "screenshots in $out:"
ls -1 "$out"

#!/usr/bin/env bash
# Builds the game (release) and starts it. Without a display it runs headless on the built-in
# demo script and says so. Extra arguments go to the game (see README.md).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target korvalent

game=build/release/app/korvalent
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && $# -eq 0 ]]; then
  echo "No display found: running Korvalent headless on its built-in demo script."
  exec "$game" --headless --demo
fi
exec "$game" "$@"

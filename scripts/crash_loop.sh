#!/usr/bin/env bash
# Crash loop through the real executable: TRIALS scripted sessions (default 1000) that buy,
# clear levels, claim rewards and spend energy, each killed with SIGKILL at a random moment and
# then checked (integrity, every reported change kept, no half-written group, a normal start).
# Prints the figures of each shard. KORVALENT_CRASH_SEED=N repeats a run.
#   scripts/crash_loop.sh [TRIALS] [BUILD_DIR]     (BUILD_DIR defaults to build/debug)
set -euo pipefail
trials="${1:-1000}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${2:-$root/build/debug}"
if [[ ! -x "$build/tests/app_tests" ]]; then
  echo "no $build/tests/app_tests: build first (cmake --preset debug && cmake --build --preset debug)" >&2
  exit 2
fi
KORVALENT_CRASH_TRIALS="$trials" exec "$build/tests/app_tests" --gtest_filter='*CrashLoop.*'

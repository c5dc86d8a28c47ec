#!/usr/bin/env bash
# Builds and runs every test: the whole ctest suite in the debug preset, then again under
# AddressSanitizer + UndefinedBehaviorSanitizer. Fails on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --test
# Compile jobs from cores and available memory (KORVALENT_JOBS overrides); tests run one per core.
cores=$(nproc)
jobs=${KORVALENT_JOBS:-$(scripts/build-jobs.sh)}
echo "Building with $jobs jobs on $cores cores"

for preset in debug asan; do
  echo "=== $preset ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$cores"
done

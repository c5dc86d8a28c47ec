#!/usr/bin/env bash
# Builds and runs every test: the whole ctest suite in the debug preset, then again under
# AddressSanitizer + UndefinedBehaviorSanitizer, then a brief libFuzzer pass over every fuzz
# target (FUZZ_SECONDS each, default 5) when clang 14 is there. Fails on any failure or crash.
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

# A few seconds of fuzzing per target catches a crash the seed corpus alone does not reach;
# scripts/fuzz.sh fails on the first crash and keeps its input in build/fuzz/findings/.
if command -v clang++-14 >/dev/null; then
  echo "=== fuzz ==="
  BUILD_JOBS=$jobs JOBS=$cores scripts/fuzz.sh "${FUZZ_SECONDS:-5}"
else
  echo "=== fuzz: skipped, clang++-14 is not installed ==="
fi

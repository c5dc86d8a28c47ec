#!/usr/bin/env bash
# Prints how many compile jobs this machine can run at once: one per core, but no more than the
# available memory holds at about 1.5 GB per compiler (the bigger files under the sanitizers peak
# near that, and a compiler killed for memory fails the whole build). Never less than one.
# Usage: scripts/build-jobs.sh [CORES AVAILABLE_KB]   (default: nproc and MemAvailable)
set -euo pipefail

readonly per_job_kb=$((1536 * 1024))

if [[ $# -eq 2 ]]; then
  cores=$1
  available_kb=$2
elif [[ $# -eq 0 ]]; then
  cores=$(nproc)
  available_kb=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo 2>/dev/null || true)
else
  echo "usage: $0 [CORES AVAILABLE_KB]" >&2
  exit 2
fi
if ! [[ "$cores" =~ ^[0-9]+$ ]] || { [[ -n "$available_kb" ]] && ! [[ "$available_kb" =~ ^[0-9]+$ ]]; }; then
  echo "$0: cores and available kB must be whole numbers" >&2
  exit 2
fi

jobs=$cores
# Without /proc/meminfo (another system) only the cores count.
if [[ -n "$available_kb" ]]; then
  by_memory=$((available_kb / per_job_kb))
  if ((by_memory < jobs)); then jobs=$by_memory; fi
fi
if ((jobs < 1)); then jobs=1; fi
echo "$jobs"

#!/usr/bin/env bash
# scripts/build-jobs.sh: the job count is the smaller of the cores and the memory at 1.5 GB a
# job, never below one, and bad arguments are refused.
set -uo pipefail
script="$(dirname "$0")/../../scripts/build-jobs.sh"
failures=0

expect() {  # expect CORES AVAILABLE_KB JOBS
  local got
  got=$("$script" "$1" "$2")
  if [[ "$got" != "$3" ]]; then
    echo "FAIL: $1 cores, $2 kB available: $got jobs, expected $3"
    failures=$((failures + 1))
  fi
}

expect 15 25165824 15  # 24 GB: the cores limit
expect 15 8388608 5    # 8 GB on a loaded machine: the memory limits
expect 15 1572863 1    # just under one job's memory: still one
expect 15 0 1
expect 4 3145728 2     # 3 GB: two jobs
expect 1 99999999 1

if "$script" 15 lots >/dev/null 2>&1; then
  echo "FAIL: a non-number was accepted"
  failures=$((failures + 1))
fi
if "$script" 15 >/dev/null 2>&1; then
  echo "FAIL: one argument was accepted"
  failures=$((failures + 1))
fi
own=$("$script")
if ! [[ "$own" =~ ^[1-9][0-9]*$ ]] || ((own > $(nproc))); then
  echo "FAIL: this machine got $own jobs"
  failures=$((failures + 1))
fi
exit $((failures > 0))

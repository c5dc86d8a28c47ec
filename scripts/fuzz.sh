#!/usr/bin/env bash
# Builds the fuzz preset and runs each libFuzzer target for SECONDS, at most JOBS at a time
# (default 3). Each target starts from a scratch copy of its committed seed corpus plus its
# regression inputs; crashes land in build/fuzz/findings/<target>/ and fail the run.
# Usage: scripts/fuzz.sh SECONDS [TARGET...]     (targets: the names in fuzz/corpus/)
#        JOBS=N and BUILD_JOBS=N set how many targets run and how many compilers build at once.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?usage: scripts/fuzz.sh SECONDS [TARGET...]}
shift
jobs=${JOBS:-3}
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${BUILD_JOBS:-$(scripts/build-jobs.sh)}" --target "${targets[@]/%/_fuzzer}"

out=build/fuzz/findings
run_one() {
  local name=$1
  local work="$out/$name"
  rm -rf "$work" && mkdir -p "$work/corpus"
  cp fuzz/corpus/"$name"/* "$work/corpus/"
  if [[ -d fuzz/regressions/$name ]]; then cp fuzz/regressions/"$name"/* "$work/corpus/"; fi
  # Each input is small; a long line or file is no more interesting than a short one.
  if build/fuzz/fuzz/"$name"_fuzzer -max_total_time="$seconds" -max_len=16384 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$work/" "$work/corpus" >"$work/log.txt" 2>&1; then
    echo "$name: ok, $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/log.txt" | grep -o '[0-9]*$') runs," \
         "$(grep -o 'exec/s: [0-9]*' "$work/log.txt" | tail -1)"
  else
    echo "$name: FOUND A CRASH, see $work/log.txt"
    return 1
  fi
}

failed=0
pids=()
names=()
for name in "${targets[@]}"; do
  while [[ $(jobs -rp | wc -l) -ge $jobs ]]; do wait -n || true; done
  run_one "$name" > "$out.$name.result" 2>&1 &
  pids+=($!)
  names+=("$name")
done
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || failed=1
  cat "$out.${names[$i]}.result"
  rm -f "$out.${names[$i]}.result"
done
exit $failed

#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time, starting from its committed
# seed corpus: scripts/fuzz.sh [seconds per target, default 60]. Fails on the first finding; the input
# that found it is kept in build-fuzz/findings/<target>/ (replay it: build-fuzz/bin/<target>_fuzzer FILE,
# with KAVLO_FUZZ_TRACE=1 to list the calls).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
jobs=$(nproc 2>/dev/null || echo 2)
build=build-fuzz
targets=(host_calls hc_api)

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVLO_BUILD_FUZZERS=ON \
  -DKAVLO_BUILD_TESTS=OFF -DKAVLO_BUILD_BENCH=OFF -DKAVLO_BUILD_TOOLS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target "${targets[@]/%/_fuzzer}"

for target in "${targets[@]}"; do
  work="$build/corpus/$target"
  findings="$build/findings/$target"
  mkdir -p "$work" "$findings"
  echo "fuzzing $target for $seconds s"
  # New inputs go to the work corpus; the committed seeds are only read. A fixed seed (KAVLO_FUZZ_SEED,
  # default 1) makes a run repeatable: a slower machine explores a prefix of what a faster one did.
  "$build/bin/${target}_fuzzer" -seed="${KAVLO_FUZZ_SEED:-1}" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$work" "fuzz/corpus/$target"
done

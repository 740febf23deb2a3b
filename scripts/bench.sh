#!/usr/bin/env bash
# Builds the stack benchmarks in Release, runs them on both workload sizes and writes
# docs/performance.md: scripts/bench.sh [extra stack_bench arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
build=${KAVLO_BENCH_BUILD_DIR:-build-bench}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKAVLO_WERROR=ON >/dev/null
cmake --build "$build" -j "$jobs" --target stack_bench

mkdir -p docs
# Whole runs differ from process to process on a shared machine, so the suite runs several times
# (KAVLO_BENCH_RUNS, default 3) and the report judges each target by the median of its per-run ratios.
# KAVLO_BENCH_BEFORE_BIN names an earlier build's stack_bench, run before each of ours for a
# before/after table; KAVLO_BENCH_BEFORE names earlier JSON outputs instead (space-separated), and
# KAVLO_BENCH_BEFORE_LABEL says what the earlier build was.
runs=${KAVLO_BENCH_RUNS:-3}
status=0
jsons=()
singles=()
before_singles=()
befores=(${KAVLO_BENCH_BEFORE:-})
rm -f "$build"/stack_bench-run*.json "$build"/stack_bench-one-core-run*.json "$build"/before-run*.json \
  "$build"/before-one-core-run*.json
for ((i = 1; i <= runs; ++i)); do
  if [ -n "${KAVLO_BENCH_BEFORE_BIN:-}" ]; then
    "$KAVLO_BENCH_BEFORE_BIN" --benchmark_out="$build/before-run$i.json" --benchmark_out_format=json \
      >/dev/null || status=$?
    befores+=("$build/before-run$i.json")
    if command -v taskset >/dev/null; then
      taskset -c 0 "$KAVLO_BENCH_BEFORE_BIN" --benchmark_filter='^Large/(CopyMeshWarm|RenderFrame)/' \
        --benchmark_out="$build/before-one-core-run$i.json" --benchmark_out_format=json >/dev/null || status=$?
      before_singles+=("$build/before-one-core-run$i.json")
    fi
  fi
  json="$build/stack_bench-run$i.json"
  "$build/bin/stack_bench" --benchmark_out="$json" --benchmark_out_format=json "$@" || status=$?
  jsons+=("$json")
  # The frame again with one processor to draw on, beside the copy it is measured against.
  if command -v taskset >/dev/null; then
    single="$build/stack_bench-one-core-run$i.json"
    taskset -c 0 "$build/bin/stack_bench" --benchmark_filter='^Large/(CopyMeshWarm|RenderFrame)/' \
      --benchmark_out="$single" --benchmark_out_format=json >/dev/null || status=$?
    singles+=("$single")
  fi
done
python3 scripts/bench_report.py "${jsons[@]}" docs/performance.md --one-core "${singles[@]}" \
  ${befores[0]:+--before "${befores[@]}"} ${before_singles[0]:+--before-one-core "${before_singles[@]}"} \
  ${KAVLO_BENCH_BEFORE_LABEL:+--before-label "$KAVLO_BENCH_BEFORE_LABEL"}
echo "wrote docs/performance.md"
exit "$status"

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
json="$build/stack_bench.json"
status=0
"$build/bin/stack_bench" --benchmark_out="$json" --benchmark_out_format=json "$@" || status=$?
# The frame again with one processor to draw on, beside the copy it is measured against.
one_core="$build/stack_bench-one-core.json"
rm -f "$one_core"
if command -v taskset >/dev/null; then
  taskset -c 0 "$build/bin/stack_bench" --benchmark_filter='^Large/(CopyMeshWarm|RenderFrame)/' \
    --benchmark_out="$one_core" --benchmark_out_format=json >/dev/null || status=$?
fi
# KAVLO_BENCH_BEFORE names an earlier JSON output for a before/after table, KAVLO_BENCH_BEFORE_LABEL
# says what that run was.
python3 scripts/bench_report.py "$json" docs/performance.md --one-core "$one_core" \
  ${KAVLO_BENCH_BEFORE:+--before "$KAVLO_BENCH_BEFORE"} \
  ${KAVLO_BENCH_BEFORE_LABEL:+--before-label "$KAVLO_BENCH_BEFORE_LABEL"}
echo "wrote docs/performance.md"
exit "$status"

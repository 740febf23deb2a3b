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
befores=(${KAVLO_BENCH_BEFORE:-})
# The frame is drawn again on fewer processors (one, and two where the machine has them), because
# machines with only a couple of cores draw it that way.
pinned_sets=()
if command -v taskset >/dev/null; then
  pinned_sets=(0)
  [ "$jobs" -ge 2 ] && pinned_sets+=(0,1)
fi
declare -A pinned before_pinned
rm -f "$build"/stack_bench-run*.json "$build"/stack_bench-cpus*-run*.json "$build"/before-run*.json \
  "$build"/before-cpus*-run*.json

# Runs the frame and the copy it is measured against on the processors $2 into $3, with stack_bench $1.
frame_on() {
  taskset -c "$2" "$1" --benchmark_filter='^Large/(CopyMeshWarm|RenderFrame)/' \
    --benchmark_out="$3" --benchmark_out_format=json >/dev/null || status=$?
}

for ((i = 1; i <= runs; ++i)); do
  if [ -n "${KAVLO_BENCH_BEFORE_BIN:-}" ]; then
    "$KAVLO_BENCH_BEFORE_BIN" --benchmark_out="$build/before-run$i.json" --benchmark_out_format=json \
      >/dev/null || status=$?
    befores+=("$build/before-run$i.json")
    for cpus in "${pinned_sets[@]}"; do
      n=$(tr ',' '\n' <<<"$cpus" | wc -l)
      frame_on "$KAVLO_BENCH_BEFORE_BIN" "$cpus" "$build/before-cpus$n-run$i.json"
      before_pinned[$n]+=" $build/before-cpus$n-run$i.json"
    done
  fi
  json="$build/stack_bench-run$i.json"
  "$build/bin/stack_bench" --benchmark_out="$json" --benchmark_out_format=json "$@" || status=$?
  jsons+=("$json")
  for cpus in "${pinned_sets[@]}"; do
    n=$(tr ',' '\n' <<<"$cpus" | wc -l)
    frame_on "$build/bin/stack_bench" "$cpus" "$build/stack_bench-cpus$n-run$i.json"
    pinned[$n]+=" $build/stack_bench-cpus$n-run$i.json"
  done
done
report_args=()
for n in "${!pinned[@]}"; do
  report_args+=(--pinned "$n" ${pinned[$n]})
done
for n in "${!before_pinned[@]}"; do
  report_args+=(--before-pinned "$n" ${before_pinned[$n]})
done
python3 scripts/bench_report.py "${jsons[@]}" docs/performance.md "${report_args[@]}" \
  ${befores[0]:+--before "${befores[@]}"} \
  ${KAVLO_BENCH_BEFORE_LABEL:+--before-label "$KAVLO_BENCH_BEFORE_LABEL"}
echo "wrote docs/performance.md"
exit "$status"

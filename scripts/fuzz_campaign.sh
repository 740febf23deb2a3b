#!/usr/bin/env bash
# A longer fuzzing campaign that grows the committed seed corpora:
#   scripts/fuzz_campaign.sh [seconds, default 900] [processes per target, default nproc/2]
# Runs each target under several seeds at once; a run stops at its first finding (kept in
# build-fuzz/campaign/<target>-<seed>/findings/), and otherwise replaces the hash-named seeds of
# fuzz/corpus/<target>/ by a set-cover merge of them and of what the runs found, so that the short CI run
# starts from the campaign's frontier.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-900}"
cores=$(nproc 2>/dev/null || echo 2)
procs="${2:-$(( cores / 2 > 0 ? cores / 2 : 1 ))}"
build=build-fuzz
targets=(host_calls hc_api)

bash scripts/fuzz.sh 1 >/dev/null

pids=()
for target in "${targets[@]}"; do
  for seed in $(seq 1 "$procs"); do
    run="$build/campaign/$target-$seed"
    rm -rf "$run"
    mkdir -p "$run/corpus" "$run/findings"
    "$build/bin/${target}_fuzzer" -seed="$seed" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
      -artifact_prefix="$run/findings/" "$run/corpus" "fuzz/corpus/$target" >"$run/log" 2>&1 &
    pids+=($!)
  done
done
status=0
for pid in "${pids[@]}"; do
  wait "$pid" || status=1
done
if [ "$status" -ne 0 ]; then
  echo "a run found something:" >&2
  ls "$build"/campaign/*/findings/* >&2
  exit 1
fi

for target in "${targets[@]}"; do
  merged="$build/campaign/merged-$target"
  rm -rf "$merged"
  mkdir -p "$merged"
  "$build/bin/${target}_fuzzer" -set_cover_merge=1 -timeout=30 -rss_limit_mb=2048 "$merged" \
    "fuzz/corpus/$target" "$build"/campaign/"$target"-*/corpus >"$build/campaign/merge-$target.log" 2>&1
  # The merge covers the committed seeds too, so the hash-named ones give way to it; the named inputs
  # (fixed findings, hand-written seeds) always stay.
  find "fuzz/corpus/$target" -maxdepth 1 -type f -regextype posix-extended -regex '.*/[0-9a-f]{40}' -delete
  cp -n "$merged"/* "fuzz/corpus/$target/"
  echo "$target: $(ls "fuzz/corpus/$target" | wc -l) seeds"
done

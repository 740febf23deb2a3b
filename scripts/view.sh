#!/usr/bin/env bash
# Main job: set up, build, and render the built-in sample scene to a PNG with kavlo-view.
# Extra arguments go to kavlo-view (for example a model file, --pick X,Y, --out FILE).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs" --target kavlo-view
out_default=(--out kavlo-view.png)
for a in "$@"; do [ "$a" = "--out" ] && out_default=(); done
./build/bin/kavlo-view "${out_default[@]}" "$@"

#!/usr/bin/env bash
# Plays one stored game with the desktop's replay tool and in WebAssembly under node, and fails
# unless both print the same caption and outcome and draw the same last frame.
# Usage: same_replay.sh DESKTOP_REPLAY NODE REPLAY_WASM FILE
set -euo pipefail
desktop=$1 node=$2 wasm=$3 file=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$desktop" "$file" "$work/desktop.ppm" >"$work/desktop.txt"
"$node" "$wasm" "$file" "$work/page.ppm" >"$work/page.txt"
diff -u "$work/desktop.txt" "$work/page.txt"
cmp "$work/desktop.ppm" "$work/page.ppm"
echo "$(basename "$file"): $(head -1 "$work/page.txt"), same frame"

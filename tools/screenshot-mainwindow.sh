#!/usr/bin/env bash
# Starts the program under a virtual X display, waits until it has painted, and saves a picture of the screen.
# Usage: tools/screenshot-mainwindow.sh <out.png> [build-dir] [-- program arguments...]
# The program keeps its settings in a scratch home folder, so the picture shows a first start unless arguments
# name a picture to open.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$(realpath -m "$1")"; shift
build="$top/build"
if [ $# -gt 0 ] && [ "$1" != "--" ]; then build="$(realpath "$1")"; shift; fi
[ "${1:-}" = "--" ] && shift
cmake --build "$build" --target VEKKandra vek_screengrab --parallel 2 >/dev/null
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home/Pictures"
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/.local/share" XDG_CONFIG_HOME="$scratch/home/.config"
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '
  "$1" "${@:4}" &
  program=$!
  sleep "${SHOT_DELAY:-8}"
  "$2" "$3" || echo "the screen could not be grabbed" >&2
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
' shot "$build/bin/VEKKandra" "$build/bin/vek_screengrab" "$out" "$@"
echo "$out"

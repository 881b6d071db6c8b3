#!/usr/bin/env bash
# Times the program from its process start to the main window painted with the last picture fitted, against the
# engine's own open of the same 24-megapixel JPEG (tools/starttiming/main.cpp), under a virtual X display, or on
# Qt's offscreen platform where no virtual display is installed.
# Usage: tools/time-mainwindow-start.sh [build-dir] [runs]
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath "${1:-$top/build}")"
runs="${2:-5}"
cmake --build "$build" --target vek_starttiming --parallel 2 >/dev/null
if command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" nice "$build/bin/vek_starttiming" --runs "$runs"
fi
QT_QPA_PLATFORM=offscreen exec nice "$build/bin/vek_starttiming" --runs "$runs"

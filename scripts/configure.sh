#!/usr/bin/env bash
# Configures the build tree once; later calls are no-ops unless the tree is missing.
# Usage: configure.sh <build-dir> [extra cmake arguments...]
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$1"; shift
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$build" -G Ninja "$@" >/dev/null
fi

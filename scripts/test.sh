#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through CTest on Qt's offscreen platform.
# Usage: test.sh [--sanitize] [ctest arguments...]
#   --sanitize  builds into build-asan with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$top/build"
cmake_args=()
if [ "${1:-}" = "--sanitize" ]; then
  shift
  build="$top/build-asan"
  cmake_args+=(-DVEK_SANITIZE=ON)
fi
"$top/scripts/install-deps.sh" build
# The private print queue starts before the build so that its first job is done by the time the tests run.
source "$top/scripts/print-queue.sh"
trap vek_print_queue_stop EXIT
vek_print_queue_start
"$top/scripts/configure.sh" "$build" "${cmake_args[@]}"
cmake --build "$build" --parallel "$(nproc)"
vek_print_queue_ready
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" "$@"

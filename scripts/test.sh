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
"$top/scripts/configure.sh" "$build" "${cmake_args[@]}"
cmake --build "$build" --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen
cd "$build"
exec ctest --output-on-failure --parallel "$(nproc)" "$@"

#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through CTest on Qt's offscreen platform.
# Usage: test.sh [--sanitize] [ctest arguments...]
#   --sanitize  builds into build-asan with AddressSanitizer and UndefinedBehaviorSanitizer.
# With "-L <label>" (one folder's label, e.g. "-L imaging") only that folder's test program is built.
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
# The test program of the label asked for, when it names exactly one folder's suite.
label=""
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  case "${args[i]}" in
    -L|--label-regex) label="${args[i + 1]:-}" ;;
    -L?*) label="${args[i]#-L}" ;;
    --label-regex=*) label="${args[i]#--label-regex=}" ;;
  esac
done
"$top/scripts/configure.sh" "$build" "${cmake_args[@]}"
if [[ "$label" =~ ^[A-Za-z0-9_]+$ ]] && ninja -C "$build" -t query "test_$label" >/dev/null 2>&1; then
  cmake --build "$build" --parallel "$(nproc)" --target "test_$label"
else
  cmake --build "$build" --parallel "$(nproc)"
fi
vek_print_queue_ready
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" "$@"

#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through CTest on Qt's offscreen platform.
# Usage: test.sh [--sanitize | --tsan] [ctest arguments...]
#   --sanitize  builds into build-asan with AddressSanitizer and UndefinedBehaviorSanitizer.
#   --tsan      builds into build-tsan with ThreadSanitizer; tests/tsan.supp holds its suppressions.
# With "-L <label>" (one folder's label, e.g. "-L imaging") only that folder's test program is built.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$top/build"
cmake_args=()
if [ "${1:-}" = "--sanitize" ]; then
  shift
  build="$top/build-asan"
  cmake_args+=(-DVEK_SANITIZE=ON)
elif [ "${1:-}" = "--tsan" ]; then
  shift
  build="$top/build-tsan"
  cmake_args+=(-DVEK_TSAN=ON)
  # Reports go to the test's output and do not fail it on their own: a report is read, not counted. The crash
  # screenshot's tests fork a child that starts threads, which the sanitizer does not support: they run on
  # (die_after_fork=0), and a report of theirs on the main thread's stack after that fork is not to be trusted.
  # Tests that run another program amid the engine's threads start it with posix_spawn (tests/common/
  # SpawnedProgram.h): QProcess's clone scrambles the sanitizer's records of the main thread.
  export TSAN_OPTIONS="halt_on_error=0 exitcode=0 second_deadlock_stack=1 report_signal_unsafe=0 die_after_fork=0 history_size=7 suppressions=$top/tests/tsan.supp${TSAN_OPTIONS:+ $TSAN_OPTIONS}"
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

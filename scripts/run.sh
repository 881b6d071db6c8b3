#!/usr/bin/env bash
# Installs what is missing, builds incrementally and starts the program.
# Without a display the program runs under xvfb-run, so the command works on a headless machine too.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$top/build"
"$top/scripts/install-deps.sh" run
"$top/scripts/configure.sh" "$build"
cmake --build "$build" --target VEKKandra --parallel "$(nproc)"
program="$build/bin/VEKKandra"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$program" "$@"
fi
exec "$program" "$@"

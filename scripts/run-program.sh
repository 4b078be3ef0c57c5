#!/usr/bin/env bash
# Starts the program that the build made, on the user's display.
set -euo pipefail
build=${1:-build}
program="$build/window/tessaly"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display: set DISPLAY (or run under Xvfb) to see Tessaly's window." >&2
  exit 1
fi
exec "$program"

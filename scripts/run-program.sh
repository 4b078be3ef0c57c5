#!/usr/bin/env bash
# Starts the program that the build made.
set -euo pipefail
build=${1:-build}
program="$build/window/tessaly"
if [ ! -x "$program" ]; then
  echo "The program window is not built yet: only the detection library and its tests exist so far." >&2
  exit 1
fi
exec "$program"

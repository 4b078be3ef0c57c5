#!/usr/bin/env bash
# Runs every test under CTest, windows offscreen, with a private runtime folder.
set -euo pipefail
build=${1:-build}
export QT_QPA_PLATFORM=offscreen
XDG_RUNTIME_DIR=$(mktemp -d)   # mktemp makes it 0700, as Qt wants
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test (unit, widget, fuzz smoke).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
jobs=$(nproc 2>/dev/null || echo 2)
# The fuzz targets run briefly first, so that the test summary is the last thing printed.
FUZZ_SECONDS="${FUZZ_SECONDS:-15}" bash fuzz/run-fuzzers.sh
ctest --test-dir build --output-on-failure -j"$jobs"

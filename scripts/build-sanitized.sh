#!/usr/bin/env bash
# Configures and builds everything with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ (or the folder given): the core,
# the tools, the drivers, the tests and the libFuzzer targets, each source
# compiled once. Extra arguments go to cmake --build (e.g. --target vellix_fuzzers).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${1:-build-asan}"
shift || true
jobs=$(nproc 2>/dev/null || echo 2)
# Programs run during the build (test discovery, the driver file maker) are sanitized too.
source scripts/sanitizer-env.sh
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -DVELLIX_SANITIZE=ON -DVELLIX_BUILD_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" >/dev/null
cmake --build "$build_dir" -j"$jobs" "$@"

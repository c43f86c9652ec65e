#!/usr/bin/env bash
# Installs what is needed, then builds and runs every test twice: on the gcc
# Release build, and on the clang build with AddressSanitizer and
# UndefinedBehaviorSanitizer, whose fuzz targets then run briefly. A sanitizer
# report fails the run. Prints the time each stage took at the end.
set -uo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
jobs=$(nproc 2>/dev/null || echo 2)
logs="$(mktemp -d)"

stage_names=()
stage_seconds=()
passed=0
failed=0

print_summary() {
    echo
    echo "Stage times:"
    local total=0
    for i in "${!stage_names[@]}"; do
        printf '  %-52s %5d s\n' "${stage_names[$i]}" "${stage_seconds[$i]}"
        total=$((total + stage_seconds[i]))
    done
    printf '  %-52s %5d s\n' "all" "$total"
    echo "tests: $passed passed, $failed failed"
}

# run_stage NAME COMMAND...: runs one stage, keeps its time, stops the run when it fails.
run_stage() {
    local name="$1"
    shift
    echo "== $name"
    local start=$SECONDS status=0
    "$@" || status=$?
    stage_names+=("$name")
    stage_seconds+=($((SECONDS - start)))
    if [ "$status" -ne 0 ]; then
        echo "stage failed: $name (exit $status)" >&2
        print_summary
        exit "$status"
    fi
}

# run_ctest NAME BUILD_DIR: the whole CTest suite of one build; counts its tests.
run_ctest() {
    local log="$logs/$1.log" status=0
    ctest --test-dir "$2" --output-on-failure -j"$jobs" 2>&1 | tee "$log" || status=$?
    local line
    line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n1)
    if [ -n "$line" ]; then
        local total bad
        total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
        bad=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$line")
        passed=$((passed + total - bad))
        failed=$((failed + bad))
    fi
    return "$status"
}

sanitized_tests() {
    # shellcheck source=sanitizer-env.sh
    source scripts/sanitizer-env.sh
    run_ctest sanitized build-asan
}

run_stage "install packages" scripts/install-deps.sh
run_stage "check: include layers" scripts/check-layers.sh
run_stage "build: gcc, Release" scripts/build.sh
run_stage "tests: gcc build" run_ctest gcc build
run_stage "build: clang, AddressSanitizer + UBSan, fuzz targets" scripts/build-sanitized.sh build-asan
run_stage "tests: sanitized build" sanitized_tests
run_stage "fuzz targets: ${FUZZ_SECONDS:-15} s each" env FUZZ_SECONDS="${FUZZ_SECONDS:-15}" bash fuzz/run-fuzzers.sh build-asan
rm -rf "$logs"
print_summary

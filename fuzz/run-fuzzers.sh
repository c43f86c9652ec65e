#!/usr/bin/env bash
# Builds every libFuzzer target in the sanitized clang build and runs each for
# a short while.
#   fuzz/run-fuzzers.sh [build-folder]      (default: <source>/build-asan)
# FUZZ_SECONDS (default 20) is the time per target. Exits non-zero when a
# fuzzer finds a crash; the inputs that caused it are kept under
# <build-folder>/fuzz-runs/<target>/artifacts/.
set -euo pipefail

fuzz_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source_dir="$(dirname "$fuzz_dir")"
build_dir="${1:-$source_dir/build-asan}"
seconds="${FUZZ_SECONDS:-20}"

if ! command -v clang >/dev/null 2>&1 || ! command -v clang++ >/dev/null 2>&1; then
    echo "note: clang is not installed; the fuzzers were not built or run."
    exit 0
fi

"$source_dir/scripts/build-sanitized.sh" "$build_dir" --target vellix_fuzzers
# shellcheck source=../scripts/sanitizer-env.sh
source "$source_dir/scripts/sanitizer-env.sh"

mapfile -t fuzzers < <(find "$build_dir/bin" -maxdepth 1 -type f -name '*_fuzzer' -perm -u+x | sort)
if [ "${#fuzzers[@]}" -eq 0 ]; then
    echo "error: no fuzzer was built in $build_dir/bin" >&2
    exit 1
fi

failed=()
for fuzzer in "${fuzzers[@]}"; do
    name="$(basename "$fuzzer")"
    run_dir="$build_dir/fuzz-runs/$name"
    mkdir -p "$run_dir/corpus" "$run_dir/artifacts"
    # New inputs go to the first folder, so the committed seeds stay as they are.
    corpora=("$run_dir/corpus")
    if [ -d "$fuzz_dir/corpus/$name" ]; then
        corpora+=("$fuzz_dir/corpus/$name")
    fi
    echo "== $name for ${seconds}s"
    if ! "$fuzzer" -max_total_time="$seconds" -timeout=25 -print_final_stats=1 \
        -artifact_prefix="$run_dir/artifacts/" "${corpora[@]}"; then
        failed+=("$name")
    fi
done

if [ "${#failed[@]}" -ne 0 ]; then
    echo "fuzzers that found a fault: ${failed[*]}" >&2
    exit 1
fi
echo "all ${#fuzzers[@]} fuzzers ran clean"

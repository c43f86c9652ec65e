# Sourced by the scripts that run the sanitized build's programs: any report of
# AddressSanitizer, UndefinedBehaviorSanitizer or LeakSanitizer ends the
# program with a failure. Leaks that belong to Qt and the system libraries are
# suppressed in tests/sanitizers/lsan.supp; none of ours is.
sanitizer_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:strict_string_checks=1:check_initialization_order=1:detect_invalid_pointer_pairs=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$sanitizer_root/tests/sanitizers/lsan.supp:print_suppressions=0"
unset sanitizer_root

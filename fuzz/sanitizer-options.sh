# Sourced by scripts/test and scripts/fuzz before anything of the sanitized build runs (its
# build-time tools included): every finding is an error, leaks are looked for, and the only
# leaks forgiven are the system libraries' own, listed in lsan.supp.
fuzz_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:check_initialization_order=1:detect_stack_use_after_return=1:print_summary=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$fuzz_dir/lsan.supp:print_suppressions=0"
unset fuzz_dir

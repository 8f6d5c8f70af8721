#!/usr/bin/env bash
# Builds and runs every test suite of the project, one CMake workflow each.
# A suite whose tools are missing from this machine is reported as skipped
# by name, never passed silently. Exits non-zero if any suite fails.
set -u
cd "$(dirname "$0")/.."

passed=0
failed=0
skipped=()
failures=()

run_suite() {
    local name=$1
    shift
    echo "=== suite ${name}"
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        failures+=("${name}")
    fi
}

skip_suite() {
    echo "=== suite $1 SKIPPED: $2"
    skipped+=("$1")
}

run_suite default cmake --workflow --preset default
run_suite debug cmake --workflow --preset debug

# The x86-64-v3 build (FMA, AVX2) must give the golden bits too; it needs a
# processor that runs such code.
if grep -qw avx2 /proc/cpuinfo && grep -qw fma /proc/cpuinfo && grep -qw movbe /proc/cpuinfo; then
    run_suite x86-64-v3 cmake --workflow --preset x86-64-v3
else
    skip_suite x86-64-v3 "this processor lacks AVX2, FMA or MOVBE"
fi

# Bounded fuzzing needs clang 14 with its libFuzzer and sanitizer runtimes.
if echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
    clang++-14 -fsanitize=fuzzer,address,undefined -x c++ - -o /dev/null >/dev/null 2>&1; then
    run_suite fuzz cmake --workflow --preset fuzz
else
    skip_suite fuzz "clang++-14 with libFuzzer (packages clang-14, libclang-rt-14-dev) is missing"
fi

echo
[ ${#skipped[@]} -gt 0 ] && echo "skipped suites: ${skipped[*]}"
[ ${#failures[@]} -gt 0 ] && echo "failed suites: ${failures[*]}"
echo "suites: ${passed} passed, ${failed} failed, ${#skipped[@]} skipped"
[ "${failed}" -eq 0 ]

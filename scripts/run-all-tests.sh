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
# The asan preset builds with clang and its shared sanitizer runtime.
clang_asan_runtime=$(clang++ -print-file-name=libclang_rt.asan-x86_64.so 2>/dev/null || true)
if [ -f "${clang_asan_runtime}" ]; then
    run_suite asan cmake --workflow --preset asan
else
    skip_suite asan "clang++ or its sanitizer runtime (libclang-rt-14-dev) is not installed"
fi
run_suite tsan cmake --workflow --preset tsan

# The Windows DLL, cross-built and tested under wine.
windows_missing=()
command -v x86_64-w64-mingw32-g++-posix >/dev/null || windows_missing+=(x86_64-w64-mingw32-g++-posix)
command -v wine >/dev/null || windows_missing+=(wine)
if [ ${#windows_missing[@]} -eq 0 ]; then
    run_suite windows cmake --workflow --preset windows
else
    skip_suite windows "${windows_missing[*]} not installed (apt-get install g++-mingw-w64-x86-64-posix wine wine64)"
fi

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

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

# The Windows DLL, cross-built and tested under wine.
windows_missing=()
command -v x86_64-w64-mingw32-g++-posix >/dev/null || windows_missing+=(x86_64-w64-mingw32-g++-posix)
command -v wine >/dev/null || windows_missing+=(wine)
if [ ${#windows_missing[@]} -eq 0 ]; then
    run_suite windows cmake --workflow --preset windows
else
    skip_suite windows "${windows_missing[*]} not installed (apt-get install g++-mingw-w64-x86-64-posix wine wine64)"
fi

echo
[ ${#skipped[@]} -gt 0 ] && echo "skipped suites: ${skipped[*]}"
[ ${#failures[@]} -gt 0 ] && echo "failed suites: ${failures[*]}"
echo "suites: ${passed} passed, ${failed} failed, ${#skipped[@]} skipped"
[ "${failed}" -eq 0 ]

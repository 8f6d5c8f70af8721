#!/usr/bin/env bash
# Installs what is missing (scripts/install-dependencies.sh), then builds
# and runs every test suite, one CMake workflow each, several at once in
# build folders of their own. A suite whose tools are still missing is
# reported as skipped by name, and the tests CTest did not run are counted
# for each suite, so nothing passes silently. Exits non-zero if any suite
# fails, is skipped, or leaves a test unrun, and when no suite ran at all.
set -u
cd "$(dirname "$0")/.."

# Every suite, in the order they start.
suites=(default asan tsan windows windows-x86-stdcall windows-x86-cdecl debug x86-64-v3
        linux-aarch64 fuzz release wasm docs)

usage="usage: scripts/run-all-tests.sh [--no-install] [SUITE...]
  --no-install  do not call scripts/install-dependencies.sh first
  SUITE         run only these suites (default: all, in this order):
                ${suites[*]}"

install=true
chosen=()
for arg in "$@"; do
    case $arg in
        --no-install) install=false ;;
        -h|--help) echo "$usage"; exit 0 ;;
        -*) echo "run-all-tests.sh: unknown option '$arg'" >&2; echo "$usage" >&2; exit 2 ;;
        *) chosen+=("$arg") ;;
    esac
done

# A misspelt suite would otherwise run nothing and pass.
for name in "${chosen[@]}"; do
    known=false
    for suite in "${suites[@]}"; do [ "$suite" = "$name" ] && known=true; done
    if ! $known; then
        echo "run-all-tests.sh: no suite is called '$name'; the suites are: ${suites[*]}" >&2
        exit 2
    fi
done

# The set-up and the suites are made for Debian 12; elsewhere package names
# and compilers differ, so say so before anything is installed.
os_id=$( (. /etc/os-release 2>/dev/null && echo "${ID:-unknown} ${VERSION_ID:-}") || echo unknown)
if [ "$os_id" != "debian 12" ]; then
    echo "run-all-tests.sh: this system is '${os_id}', not Debian 12: the set-up and the" \
         "suites are made for Debian 12, and may fail or skip here" >&2
fi

if $install; then
    bash scripts/install-dependencies.sh || exit 1
fi

logs=build/logs
mkdir -p "$logs"
passed=0
failed=0
skipped=()
failures=()
not_run=()

wanted() {
    [ ${#chosen[@]} -eq 0 ] && return 0
    local name
    for name in "${chosen[@]}"; do [ "$name" = "$1" ] && return 0; done
    return 1
}

# CTest lists every test it did not run (disabled, skipped, or missing its
# program) under this heading.
count_not_run() {
    awk '/^The following tests did not run:/ {on = 1; next}
         on && /^[[:space:]]+[0-9]+ - / {n++; next}
         {on = 0}
         END {print n + 0}' "$1"
}

# Suites build in folders of their own, so several run at once: a quarter
# as many as there are processors (each builds and tests four jobs wide),
# at least one. ZEBPROPS_SUITES_AT_ONCE sets another number. Each suite's
# output goes to its log; the log is shown whole when the suite fails.
at_once=${ZEBPROPS_SUITES_AT_ONCE:-$(( $(nproc) / 4 ))}
[ "$at_once" -ge 1 ] 2>/dev/null || at_once=1
declare -A running=()  # pid -> suite

finish_one() {
    local pid status name log unrun
    wait -n -p pid "${!running[@]}"
    status=$?
    name=${running[$pid]}
    unset "running[$pid]"
    log="$logs/${name}.log"
    if [ "$status" -eq 0 ]; then
        passed=$((passed + 1))
        echo "=== suite ${name} passed: $(grep -E 'tests passed|^docs: |^release check: ' "$log" | tail -n 1)"
    else
        failed=$((failed + 1))
        failures+=("${name}")
        echo "=== suite ${name} FAILED (status ${status}); its output, ${log}:"
        cat "$log"
        echo "=== end of suite ${name}"
    fi
    unrun=$(count_not_run "$log")
    [ "$unrun" -gt 0 ] && not_run+=("${name}: ${unrun}")
    return 0
}

run_suite() {
    local name=$1
    shift
    wanted "$name" || return 0
    while [ ${#running[@]} -ge "$at_once" ]; do finish_one; done
    echo "=== suite ${name} started: $*"
    "$@" >"$logs/${name}.log" 2>&1 </dev/null &
    running[$!]=$name
}

skip_suite() {
    wanted "$1" || return 0
    echo "=== suite $1 SKIPPED: $2"
    skipped+=("$1")
}

missing_commands() {
    local command missing=()
    for command in "$@"; do
        command -v "$command" >/dev/null || missing+=("$command")
    done
    echo "${missing[*]}"
}

run_suite default cmake --workflow --preset default

# The asan and fuzz presets build with clang 14 and its shared sanitizer
# runtime, named after clang's own target architecture.
clang_arch=$(clang++-14 -print-libgcc-file-name --rtlib=compiler-rt 2>/dev/null |
             sed -n 's/.*libclang_rt\.builtins-\(.*\)\.a$/\1/p')
clang_asan_runtime=$(clang++-14 -print-file-name="libclang_rt.asan-${clang_arch}.so" 2>/dev/null || true)
if [ -n "${clang_arch}" ] && [ -f "${clang_asan_runtime}" ]; then
    run_suite asan cmake --workflow --preset asan
else
    skip_suite asan "clang++-14 or its sanitizer runtime (libclang-rt-14-dev) is not installed"
fi
run_suite tsan cmake --workflow --preset tsan

# The Windows DLL, cross-built and tested under wine.
missing=$(missing_commands x86_64-w64-mingw32-g++-posix wine)
if [ -z "$missing" ]; then
    run_suite windows cmake --workflow --preset windows
else
    skip_suite windows "not installed: ${missing}"
fi

# The 32-bit DLLs, one per calling convention, tested under 32-bit wine
# (its loader, /usr/lib/wine/wine, comes with the package wine32:i386).
missing=$(missing_commands i686-w64-mingw32-g++-posix wine /usr/lib/wine/wine)
for convention in stdcall cdecl; do
    if [ -z "$missing" ]; then
        run_suite windows-x86-${convention} cmake --workflow --preset windows-x86-${convention}
    else
        skip_suite windows-x86-${convention} "not installed: ${missing}"
    fi
done

run_suite debug cmake --workflow --preset debug

# The x86-64-v3 build (FMA, AVX2) must give the golden bits too; it needs a
# processor that runs such code.
if grep -qw avx2 /proc/cpuinfo && grep -qw fma /proc/cpuinfo && grep -qw movbe /proc/cpuinfo; then
    run_suite x86-64-v3 cmake --workflow --preset x86-64-v3
else
    skip_suite x86-64-v3 "this processor lacks AVX2, FMA or MOVBE"
fi

# Linux on 64-bit ARM, cross-built and tested under qemu-user.
missing=$(missing_commands aarch64-linux-gnu-g++ qemu-aarch64)
if [ -z "$missing" ]; then
    run_suite linux-aarch64 cmake --workflow --preset linux-aarch64
else
    skip_suite linux-aarch64 "not installed: ${missing}"
fi

# Bounded fuzzing needs clang 14 with its libFuzzer and sanitizer runtimes.
if echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
    clang++-14 -fsanitize=fuzzer,address,undefined -x c++ - -o /dev/null >/dev/null 2>&1; then
    run_suite fuzz cmake --workflow --preset fuzz
else
    skip_suite fuzz "clang++-14 with libFuzzer (packages clang-14, libclang-rt-14-dev) is missing"
fi

# Every release artifact of every platform, built twice from fresh clones of
# HEAD in two folders and compared (scripts/build-release.sh --check).
missing=$(missing_commands x86_64-w64-mingw32-g++-posix i686-w64-mingw32-g++-posix \
          aarch64-linux-gnu-g++ dpkg-deb git clang-14 wasm-ld-14)
if [ -z "$missing" ]; then
    run_suite release bash scripts/build-release.sh --check
else
    skip_suite release "not installed: ${missing}"
fi

# The WebAssembly module, the npm package and the calculator page: built
# with clang 14 against wasi-libc, tested in Node and a headless Chromium.
missing=$(missing_commands clang-14 wasm-ld-14 node npm chromium chromedriver)
if [ -z "$missing" ] && [ -f /usr/lib/wasm32-wasi/libc.a ] && [ -d /usr/include/wasm32-wasi/c++/v1 ] &&
    /usr/bin/python3 -c 'import selenium' 2>/dev/null; then
    run_suite wasm cmake --workflow --preset wasm
else
    skip_suite wasm "not installed: ${missing:-wasi-libc, libc++-14-dev-wasm32 or python3-selenium}"
fi

# Every shell block of the README and docs/, as written, in a fresh copy.
run_suite docs python3 tests/docs/run_doc_commands.py

while [ ${#running[@]} -gt 0 ]; do finish_one; done

echo
[ ${#skipped[@]} -gt 0 ] && echo "skipped suites: ${skipped[*]}"
[ ${#failures[@]} -gt 0 ] && echo "failed suites: ${failures[*]}"
if [ ${#not_run[@]} -gt 0 ]; then
    echo "tests not run: $(IFS=,; echo "${not_run[*]}" | sed 's/,/, /g')"
else
    echo "tests not run: none"
fi
echo "suites: ${passed} passed, ${failed} failed, ${#skipped[@]} skipped"
if [ $((passed + failed + ${#skipped[@]})) -eq 0 ]; then
    echo "run-all-tests.sh: no suite ran" >&2
    exit 1
fi
[ "${failed}" -eq 0 ] && [ ${#skipped[@]} -eq 0 ] && [ ${#not_run[@]} -eq 0 ]

# The test suites: the one list of them, in the order
# scripts/run-all-tests.sh starts them, with what each one probes for and
# the Debian packages it needs, which scripts/install-dependencies.sh
# installs. Sourced by both; it runs nothing.
#
# An entry:
#   suite NAME "one line saying what it tests"
#   probes COMMAND...    every one must be on PATH (a path is tried as it is);
#                        a name with a leading ':' is a check function below,
#                        which prints why it fails
#   packages PACKAGE...  one line each group; @NAME takes suite NAME's packages;
#                        COMMAND?PACKAGE is PACKAGE only where no COMMAND is
#                        on PATH (a newer one of the machine's is kept)
#   runs COMMAND...      what runs it; a suite without one is the CMake
#                        workflow preset of its name
#
# A suite is a workflow preset with a test step in CMakePresets.json, or a
# command given here; adding one is a preset and an entry.

# What the entries below fill in.
suite_names=()
declare -A suite_description=() suite_probes=() suite_packages=() suite_command=()
suite() { suite_names+=("$1"); suite_description[$1]=$2; current_suite=$1; }
probes() { suite_probes[$current_suite]+=" $*"; }
packages() { suite_packages[$current_suite]+=" $*"; }
runs() { suite_command[$current_suite]="$*"; }

# packages_of NAME: the suite's packages with every @NAME taken in, one a
# line, each once.
packages_of() {
    local item
    for item in ${suite_packages[$1]}; do
        if [[ $item == @* ]]; then
            packages_of "${item#@}"
        elif [[ $item == *\?* ]]; then
            command -v "${item%%\?*}" >/dev/null || echo "${item#*\?}"
        else
            echo "$item"
        fi
    done | awk '!seen[$0]++'
}

# command_of NAME: what runs the suite.
command_of() { echo "${suite_command[$1]:-cmake --workflow --preset $1}"; }

# missing_for NAME: why the suite cannot run here (nothing when it can).
missing_for() {
    local probe reason missing=() reasons=()
    for probe in ${suite_probes[$1]}; do
        if [[ $probe == :* ]]; then
            reason=$("${probe#:}") || reasons+=("$reason")
        elif ! command -v "$probe" >/dev/null; then
            missing+=("$probe")
        fi
    done
    [ ${#missing[@]} -gt 0 ] && reasons+=("not installed: ${missing[*]}")
    local IFS=';'
    echo "${reasons[*]}" | sed 's/;/; /g'
}

suite default "Release build: every value, the hardening tests, hosts, bindings, packages, benchmarks built"
probes cmake g++
packages cmake make g++ pkg-config file googletest libgtest-dev libgmock-dev libbenchmark-dev
packages python3
# Fortran hosts and the Fortran module
packages gfortran
# the Python package: numpy arrays, plots, wheels in a fresh venv, cffi hosts
packages python3-numpy python3-matplotlib python3-venv python3-pip python3-wheel
packages python3-setuptools python3-cffi
# the Python package on a Dask cluster of worker processes, and on one of
# network namespaces joined over a bridge (ip; unshare and nsenter are
# util-linux's)
packages python3-dask python3-distributed iproute2
# the Python package given the containers engineers hold
packages python3-pandas python3-xarray python3-pint
# packages: building, checking and installing the .debs, the man page
packages dpkg-dev fakeroot lintian man-db
# hosts in other languages that the tests run
packages r-base-core luajit
# numerical environments: Octave (MEX gateway, pkg install), Scilab
packages octave liboctave-dev scilab-cli
# compiled and managed hosts: C# under Mono, Free Pascal, Go, Rust, Java with
# JNA, GnuCOBOL, Ada, Perl with FFI::Platypus
packages mono-mcs mono-runtime fpc golang-go rustc libjna-java default-jdk-headless
packages gnucobol3 gnat libffi-platypus-perl
# spreadsheets: headless Calc with its Python, the IDL compiler, .xlsx files,
# pdftoppm for the picture in docs/spreadsheets.md
packages libreoffice-calc-nogui python3-uno libreoffice-script-provider-python libreoffice-dev
packages python3-openpyxl poppler-utils

suite asan "AddressSanitizer and UndefinedBehaviorSanitizer build (clang 14)"
probes cmake :clang_asan_runtime
packages @default
packages clang clang-14 libclang-rt-14-dev

suite tsan "ThreadSanitizer build (gcc)"
probes cmake g++
packages @default

suite windows "The 64-bit zebprops.dll, cross-built with MinGW-w64, tested under wine"
probes x86_64-w64-mingw32-g++-posix wine
packages @default
packages g++-mingw-w64-x86-64-posix wine wine64

# The 32-bit DLLs, one per calling convention, tested under 32-bit wine
# (its loader, /usr/lib/wine/wine, comes with the package wine32:i386).
suite windows-x86-stdcall "The 32-bit __stdcall zebprops.dll (VBA, 32-bit Office), under 32-bit wine"
probes i686-w64-mingw32-g++-posix wine /usr/lib/wine/wine
packages @default
packages g++-mingw-w64-i686-posix wine wine32:i386

suite windows-x86-cdecl "The 32-bit __cdecl zebprops.dll (C, C++, Fortran hosts), under 32-bit wine"
probes i686-w64-mingw32-g++-posix wine /usr/lib/wine/wine
packages @windows-x86-stdcall

suite debug "Debug build (unoptimised): the same values"
probes cmake g++
packages @default

suite x86-64-v3 "Release build for x86-64-v3 (AVX2, FMA): no contraction, the same values"
probes cmake g++ :cpu_runs_x86_64_v3
packages @default

suite linux-aarch64 "Linux on 64-bit ARM, cross-built, tested under qemu-user"
probes aarch64-linux-gnu-g++ qemu-aarch64
packages @default
packages g++-aarch64-linux-gnu qemu-user

suite fuzz "The libFuzzer targets under AddressSanitizer and UBSan, bounded runs (clang 14)"
probes :clang_libfuzzer
packages clang clang-14 libclang-rt-14-dev

# Every release artifact of every platform, built twice from fresh clones of
# HEAD in two folders and compared.
suite release "Every release artifact built twice from fresh clones and compared byte for byte"
probes x86_64-w64-mingw32-g++-posix i686-w64-mingw32-g++-posix aarch64-linux-gnu-g++ dpkg-deb git
probes clang-14 wasm-ld-14
packages @windows @windows-x86-stdcall @linux-aarch64 @wasm
packages git
runs bash scripts/build-release.sh --check

# The WebAssembly module, the npm package and the calculator page: built
# with clang 14 against wasi-libc, tested in Node and a headless Chromium.
suite wasm "The WebAssembly module, npm package and calculator page, in Node and headless Chromium"
probes cmake g++ clang-14 wasm-ld-14 node npm chromium chromedriver :wasm_sysroot_and_selenium
packages cmake make g++ pkg-config file python3
# clang 14 and lld for wasm32-wasi, wasi-libc and its C++ headers and builtins,
# Chromium with its WebDriver and Selenium
packages clang clang-14 lld-14 wasi-libc libc++-14-dev-wasm32 libclang-rt-14-dev-wasm32
packages chromium chromium-driver python3-selenium
# Node and npm from Debian only where none is on PATH: a machine whose image
# carries a newer Node with its own npm keeps it (Debian's nodejs would
# conflict with it)
packages node?nodejs npm?npm

# Every shell block of the README and docs/, as written, in a fresh copy.
suite docs "Every shell block of the README and docs/, run as written in a fresh copy"
probes python3 git
packages @default @wasm
packages git
runs python3 tests/docs/run_doc_commands.py

# Checks that a probe names with a leading ':'. Each prints why it fails.

# clang 14 and its shared sanitizer runtime, named after clang's own target
# architecture.
clang_asan_runtime() {
    local arch runtime
    arch=$(clang++-14 -print-libgcc-file-name --rtlib=compiler-rt 2>/dev/null |
           sed -n 's/.*libclang_rt\.builtins-\(.*\)\.a$/\1/p')
    runtime=$(clang++-14 -print-file-name="libclang_rt.asan-${arch}.so" 2>/dev/null || true)
    [ -n "$arch" ] && [ -f "$runtime" ] && return 0
    echo "clang++-14 or its sanitizer runtime (libclang-rt-14-dev) is not installed"
    return 1
}

# Bounded fuzzing needs clang 14 with its libFuzzer and sanitizer runtimes.
clang_libfuzzer() {
    echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
        clang++-14 -fsanitize=fuzzer,address,undefined -x c++ - -o /dev/null >/dev/null 2>&1 &&
        return 0
    echo "clang++-14 with libFuzzer (packages clang-14, libclang-rt-14-dev) is missing"
    return 1
}

# What the wasm build links and the page test drives Chromium with.
wasm_sysroot_and_selenium() {
    [ -f /usr/lib/wasm32-wasi/libc.a ] && [ -d /usr/include/wasm32-wasi/c++/v1 ] &&
        /usr/bin/python3 -c 'import selenium' 2>/dev/null && return 0
    echo "wasi-libc, libc++-14-dev-wasm32 or python3-selenium is not installed"
    return 1
}

# The x86-64-v3 build must give the golden bits too; it needs a processor
# that runs such code.
cpu_runs_x86_64_v3() {
    grep -qw avx2 /proc/cpuinfo && grep -qw fma /proc/cpuinfo && grep -qw movbe /proc/cpuinfo &&
        return 0
    echo "this processor lacks AVX2, FMA or MOVBE"
    return 1
}

#!/usr/bin/env bash
# Installs what a stock Debian 12 lacks for building zebprops and running
# every test suite (scripts/run-all-tests.sh). It names each package it is
# about to install and does nothing when all of them are there. Runs
# apt-get as root, or through sudo for any other user.
#
# usage: scripts/install-dependencies.sh [--check]
#   --check  only list what is missing; exit 1 if anything is
set -euo pipefail

check_only=false
case "${1:-}" in
    --check) check_only=true ;;
    "") ;;
    -h|--help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "install-dependencies.sh: unknown option '$1'" >&2; exit 2 ;;
esac

# One line a suite or job, the packages it needs.
packages=(
    # the library, the tool, the default suite and the benchmarks
    cmake make g++ pkg-config file googletest libgtest-dev libgmock-dev libbenchmark-dev
    python3
    # Fortran hosts and the Fortran module
    gfortran
    # the Python package: numpy arrays, plots, wheels in a fresh venv, cffi hosts
    python3-numpy python3-matplotlib python3-venv python3-pip python3-wheel
    python3-setuptools python3-cffi
    # the Python package on a Dask cluster of worker processes
    python3-dask python3-distributed
    # the asan and fuzz suites (clang 14, its sanitizer and libFuzzer runtimes)
    clang clang-14 libclang-rt-14-dev
    # the Windows x64 suite: MinGW-w64 cross compiler, wine
    g++-mingw-w64-x86-64-posix wine wine64
    # the 32-bit Windows suites: i686 cross compiler, 32-bit wine
    g++-mingw-w64-i686-posix wine32:i386
    # the aarch64 Linux suite: cross compiler, user-mode emulation
    g++-aarch64-linux-gnu qemu-user
    # packages: building, checking and installing the .debs, the man page
    dpkg-dev fakeroot lintian man-db
    # hosts in other languages that the tests run
    r-base-core luajit
    # numerical environments: Octave (MEX gateway, pkg install), Scilab
    octave liboctave-dev scilab-cli
    # compiled and managed hosts: C# under Mono, Free Pascal, Go, Rust, Java with JNA,
    # GnuCOBOL, Ada, Perl with FFI::Platypus
    mono-mcs mono-runtime fpc golang-go rustc libjna-java default-jdk-headless
    gnucobol3 gnat libffi-platypus-perl
    # spreadsheets: headless Calc with its Python, the IDL compiler, .xlsx files,
    # pdftoppm for the picture in docs/spreadsheets.md
    libreoffice-calc-nogui python3-uno libreoffice-script-provider-python libreoffice-dev
    python3-openpyxl poppler-utils
)

is_installed() {
    [ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" = "install ok installed" ]
}

missing=()
for package in "${packages[@]}"; do
    is_installed "$package" || missing+=("$package")
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "install-dependencies.sh: everything needed is installed"
    exit 0
fi
echo "install-dependencies.sh: missing: ${missing[*]}"
if $check_only; then
    exit 1
fi

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null; then
    as_root=(sudo)
else
    echo "install-dependencies.sh: run as root, or install sudo" >&2
    exit 1
fi

# 32-bit wine comes from Debian's i386 architecture.
for package in "${missing[@]}"; do
    if [[ $package == *:i386 ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
        echo "install-dependencies.sh: adding the i386 architecture (for ${package})"
        "${as_root[@]}" dpkg --add-architecture i386
        break
    fi
done

echo "install-dependencies.sh: installing ${missing[*]}"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "install-dependencies.sh: installed ${#missing[@]} packages"

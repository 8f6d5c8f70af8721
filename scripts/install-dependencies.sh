#!/usr/bin/env bash
# Installs what a stock Debian 12 lacks for building zebprops and running
# the test suites (scripts/run-all-tests.sh): the packages that
# scripts/suites.sh gives for each. It names each package it is about to
# install and does nothing when all of them are there. Runs apt-get as
# root, or through sudo for any other user.
#
# usage: scripts/install-dependencies.sh [--check] [SUITE...]
#   --check  only list what is missing; exit 1 if anything is
#   SUITE    only what these suites need (default: every suite)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/suites.sh

check_only=false
chosen=()
for arg in "$@"; do
    case $arg in
        --check) check_only=true ;;
        -h|--help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        -*) echo "install-dependencies.sh: unknown option '$arg'" >&2; exit 2 ;;
        *)
            if [ -z "${suite_description[$arg]+set}" ]; then
                echo "install-dependencies.sh: no suite is called '$arg'; the suites are:" \
                     "${suite_names[*]}" >&2
                exit 2
            fi
            chosen+=("$arg") ;;
    esac
done
[ ${#chosen[@]} -gt 0 ] || chosen=("${suite_names[@]}")

mapfile -t packages < <(for name in "${chosen[@]}"; do packages_of "$name"; done | awk '!seen[$0]++')

# A package whose triggers wait to be run (triggers-pending) or wait for
# another package's (triggers-awaited) is installed all the same: dpkg says
# so of many packages while any other dpkg runs on the machine.
is_installed() {
    case $(dpkg-query -W -f='${Status}' "$1" 2>/dev/null) in
        "install ok installed" | "install ok triggers-pending" | "install ok triggers-awaited")
            return 0 ;;
    esac
    return 1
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

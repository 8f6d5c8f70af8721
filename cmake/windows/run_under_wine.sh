#!/bin/sh
# Runs a Windows program under wine in a prefix of the build's own, so that
# nothing depends on the user's ~/.wine. The prefix is created on first use,
# once, however many programs start at the same time (ctest runs them in
# parallel). Headless: no display is used and wine's optional Mono and
# Gecko installers are not offered.
#
# Now and then wine itself fails to start a program (its launcher reports
# "ShellExecuteEx failed: Internal error." and the like, on either stream,
# before the program prints anything); that is no failure of the program,
# so such a start is tried once more, and says so. A program that ran and
# failed, or printed anything of its own, is never tried again.
#
# usage: run_under_wine.sh [--32-bit] WINE PREFIX PROGRAM [ARGUMENT...]
#   --32-bit  the programs are 32-bit: the prefix must be able to start them
set -eu
need_32_bit=false
if [ "${1-}" = "--32-bit" ]; then
    need_32_bit=true
    shift
fi
wine=$1
prefix=$2
shift 2
case $prefix in
    /*) ;;
    *) prefix=$PWD/$prefix ;;  # wine takes absolute prefixes only
esac

export WINEPREFIX="$prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

wineserver=$(dirname "$(command -v "$wine")")/wineserver
[ -x "$wineserver" ] || wineserver=wineserver

# A prefix starts 32-bit programs only if 32-bit wine was installed when it
# was made: it then holds the 32-bit system DLLs. One made before is made
# again.
ready="$prefix/.zebprops-prefix-ready"
usable() {
    [ -f "$ready" ] && { ! $need_32_bit || [ -f "$prefix/drive_c/windows/syswow64/kernel32.dll" ]; }
}
if ! usable; then
    mkdir -p "$(dirname "$prefix")"
    (
        flock 9
        if ! usable; then
            # A prefix left half made by an interrupted first run is made again.
            rm -rf "$prefix"
            if ! "$wine" wineboot -i >"$prefix.log" 2>&1; then
                echo "run_under_wine.sh: cannot create the wine prefix $prefix (see $prefix.log)" >&2
                exit 1
            fi
            # wineboot returns before the server has written the registry.
            "$wineserver" -w
            if $need_32_bit && [ ! -f "$prefix/drive_c/windows/syswow64/kernel32.dll" ]; then
                echo "run_under_wine.sh: this wine cannot run 32-bit programs; install 32-bit" \
                    "wine (Debian: dpkg --add-architecture i386, apt-get install wine32:i386)" >&2
                exit 1
            fi
            touch "$ready"
        fi
    ) 9>"$prefix.lock"
fi

# The first program of a session starts wine's server and background
# services, which outlive it by a few seconds and would hold its output
# open, so that whoever reads that output waits for them. Start them here,
# detached, when no server is running (wineserver exits 0 only when it has
# just started one).
if "$wineserver" </dev/null >/dev/null 2>&1; then
    "$wine" cmd /c exit </dev/null >/dev/null 2>&1 || true
fi

# wine's own words when it could not start a program at all. Its launcher
# (start.exe) writes them to standard output, the loader to standard error.
launcher_failed='^(Application could not be started, or no application associated with the specified file\.|ShellExecuteEx failed: |wine: could not load |wine: failed to start |wine: cannot find |wine client error:)'

output=$(mktemp "${TMPDIR:-/tmp}/run_under_wine.XXXXXX")
errors=$(mktemp "${TMPDIR:-/tmp}/run_under_wine.XXXXXX")
trap 'rm -f "$output" "$errors"' EXIT
for attempt in 1 2; do
    status=0
    "$wine" "$@" >"$output" 2>"$errors" || status=$?
    # Not started: wine's words, and nothing of the program's own.
    if [ "$status" -ne 0 ] && [ "$attempt" -eq 1 ] &&
        ! grep -Evq "$launcher_failed|^[[:space:]]*\$" "$output" &&
        grep -Eq "$launcher_failed" "$output" "$errors"; then
        echo "run_under_wine.sh: wine did not start $1" \
            "($(grep -Ehm1 "$launcher_failed" "$output" "$errors" | head -n 1)); trying once more" >&2
        continue
    fi
    break
done
cat "$output"
cat "$errors" >&2
exit "$status"

#!/usr/bin/env bash
# Installs what is missing (scripts/install-dependencies.sh), then builds
# and runs every test suite, one CMake workflow each, several at once in
# build folders of their own. A suite whose tools are still missing is
# reported as skipped by name, and the tests CTest did not run are counted
# for each suite, so nothing passes silently. Exits non-zero if any suite
# fails, is skipped, or leaves a test unrun, and when no suite ran at all.
set -u
cd "$(dirname "$0")/.."

# The suites, their probes and their commands (scripts/suites.sh).
source scripts/suites.sh

usage="usage: scripts/run-all-tests.sh [--no-install] [--list] [SUITE...]
  --no-install  do not call scripts/install-dependencies.sh first
  --list        print each suite with what it tests, and run nothing
  SUITE         run only these suites (default: all, in the order --list gives)"

list_suites() {
    local name
    for name in "${suite_names[@]}"; do
        printf '%-20s %s\n' "$name" "${suite_description[$name]}"
    done
}

install=true
chosen=()
for arg in "$@"; do
    case $arg in
        --no-install) install=false ;;
        --list) list_suites; exit 0 ;;
        -h|--help) echo "$usage"; exit 0 ;;
        -*) echo "run-all-tests.sh: unknown option '$arg'" >&2; echo "$usage" >&2; exit 2 ;;
        *) chosen+=("$arg") ;;
    esac
done

# A misspelt suite would otherwise run nothing and pass.
for name in "${chosen[@]}"; do
    known=false
    for suite in "${suite_names[@]}"; do [ "$suite" = "$name" ] && known=true; done
    if ! $known; then
        echo "run-all-tests.sh: no suite is called '$name'; the suites are: ${suite_names[*]}" >&2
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
    bash scripts/install-dependencies.sh "${chosen[@]}" || exit 1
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
    local name=$1 command missing
    wanted "$name" || return 0
    missing=$(missing_for "$name")
    if [ -n "$missing" ]; then
        echo "=== suite ${name} SKIPPED: ${missing}"
        skipped+=("$name")
        return 0
    fi
    command=$(command_of "$name")
    while [ ${#running[@]} -ge "$at_once" ]; do finish_one; done
    echo "=== suite ${name} started: ${command}"
    # Word splitting is the point: a command of the table, as written there.
    # shellcheck disable=SC2086
    $command >"$logs/${name}.log" 2>&1 </dev/null &
    running[$!]=$name
}

for name in "${suite_names[@]}"; do run_suite "$name"; done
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

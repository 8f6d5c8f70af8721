#!/usr/bin/env bash
# Installs what is missing (scripts/install-dependencies.sh), then builds
# and runs every test suite, one CMake workflow each, several at once in
# build folders of their own. A suite whose tools are still missing is
# reported as skipped by name, and the tests CTest did not run are counted
# for each suite, so nothing passes silently. Exits non-zero if any suite
# fails, is skipped, or leaves a test unrun, and when no suite ran at all.
set -u
cd "$(dirname "$0")/.."

# The suites, their probes and their commands (scripts/suites.sh), and the
# reading of CTest's JUnit files.
source scripts/suites.sh
source scripts/junit.sh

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

# Suites build in folders of their own, so several run at once: a quarter
# as many as there are processors this process may use, at least one
# (ZEBPROPS_SUITES_AT_ONCE sets another number). The processors are shared
# out: each suite builds with as many jobs as it has processors, and runs
# as many tests at once, so that on a small machine the suites' tests do
# not crowd out each other's waits for the offices, browsers and workers
# they start. CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL, when
# set, are kept. Each suite's output goes to its log; the log is shown
# whole when the suite fails.
processors=$(nproc)
at_once=${ZEBPROPS_SUITES_AT_ONCE:-$(( processors / 4 ))}
[ "$at_once" -ge 1 ] 2>/dev/null || at_once=1
per_suite=$(( processors / at_once ))
[ "$per_suite" -ge 1 ] || per_suite=1
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$per_suite}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$per_suite}
declare -A running=()  # pid -> suite

# A suite that is a workflow preset leaves CTest's JUnit file beside its
# log (the test presets' outputJUnitFile); its outcome is read there. The
# others, which run commands of their own, are judged by their exit status.
junit_of() { echo "$logs/$1.junit.xml"; }
is_ctest_suite() { [ -z "${suite_command[$1]:-}" ]; }

finish_one() {
    local pid status name log junit summary ok=true unrun=0 cases tests fails disabled
    wait -n -p pid "${!running[@]}"
    status=$?
    name=${running[$pid]}
    unset "running[$pid]"
    log="$logs/${name}.log"
    [ "$status" -eq 0 ] || ok=false
    if is_ctest_suite "$name"; then
        junit=$(junit_of "$name")
        if [ -f "$junit" ]; then
            cases=$(junit_cases "$junit")
            tests=$(grep -c . <<<"$cases")
            fails=$(grep -c '^fail ' <<<"$cases")
            disabled=$(grep -c '^disabled ' <<<"$cases")
            unrun=$(grep -Ec '^(notrun|disabled) ' <<<"$cases")
            [ "$fails" -eq 0 ] || ok=false
            # As CTest says it: disabled tests count for nothing.
            summary="100% tests passed, 0 tests failed out of $((tests - disabled))"
        else
            ok=false
            [ "$status" -ne 0 ] || status="0, but no test results in ${junit}"
        fi
    else
        summary=$(grep -E '^docs: |^release check: ' "$log" | tail -n 1)
    fi
    if $ok; then
        passed=$((passed + 1))
        echo "=== suite ${name} passed: ${summary}"
    else
        failed=$((failed + 1))
        failures+=("${name}")
        echo "=== suite ${name} FAILED (status ${status}); its output, ${log}:"
        cat "$log"
        echo "=== end of suite ${name}"
    fi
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
    # No earlier run's results stand for this one.
    is_ctest_suite "$name" && rm -f "$(junit_of "$name")"
    echo "=== suite ${name} started: ${command}"
    # Word splitting is the point: a command of the table, as written there.
    # shellcheck disable=SC2086
    $command >"$logs/${name}.log" 2>&1 </dev/null &
    running[$!]=$name
}

echo "run-all-tests.sh: ${processors} processors: ${at_once} suites at once, each building" \
     "with ${CMAKE_BUILD_PARALLEL_LEVEL} jobs and running ${CTEST_PARALLEL_LEVEL} tests at once"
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

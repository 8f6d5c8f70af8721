#!/usr/bin/env bash
# Runs chosen tests of a configured build again and again under load, to
# catch a test whose waits hold only on an idle machine: CTest pinned with
# taskset to K processors, with a busy loop pinned to each of them. Each
# run's output goes to build/logs/repeat/BUILD/ (BUILD the build folder's
# name); the last lines count, for each test and for the runs, how many
# passed and how many failed. Exits 1 if any run failed.
set -u
cd "$(dirname "$0")/.."
source scripts/junit.sh

usage="usage: scripts/repeat-test.sh [OPTION...] REGEX
  REGEX        the tests to run, as ctest -R takes it
  --times N    runs (default 20)
  --cores K    pin to the machine's last K processors (default 2)
  --cpus LIST  pin to these processors instead (a taskset list: 13,14)
  --build DIR  the configured build folder (default build/default)
  --jobs J     tests at once within a run (default 1)
  --idle       no busy loops: pinned only"

times=20 cores=2 cpus="" build=build/default jobs=1 load=true regex=""
while [ $# -gt 0 ]; do
    case $1 in
        --times|--cores|--cpus|--build|--jobs)
            [ $# -ge 2 ] || { echo "repeat-test.sh: $1 needs a value" >&2; exit 2; }
            case $1 in
                --times) times=$2 ;;
                --cores) cores=$2 ;;
                --cpus) cpus=$2 ;;
                --build) build=$2 ;;
                --jobs) jobs=$2 ;;
            esac
            shift ;;
        --idle) load=false ;;
        -h|--help) echo "$usage"; exit 0 ;;
        -*) echo "repeat-test.sh: unknown option '$1'" >&2; echo "$usage" >&2; exit 2 ;;
        *)
            [ -z "$regex" ] || { echo "repeat-test.sh: one REGEX only" >&2; exit 2; }
            regex=$1 ;;
    esac
    shift
done
for number in "$times" "$cores" "$jobs"; do
    [[ $number =~ ^[1-9][0-9]*$ ]] || { echo "repeat-test.sh: '$number' is no count" >&2; exit 2; }
done
[ -n "$regex" ] || { echo "$usage" >&2; exit 2; }
[ -f "$build/CTestTestfile.cmake" ] || {
    echo "repeat-test.sh: $build is no configured build folder" >&2; exit 2; }
if [ -z "$cpus" ]; then
    last=$(( $(nproc --all) - 1 ))
    [ "$cores" -le $((last + 1)) ] || { echo "repeat-test.sh: there are not $cores processors" >&2; exit 2; }
    cpus=$(seq -s, $((last - cores + 1)) "$last")
fi
taskset -c "$cpus" true || { echo "repeat-test.sh: cannot pin to processors $cpus" >&2; exit 2; }

# The load: one busy loop on each processor the tests are pinned to, ended
# with this script however it ends.
loops=()
stop_loops() { [ ${#loops[@]} -eq 0 ] || kill "${loops[@]}" 2>/dev/null; wait 2>/dev/null; }
trap stop_loops EXIT
trap 'exit 130' INT TERM
if $load; then
    for cpu in ${cpus//,/ }; do
        taskset -c "$cpu" sh -c 'while :; do :; done' &
        loops+=($!)
    done
fi

out=build/logs/repeat/$(basename "$build")
mkdir -p "$out"
echo "repeat-test.sh: '$regex' in $build, $times runs, pinned to processors $cpus" \
     "$($load && echo "with a busy loop on each" || echo "(idle)"), $jobs test(s) at once"
declare -A test_passed=() test_failed=()
tests=()
runs_passed=0 runs_failed=0 total=0 shortest="" longest=0
for run in $(seq 1 "$times"); do
    log="$out/run-$run.log" junit="$PWD/$out/run-$run.junit.xml"
    rm -f "$junit"
    began=$(date +%s)
    taskset -c "$cpus" ctest --test-dir "$build" -R "$regex" -j "$jobs" --output-on-failure \
        --no-tests=error --output-junit "$junit" >"$log" 2>&1
    status=$?
    seconds=$(( $(date +%s) - began ))
    total=$((total + seconds))
    [ -n "$shortest" ] && [ "$shortest" -le "$seconds" ] || shortest=$seconds
    [ "$longest" -ge "$seconds" ] || longest=$seconds
    failing=()
    if [ -f "$junit" ]; then
        while read -r state name; do
            [ -n "${test_passed[$name]+set}" ] || { tests+=("$name"); test_passed[$name]=0; test_failed[$name]=0; }
            if [ "$state" = run ]; then
                test_passed[$name]=$((test_passed[$name] + 1))
            else
                test_failed[$name]=$((test_failed[$name] + 1))
                failing+=("$name ($state)")
            fi
        done < <(junit_cases "$junit")
    else
        failing+=("no test results")
    fi
    if [ "$status" -eq 0 ] && [ ${#failing[@]} -eq 0 ]; then
        runs_passed=$((runs_passed + 1))
        echo "run $run/$times: passed in ${seconds} s"
    else
        runs_failed=$((runs_failed + 1))
        echo "run $run/$times: FAILED in ${seconds} s (status $status): ${failing[*]}; see $log"
    fi
done

echo
for name in "${tests[@]}"; do
    echo "$name: ${test_passed[$name]} passed, ${test_failed[$name]} failed"
done
echo "time per run: shortest ${shortest} s, longest ${longest} s, mean $((total / times)) s"
echo "runs: ${runs_passed} passed, ${runs_failed} failed"
[ "$runs_failed" -eq 0 ]

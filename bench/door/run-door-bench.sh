#!/bin/bash
# The door's figures as bench/README.md gives them: door_bench of a Release build, first at rest,
# then on two processors beside busy processes pinned to the same two.
#   DOOR_BENCH_BUILD       the Release build folder (build-rel), configured and built if needed
#   DOOR_BENCH_REST_CPUS   the processors of the run at rest (all of them when unset)
#   DOOR_BENCH_BUSY_CPUS   the two processors of the busy run (0,1)
#   DOOR_BENCH_BUSY_LOOPS  how many busy processes run beside it (2: one a processor)
#   DOOR_BENCH_REPETITIONS runs of each row, of which the median is given (3)
# Further arguments go to door_bench (a --benchmark_filter, say).
set -eu
cd "$(dirname "$0")/../.."
build=${DOOR_BENCH_BUILD:-build-rel}
busy_cpus=${DOOR_BENCH_BUSY_CPUS:-0,1}
busy_loops=${DOOR_BENCH_BUSY_LOOPS:-2}
repetitions=${DOOR_BENCH_REPETITIONS:-3}

if [ ! -f "$build/build.ninja" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVQ_BENCHMARKS=ON
fi
cmake --build "$build" --target door_bench

bench_arguments=("$@")
# Runs door_bench behind the command prefix given (a taskset), printing the medians alone under
# one heading of each kind: the calls of threads together on workers alone (--on-a-worker: no
# thread of theirs started the module), the rest with the main thread among them.
run() {
    {
        "$@" "$build/bench/door_bench" --on-a-worker --benchmark_filter=BM_GetterCalls \
            --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true "${bench_arguments[@]}"
        "$@" "$build/bench/door_bench" --benchmark_filter=-BM_GetterCalls \
            --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true "${bench_arguments[@]}"
    } 2>&1 |
        awk '/^-+$|_(mean|stddev|cv) / { next }
             /^Benchmark / { heading = $0; next }
             /^BM_/ && heading != shown { print heading; shown = heading }
             { print }'
}

echo "== at rest ($(date -u '+%F %H:%M UTC'), load$(uptime | sed 's/.*load average//'))"
if [ -n "${DOOR_BENCH_REST_CPUS:-}" ]; then
    run taskset -c "$DOOR_BENCH_REST_CPUS"
else
    run
fi

echo "== on processors $busy_cpus beside $busy_loops busy process(es)"
busy=()
trap '[ ${#busy[@]} -eq 0 ] || kill "${busy[@]}"' EXIT
for _ in $(seq "$busy_loops"); do
    taskset -c "$busy_cpus" sh -c 'while :; do :; done' &
    busy+=($!)
done
run taskset -c "$busy_cpus"

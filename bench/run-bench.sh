#!/usr/bin/env bash
# Builds the benchmark programs (Release, in build-bench/) and runs them: every benchmark of
# tavrino-bench with repetitions (their median and minimum reported), then the peak memory of the
# window with boards of 100,000 and 200,000 components open, read with /usr/bin/time -v.
# Extra arguments go to both runs of tavrino-bench, e.g. --benchmark_min_time=1. REPETITIONS=n
# changes the number of repetitions (default 5). A summary follows: the median times, the growth
# from 100,000 to 200,000 components and the indexed merge against the plain scan
# (bench/summarize.awk). Needs what scripts/install-deps.sh installs.
#
#   bash bench/run-bench.sh --smoke-test TAVRINO_BENCH
# is the test suite's check that this script still works: one short run of the tavrino-bench
# given, the 10,000-component boards only, taken and summarized as below. It fails when either
# fails and says nothing about time.
set -euo pipefail
cd "$(dirname "$0")/.."

results="$(mktemp -d)"
trap 'rm -rf "$results"' EXIT

# One run of tavrino-bench: BINARY OUTPUT [FLAGS...]. Repetitions are interleaved in random order,
# so that a change of load on the machine during the run does not fall on one board size alone.
# The figures go out as JSON, which takes any counter a benchmark reports (Google Benchmark's CSV
# output aborts when benchmarks report different ones).
run_tavrino_bench() {
  local binary="$1" output="$2"
  shift 2
  "$binary" --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
    --benchmark_out="$output" --benchmark_out_format=json "$@"
}

if [ "${1:-}" = --smoke-test ]; then
  run_tavrino_bench "$2" "$results/smoke.json" --benchmark_filter='/10000$' \
    --benchmark_repetitions=2 --benchmark_min_time=0.0001
  awk -f bench/summarize.awk "$results/smoke.json"
  exit 0
fi

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTAVRINO_BUILD_BENCH=ON >/dev/null
cmake --build build-bench -j2 --target tavrino-bench tavrino-bench-memory

echo "== load before the run: $(uptime)"
# The core runs in a process of its own, without the GUI (see EnsureApplication in
# window_bench.cpp), the window in a second one.
for part in core window; do
  filter=-BM_Window
  [ "$part" = window ] && filter=BM_Window
  run_tavrino_bench build-bench/tavrino-bench "$results/$part.json" --benchmark_filter="$filter" \
    --benchmark_repetitions="${REPETITIONS:-5}" "$@"
done
echo "== medians, growth from 100,000 to 200,000 components, the merge against the scan"
awk -f bench/summarize.awk "$results/core.json" "$results/window.json"

echo "== peak memory of the window (offscreen)"
for components in 0 100000 200000; do
  file=""
  if [ "$components" != 0 ]; then
    file="$results/board-$components.net"
    build-bench/tavrino-bench-memory --make-board "$components" "$file"
  fi
  peak_kb="$(/usr/bin/time -v build-bench/tavrino-bench-memory ${file:+"$file"} 2>&1 >/dev/null |
    sed -n 's/.*Maximum resident set size (kbytes): //p')"
  echo "components ${components}: peak resident ${peak_kb} kB ($((peak_kb / 1024)) MB)"
done
echo "== load after the run: $(uptime)"

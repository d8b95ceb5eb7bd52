#!/usr/bin/env bash
# Builds the benchmark programs (Release, in build-bench/) and runs them: every benchmark of
# tavrino-bench with repetitions (their median and minimum reported), then the peak memory of the
# window with boards of 100,000 and 200,000 components open, read with /usr/bin/time -v.
# Extra arguments go to both runs of tavrino-bench, e.g. --benchmark_min_time=1. REPETITIONS=n
# changes the number of repetitions (default 5). A summary follows: the growth from 100,000 to
# 200,000 components and the indexed merge against the plain scan (bench/summarize.awk).
# Needs what scripts/install-deps.sh installs.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTAVRINO_BUILD_BENCH=ON >/dev/null
cmake --build build-bench -j2 --target tavrino-bench tavrino-bench-memory

results="$(mktemp -d)"
trap 'rm -rf "$results"' EXIT
echo "== load before the run: $(uptime)"
# The core runs in a process of its own, without the GUI (see EnsureApplication in
# window_bench.cpp), the window in a second one. Repetitions are interleaved in random order, so
# that a change of load on the machine during the run does not fall on one board size alone.
for part in core window; do
  filter=-BM_Window
  [ "$part" = window ] && filter=BM_Window
  build-bench/tavrino-bench --benchmark_filter="$filter" --benchmark_repetitions="${REPETITIONS:-5}" \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
    --benchmark_out="$results/$part.csv" --benchmark_out_format=csv "$@"
done
echo "== growth and the merge against the scan"
awk -f bench/summarize.awk "$results"/*.csv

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

#!/usr/bin/env bash
# Builds the benchmark programs (Release, in build-bench/) and runs them: every benchmark of
# tavrino-bench with repetitions (their median and minimum reported), then the peak memory of the
# window with boards of 100,000 and 200,000 components open, read with /usr/bin/time -v.
# Extra arguments go to both runs of tavrino-bench, e.g. --benchmark_min_time=1. REPETITIONS=n
# changes the number of repetitions (default 5). Needs what scripts/install-deps.sh installs.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTAVRINO_BUILD_BENCH=ON >/dev/null
cmake --build build-bench -j2 --target tavrino-bench tavrino-bench-memory

echo "== load before the run: $(uptime)"
# The core runs in a process of its own, without the GUI (see EnsureApplication in
# window_bench.cpp), the window in a second one. Repetitions are interleaved in random order, so
# that a change of load on the machine during the run does not fall on one board size alone.
for part in -BM_Window BM_Window; do
  build-bench/tavrino-bench --benchmark_filter="$part" --benchmark_repetitions="${REPETITIONS:-5}" \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true "$@"
done

echo "== peak memory of the window (offscreen)"
boards="$(mktemp -d)"
trap 'rm -rf "$boards"' EXIT
for components in 0 100000 200000; do
  file=""
  if [ "$components" != 0 ]; then
    file="$boards/board-$components.net"
    build-bench/tavrino-bench-memory --make-board "$components" "$file"
  fi
  peak_kb="$(/usr/bin/time -v build-bench/tavrino-bench-memory $file 2>&1 >/dev/null |
    sed -n 's/.*Maximum resident set size (kbytes): //p')"
  echo "components ${components}: peak resident ${peak_kb} kB ($((peak_kb / 1024)) MB)"
done
echo "== load after the run: $(uptime)"

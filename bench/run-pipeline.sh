#!/usr/bin/env bash
# The batch pipeline against the floor of this machine, for boards of 100,000 and 200,000
# components (made by tavrino-bench-memory --make-board: the same bytes on every run). Times
#
#   pipeline      tavrino-cli NET --map MPF --alt OUT.alt --save-map OUT.mpf
#                 (its report, on standard output and error, goes to /dev/null)
#   durable copy  durable-copy (bench/durable_copy.cpp) copying the two files the pipeline wrote
#                 to two other files the way tavrino-cli saves: into a new file beside the
#                 target, flushed to the disk with fdatasync, renamed over the target. One
#                 process; the bytes pass through one 128 KiB buffer, as `cat` moves them. It
#                 writes exactly the pipeline's bytes and reads as many, so what separates the two
#                 is the pipeline's own work: parsing, merging, formatting, holding the table.
#
# Each runs RUNS times (default 21) after one untimed run, the two alternating, with every file in
# build-bench/pipeline/ (the disk of the worktree; on a tmpfs fdatasync would cost nothing).
# Prints the medians of the wall time and the CPU time (user + system) as bash's `time` reads
# them, and their ratios against the targets: the pipeline within 3 times the copy's wall time
# and 5 times its CPU time, and its wall time growing at most 2.2 times from 100,000 to 200,000
# components. Builds what it runs (Release, build-bench/).
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${RUNS:-21}"
sizes=(100000 200000)

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTAVRINO_BUILD_BENCH=ON >/dev/null
cmake --build build-bench -j2 --target tavrino-cli tavrino-bench-memory durable-copy
bin="$PWD/build-bench"
dir="$bin/pipeline"
rm -rf "$dir"
mkdir -p "$dir"

pipeline() {
  "$bin/tavrino-cli" "$dir/board-$1.net" --map "$dir/board-$1.mpf" --alt "$dir/out-$1.alt" \
    --save-map "$dir/out-$1.mpf" >/dev/null 2>&1
}
durable_copy() {
  "$bin/durable-copy" "$dir/out-$1.alt" "$dir/copy-$1.alt" "$dir/out-$1.mpf" "$dir/copy-$1.mpf"
}
# Appends "wall cpu" in milliseconds to FILE: timed FILE COMMAND ARGS...
timed() {
  local file="$1" times
  shift
  times="$({ TIMEFORMAT='%3R %3U %3S'; time "$@"; } 2>&1)"
  awk '{ printf "%.0f %.0f\n", $1 * 1000, ($2 + $3) * 1000 }' <<<"$times" >>"$file"
}
# The median of column COLUMN of FILE.
median() {
  sort -n -k"$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END { print v[int((NR + 1) / 2)] }'
}

for n in "${sizes[@]}"; do
  "$bin/tavrino-bench-memory" --make-board "$n" "$dir/board-$n.net" "$dir/board-$n.mpf"
  pipeline "$n"
  durable_copy "$n"
  if ! cmp -s "$dir/out-$n.alt" "$dir/copy-$n.alt" || ! cmp -s "$dir/out-$n.mpf" "$dir/copy-$n.mpf"
  then
    echo "run-pipeline.sh: the durable copy differs from what it copied" >&2
    exit 1
  fi
done
echo "== load before the run: $(uptime)"
for ((run = 1; run <= runs; ++run)); do
  for n in "${sizes[@]}"; do
    timed "$dir/pipeline-$n.times" pipeline "$n"
    timed "$dir/copy-$n.times" durable_copy "$n"
  done
done
echo "== load after the run: $(uptime)"

echo "== medians of $runs runs, milliseconds (targets: wall at most 3 times, CPU 5 times the copy)"
printf '%-10s %8s %8s %14s %14s %11s %11s %9s %9s\n' components "MB in" "MB out" \
  "pipeline wall" "pipeline CPU" "copy wall" "copy CPU" "wall x" "CPU x"
for n in "${sizes[@]}"; do
  wall[n]="$(median "$dir/pipeline-$n.times" 1)"
  cpu[n]="$(median "$dir/pipeline-$n.times" 2)"
  copy_wall="$(median "$dir/copy-$n.times" 1)"
  copy_cpu="$(median "$dir/copy-$n.times" 2)"
  in_bytes="$(cat "$dir/board-$n.net" "$dir/board-$n.mpf" | wc -c)"
  out_bytes="$(cat "$dir/out-$n.alt" "$dir/out-$n.mpf" | wc -c)"
  awk -v n="$n" -v in_bytes="$in_bytes" -v out_bytes="$out_bytes" -v wall="${wall[n]}" \
    -v cpu="${cpu[n]}" -v copy_wall="$copy_wall" -v copy_cpu="$copy_cpu" 'BEGIN {
      wall_x = wall / copy_wall; cpu_x = cpu / copy_cpu
      printf "%-10s %8.1f %8.1f %14d %14d %11d %11d %5.2f %-4s %5.2f %s\n", n, in_bytes / 1e6,
        out_bytes / 1e6, wall, cpu, copy_wall, copy_cpu, wall_x, (wall_x > 3 ? "OVER" : ""),
        cpu_x, (cpu_x > 5 ? "OVER" : "")
    }'
done
awk -v wall_100k="${wall[100000]}" -v wall_200k="${wall[200000]}" \
  -v cpu_100k="${cpu[100000]}" -v cpu_200k="${cpu[200000]}" 'BEGIN {
  growth = wall_200k / wall_100k
  printf "pipeline, 200,000 / 100,000 components: wall time %.2f%s (target at most 2.2), CPU %.2f\n",
    growth, (growth > 2.2 ? " OVER" : ""), cpu_200k / cpu_100k
}'

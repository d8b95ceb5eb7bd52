#!/usr/bin/env bash
# The batch pipeline against copying its bytes durably, for boards of 100,000 and 200,000
# components (made by tavrino-bench-memory --make-board: the same bytes on every run). Times
#
#   pipeline     tavrino-cli NET --map MPF --alt OUT.alt --save-map OUT.mpf
#                (its report on standard output and error goes to /dev/null)
#   cat copy     the two files the pipeline wrote, saved again as a shell script saves a file
#                durably, the way tavrino-cli saves: `cat` into a new file beside the target,
#                `sync` of that file (fsync), `mv` over the target, `sync` of the folder. The
#                same bytes written, as many read, each made durable and renamed into place.
#   one-process  the same copy done by one small program (bench/durable_copy.cpp: one 128 KiB
#   copy         buffer, the same fsyncs and renames), without the cost of starting eight
#                programs: the floor of this machine.
#
# The targets: the pipeline within 2 times the wall time of the one-process copy, and its wall
# time growing at most 2.1 times from 100,000 to 200,000 components. The cat copy, as a user would
# compare two commands, is shown beside it.
#
# Each command runs RUNS times (default 21) after one untimed run, all of them in turn, with
# every file in build-bench/pipeline/ (the disk of the worktree; on a tmpfs a sync costs
# nothing). Wall and CPU time (user + system, children included) are read with bash's `time`;
# the figures are their medians. Builds what it runs (Release, build-bench/); TAVRINO_CLI=PATH
# times another build of tavrino-cli instead, e.g. one of an earlier commit. BASELINE_CLI=PATH
# times a second build beside it, in the same runs (`baseline`, with the same arguments and
# outputs of its own), so that before and after come from one run of the machine.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${RUNS:-21}"
sizes=(100000 200000)
commands=(pipeline cat_copy one_process_copy)
[ -n "${BASELINE_CLI:-}" ] && commands=(pipeline baseline cat_copy one_process_copy)
declare -A wall cpu  # by size and command

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTAVRINO_BUILD_BENCH=ON >/dev/null
cmake --build build-bench -j2 --target tavrino-cli tavrino-bench-memory durable-copy
bin="$PWD/build-bench"
dir="$bin/pipeline"
rm -rf "$dir"
mkdir -p "$dir"

cli="${TAVRINO_CLI:-$bin/tavrino-cli}"

pipeline() {
  "$cli" "$dir/board-$1.net" --map "$dir/board-$1.mpf" --alt "$dir/out-$1.alt" \
    --save-map "$dir/out-$1.mpf" >/dev/null 2>&1
}
baseline() {
  "$BASELINE_CLI" "$dir/board-$1.net" --map "$dir/board-$1.mpf" --alt "$dir/base-$1.alt" \
    --save-map "$dir/base-$1.mpf" >/dev/null 2>&1
}
cat_copy() {
  local name
  for name in "cat-$1.alt" "cat-$1.mpf"; do
    cat "$dir/out-$1.${name##*.}" >"$dir/$name.new"
    sync "$dir/$name.new"
    mv "$dir/$name.new" "$dir/$name"
    sync "$dir"
  done
}
one_process_copy() {
  "$bin/durable-copy" "$dir/out-$1.alt" "$dir/one-$1.alt" "$dir/out-$1.mpf" "$dir/one-$1.mpf"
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
  for command in "${commands[@]}"; do "$command" "$n"; done
  for copy in cat one ${BASELINE_CLI:+base}; do
    if ! cmp -s "$dir/out-$n.alt" "$dir/$copy-$n.alt" || ! cmp -s "$dir/out-$n.mpf" "$dir/$copy-$n.mpf"
    then
      echo "run-pipeline.sh: the $copy output differs from the pipeline's" >&2
      exit 1
    fi
  done
done
echo "== load before the run: $(uptime)"
for ((run = 1; run <= runs; ++run)); do
  for n in "${sizes[@]}"; do
    for command in "${commands[@]}"; do timed "$dir/$command-$n.times" "$command" "$n"; done
  done
done
echo "== load after the run: $(uptime)"

echo "== medians of $runs runs, milliseconds: wall time, CPU time"
header="$(printf '%-10s %7s %7s' components "MB in" "MB out")"
for command in "${commands[@]}"; do header+="$(printf ' %16s' "${command//_/ }")"; done
echo "$header"
for n in "${sizes[@]}"; do
  line="$(printf '%-10s %7.1f %7.1f' "$n" \
    "$(cat "$dir/board-$n.net" "$dir/board-$n.mpf" | wc -c | awk '{ print $1 / 1e6 }')" \
    "$(cat "$dir/out-$n.alt" "$dir/out-$n.mpf" | wc -c | awk '{ print $1 / 1e6 }')")"
  for command in "${commands[@]}"; do
    wall["$n$command"]="$(median "$dir/$command-$n.times" 1)"
    cpu["$n$command"]="$(median "$dir/$command-$n.times" 2)"
    line+="$(printf ' %8d %7d' "${wall["$n$command"]}" "${cpu["$n$command"]}")"
  done
  echo "$line"
done
echo "== against the copies, times (target: the pipeline within 2 times the one-process copy)"
printf '%-10s %-10s %14s %14s %14s %14s\n' components "" "cat: wall" "cat: CPU" "one-process:" \
  "one-process:"
printf '%-10s %-10s %14s %14s %14s %14s\n' "" "" "" "" wall CPU
for n in "${sizes[@]}"; do
  for command in pipeline ${BASELINE_CLI:+baseline}; do
    awk -v n="$n" -v name="$command" -v wall="${wall["$n$command"]}" -v cpu="${cpu["$n$command"]}" \
      -v cat_wall="${wall["${n}cat_copy"]}" -v cat_cpu="${cpu["${n}cat_copy"]}" \
      -v one_wall="${wall["${n}one_process_copy"]}" -v one_cpu="${cpu["${n}one_process_copy"]}" '
      function Times(a, b, limit) {
        return sprintf("%.2f%s", a / b, (limit > 0 && a / b > limit) ? " OVER" : "")
      }
      BEGIN {
        printf "%-10s %-10s %14s %14s %14s %14s\n", n, name, Times(wall, cat_wall, 0),
          Times(cpu, cat_cpu, 0), Times(wall, one_wall, name == "pipeline" ? 2 : 0),
          Times(cpu, one_cpu, 0)
      }'
  done
done
for command in pipeline ${BASELINE_CLI:+baseline}; do
  awk -v name="$command" -v wall_100k="${wall[100000$command]}" \
    -v wall_200k="${wall[200000$command]}" -v cpu_100k="${cpu[100000$command]}" \
    -v cpu_200k="${cpu[200000$command]}" 'BEGIN {
    growth = wall_200k / wall_100k
    printf "%s, 200,000 / 100,000 components: wall time %.2f%s (target at most 2.1), CPU %.2f\n",
      name, growth, (name == "pipeline" && growth > 2.1 ? " OVER" : ""), cpu_200k / cpu_100k
  }'
done

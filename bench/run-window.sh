#!/usr/bin/env bash
# The window as a new user meets it: started with a netlist on its command line, until its grid
# shows the board, for no board, 100,000 and 200,000 components (tavrino-bench-memory, which ends
# as soon as the board is painted). For each: the wall time from the process's start (bash's
# `time`) and its peak resident memory (`/usr/bin/time`), both from the same runs; the medians of
# RUNS (default 5) runs, the sizes in turn.
#
# The targets: peak memory at 200,000 components under 50 MB (51,200 kB), and its growth from
# 100,000 to 200,000 components at most 1.5 times the growth of the netlist in bytes; the window
# showing 100,000 components within 1.5 times the time of the empty window's start.
#
# Builds what it runs (Release, build-bench/). BASELINE_PROBE=PATH runs a second build of
# tavrino-bench-memory in the same runs (e.g. one of an earlier commit, with this program's
# sources), so that before and after come from one run of the machine.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${RUNS:-5}"
sizes=(0 100000 200000)
probes=(now)
[ -n "${BASELINE_PROBE:-}" ] && probes=(now baseline)

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTAVRINO_BUILD_BENCH=ON >/dev/null
cmake --build build-bench -j2 --target tavrino-bench-memory
dir="$PWD/build-bench/window"
rm -rf "$dir"
mkdir -p "$dir"
declare -A program=([now]="$PWD/build-bench/tavrino-bench-memory" [baseline]="${BASELINE_PROBE:-}")
declare -A wall rss  # by probe and size

for n in 100000 200000; do "${program[now]}" --make-board "$n" "$dir/board-$n.net"; done
file_of() { [ "$1" != 0 ] && echo "$dir/board-$1.net"; true; }

# Appends "wall_ms rss_kb" to FILE: timed FILE PROGRAM [NETLIST]
timed() {
  local file="$1" times
  shift
  times="$({ TIMEFORMAT='%3R'; time /usr/bin/time -f %M -o "$dir/rss" "$@" >/dev/null 2>&1; } 2>&1)"
  echo "$(awk '{ printf "%.0f", $1 * 1000 }' <<<"$times") $(cat "$dir/rss")" >>"$file"
}
median() {
  sort -n -k"$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END { print v[int((NR + 1) / 2)] }'
}

for probe in "${probes[@]}"; do "${program[$probe]}" $(file_of 100000) >/dev/null 2>&1; done
echo "== load before the run: $(uptime)"
for ((run = 1; run <= runs; ++run)); do
  for n in "${sizes[@]}"; do
    for probe in "${probes[@]}"; do
      timed "$dir/$probe-$n.times" "${program[$probe]}" $(file_of "$n")
    done
  done
done
echo "== load after the run: $(uptime)"

netlist_growth_kb="$(($(stat -c %s "$dir/board-200000.net") - $(stat -c %s "$dir/board-100000.net")))"
netlist_growth_kb="$(awk -v b="$netlist_growth_kb" 'BEGIN { printf "%.0f", b / 1024 }')"
echo "== medians of $runs runs: wall time from the start until the board is shown, peak memory"
printf '%-10s %-10s %12s %14s\n' probe components "start (ms)" "peak (kB)"
for probe in "${probes[@]}"; do
  for n in "${sizes[@]}"; do
    wall["$probe$n"]="$(median "$dir/$probe-$n.times" 1)"
    rss["$probe$n"]="$(median "$dir/$probe-$n.times" 2)"
    printf '%-10s %-10s %12d %14d\n' "$probe" "$n" "${wall["$probe$n"]}" "${rss["$probe$n"]}"
  done
done
echo "== against the targets (the netlist grows $netlist_growth_kb kB from 100,000 to 200,000)"
for probe in "${probes[@]}"; do
  awk -v probe="$probe" -v empty="${wall[${probe}0]}" -v shown="${wall[${probe}100000]}" \
    -v rss_100k="${rss[${probe}100000]}" -v rss_200k="${rss[${probe}200000]}" \
    -v netlist="$netlist_growth_kb" 'BEGIN {
    over = probe == "now"
    growth = (rss_200k - rss_100k) / netlist
    printf "%-10s peak at 200,000: %d kB%s; growth %d kB, %.2f times the netlist'"'"'s%s;", probe,
      rss_200k, (over && rss_200k >= 51200 ? " OVER" : ""), rss_200k - rss_100k, growth,
      (over && growth > 1.5 ? " OVER" : "")
    printf " 100,000 shown in %.2f times the empty start%s\n", shown / empty,
      (over && shown / empty > 1.5 ? " OVER" : "")
  }'
done

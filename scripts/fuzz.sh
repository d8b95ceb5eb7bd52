#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for RUNS inputs
# (default 20000), starting from its corpus in fuzz/corpus/<target>/. Inputs that find new
# paths go to build-fuzz/corpus/<target>/; a failing input is kept in build-fuzz/artifacts/.
#   bash scripts/fuzz.sh [RUNS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-20000}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then targets=(line_reader netlist_reader map_merge alt_writer part_rules revision_comparison); fi

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++-14 \
  -DTAVRINO_BUILD_FUZZERS=ON >/dev/null
cmake --build build-fuzz -j2

export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p build-fuzz/artifacts
for target in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$target"
  log="build-fuzz/fuzz_$target.log"
  echo "== fuzz_$target: $runs runs"
  status=0
  "build-fuzz/fuzz_$target" -runs="$runs" -max_len=4096 -timeout=10 -print_final_stats=1 \
    -dict=fuzz/netlist.dict -artifact_prefix="build-fuzz/artifacts/$target-" \
    "build-fuzz/corpus/$target" "fuzz/corpus/$target" >"$log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    tail -n 40 "$log" >&2
    echo "fuzz_$target failed (status $status); the input is in build-fuzz/artifacts/" >&2
    exit 1
  fi
  grep -E '^(Done|stat::new_units_added|stat::peak_rss_mb)' "$log"
done

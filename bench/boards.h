#pragma once

#include <benchmark/benchmark.h>

#include <QString>
#include <algorithm>
#include <vector>

#include "board_generator.h"
#include "core/table/component_table.h"

namespace tavrino::bench {

// Boards of 10,000, 100,000 and 200,000 components, timed in milliseconds. Besides Google
// Benchmark's mean, median and spread, the repetitions report their minimum: on a machine shared
// with other work it is the figure least disturbed by it.
inline void BoardSizes(benchmark::internal::Benchmark* b) {
  b->Arg(10'000)->Arg(100'000)->Arg(200'000);
}
inline void TimedLikeTheRest(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->ComputeStatistics("min", [](const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
  });
}

// The board of `components` components, made on first use and kept for the whole run.
const Board& BoardOf(int components);

// The table of that board as the window holds it after "Open NET" and "Load MPF".
const ComponentTable& MergedTableOf(int components);

// The board's netlist as a file, written on first use into a folder removed at exit.
QString NetlistFileOf(int components);

}  // namespace tavrino::bench

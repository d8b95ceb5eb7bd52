// tavrino-bench: the core and the window on boards of up to 200,000 components. Takes Google
// Benchmark's options; the window runs offscreen unless QT_QPA_PLATFORM says otherwise.

#include <benchmark/benchmark.h>

BENCHMARK_MAIN();

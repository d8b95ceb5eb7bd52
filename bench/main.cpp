// tavrino-bench: the core and the window on boards of up to 200,000 components. Takes Google
// Benchmark's options; the window runs offscreen unless QT_QPA_PLATFORM says otherwise.

#include <benchmark/benchmark.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Memory a repetition frees stays with the process and serves the next one. Left to itself,
  // the C library gives big blocks back to the system or keeps them depending on what was freed
  // before, so whether a repetition paid the kernel for fresh pages depended on the benchmarks
  // run before it: on a virtual machine, reading 200,000 components took 15 ms or 130 ms.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// tavrino-bench: the core and the window on boards of up to 200,000 components.
// Takes Google Benchmark's options. The window runs offscreen unless QT_QPA_PLATFORM says
// otherwise.

#include <benchmark/benchmark.h>

#include <QByteArray>

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

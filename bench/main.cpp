// tavrino-bench: the core and the window on boards of up to 200,000 components.
// Runs offscreen unless QT_QPA_PLATFORM says otherwise; takes Google Benchmark's options.

#include <benchmark/benchmark.h>

#include <QByteArray>

#include "ui/application.h"

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ui::Application app(argc, argv);
  ui::Application::SetTitle(QStringLiteral("Tavrino"));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

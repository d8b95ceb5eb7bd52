// The part library beside the table on a folder of 10,000 part files: the folder read through
// the real panel (offscreen) until its list is filled and drawn; the names ordered for a row's
// footprint and filtered for a keystroke, in the core alone and through the panel.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/library/part_library.h"
#include "ui/part_library_panel.h"

namespace {

constexpr int kParts = 10000;

// Names as a library grows them: a family, a package size and a value or a maker's number.
std::vector<std::string> PartNames() {
  static const char* const kFamilies[] = {"RES_",   "CAP_", "RC",   "SO",
                                          "SOT23-", "QFP",  "LED_", "DIODE_"};
  static const char* const kSizes[] = {"0402", "0603", "0805", "1206", "8", "14", "5"};
  std::vector<std::string> names;
  for (int i = 0; i < kParts; ++i) {
    names.push_back(std::string(kFamilies[i % 8]) + kSizes[(i / 8) % 7] + "_" +
                    std::to_string(i * 7919 % 100000));
  }
  return names;
}

const std::vector<std::string_view> kGiven = {"RES_0805_10K", "RC0805_4K7", "RES_0805_100R"};

QApplication& Application() {
  static int argc = 1;
  static char name[] = "tavrino-library-bench";
  static char* argv[] = {name, nullptr};
  static QApplication* application = [] {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *application;
}

// A folder of kParts part files, made once.
const QString& PartFolder() {
  static QTemporaryDir dir;
  static const bool made = [] {
    for (const std::string& name : PartNames()) {
      QFile(dir.filePath(QString::fromStdString(name) + QStringLiteral(".prt")))
          .open(QIODevice::WriteOnly);
    }
    return true;
  }();
  (void)made;
  static const QString path = dir.path();
  return path;
}

void WaitForListing(const ui::PartLibraryPanel& panel) {
  while (panel.IsReading()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

std::unique_ptr<ui::PartLibraryPanel> ShownPanel() {
  Application();
  auto panel = std::make_unique<ui::PartLibraryPanel>();
  panel->resize(260, 600);
  panel->show();
  QCoreApplication::processEvents();
  return panel;
}

void BM_FolderListedIntoThePanel(benchmark::State& state) {
  const QString folder = PartFolder();
  const auto panel = ShownPanel();
  for (auto _ : state) {
    panel->SetFolder(folder);
    WaitForListing(*panel);
    panel->repaint();
  }
  if (panel->ShownParts().size() != kParts) state.SkipWithError("not every part listed");
}
BENCHMARK(BM_FolderListedIntoThePanel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OrderForFootprint(benchmark::State& state) {
  const tavrino::PartLibrary library(PartNames());
  for (auto _ : state) {
    tavrino::PartOrder order = library.Order("R0805 ", kGiven);
    benchmark::DoNotOptimize(order);
  }
}
BENCHMARK(BM_OrderForFootprint)->Unit(benchmark::kMicrosecond);

// Each keystroke of "res_08" filters the whole order again.
void BM_FilterPerKeystroke(benchmark::State& state) {
  const tavrino::PartLibrary library(PartNames());
  const tavrino::PartOrder order = library.Order("R0805", kGiven);
  const std::string_view typed = "res_08";
  size_t keys = 1;
  for (auto _ : state) {
    tavrino::PartOrder shown = library.Filter(order, typed.substr(0, keys));
    benchmark::DoNotOptimize(shown);
    keys = keys % typed.size() + 1;
  }
}
BENCHMARK(BM_FilterPerKeystroke)->Unit(benchmark::kMicrosecond);

// A new current row in the table: the panel's list ordered again, redrawn.
void BM_PanelContextChange(benchmark::State& state) {
  const auto panel = ShownPanel();
  panel->SetFolder(PartFolder());
  WaitForListing(*panel);
  const QStringList given = {"RES_0805_10K", "RC0805_4K7"};
  bool other = false;
  for (auto _ : state) {
    panel->SetContext(other ? QStringLiteral("SO8") : QStringLiteral("R0805"), given);
    panel->repaint();
    other = !other;
  }
}
BENCHMARK(BM_PanelContextChange)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A key typed in the panel's filter field, the list redrawn.
void BM_PanelFilterKeystroke(benchmark::State& state) {
  const auto panel = ShownPanel();
  panel->SetFolder(PartFolder());
  WaitForListing(*panel);
  panel->SetContext(QStringLiteral("R0805"), {});
  auto* field = panel->findChild<QLineEdit*>(QStringLiteral("filter"));
  const QString typed = QStringLiteral("res_08");
  qsizetype keys = 1;
  for (auto _ : state) {
    field->setText(typed.left(keys));
    panel->repaint();
    keys = keys % typed.size() + 1;
  }
}
BENCHMARK(BM_PanelFilterKeystroke)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

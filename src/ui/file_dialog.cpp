#include "ui/file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace ui {
namespace {
FileDialog::Answerer& TestAnswerer() {
  static FileDialog::Answerer answerer;
  return answerer;
}

QStringList FilterFields(const QString& filter, int parity) {
  const QStringList fields = filter.split(QLatin1Char('|'));
  QStringList result;
  for (qsizetype i = parity; i < fields.size(); i += 2) result.append(fields[i]);
  return result;
}
}  // namespace

QStringList FileDialog::FilterNames() const { return FilterFields(Filter, 0); }
QStringList FileDialog::FilterPatterns() const { return FilterFields(Filter, 1); }

bool FileDialog::Execute() {
  if (TestAnswerer()) return TestAnswerer()(*this);

  QFileDialog dialog(parent_);
  dialog.setAcceptMode(kind_ == Kind::kSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(kind_ == Kind::kSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setOption(QFileDialog::DontUseNativeDialog);

  // Qt reads the patterns of a filter from the parentheses that end its name.
  QStringList qt_filters;
  const QStringList names = FilterNames();
  const QStringList patterns = FilterPatterns();
  for (qsizetype i = 0; i < names.size() && i < patterns.size(); ++i) {
    QString pattern = patterns[i];
    pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
    const QString shown = QLatin1Char('(') + pattern + QLatin1Char(')');
    qt_filters.append(names[i].endsWith(shown) ? names[i] : names[i] + QLatin1Char(' ') + shown);
  }
  dialog.setNameFilters(qt_filters);
  if (FilterIndex >= 1 && FilterIndex <= qt_filters.size()) {
    dialog.selectNameFilter(qt_filters[FilterIndex - 1]);
  }
  if (!DefaultExt.isEmpty()) dialog.setDefaultSuffix(DefaultExt);
  if (!InitialDir.isEmpty() && QFileInfo(InitialDir).isDir()) dialog.setDirectory(InitialDir);
  dialog.selectFile(FileName);

  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return false;
  FileName = QDir::toNativeSeparators(chosen.first());
  FilterIndex = static_cast<int>(qt_filters.indexOf(dialog.selectedNameFilter())) + 1;
  return true;
}

void FileDialog::SetAnswererForTesting(Answerer answerer) { TestAnswerer() = std::move(answerer); }

}  // namespace ui

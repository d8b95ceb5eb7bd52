#include "ui/file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

#include "ui/platform.h"

namespace ui {
namespace {
// Qt's own dialog, which refuses a name typed without extension as "File not found" before the
// caller could look for the file with the extension. This one looks first: a bare name that names
// nothing in the dialog's folder, where the name with the extension names a file, is taken for
// that file, as Windows' own dialog does. A file that exists without an extension stays itself.
class BareNameFileDialog : public QFileDialog {
 public:
  BareNameFileDialog(QWidget* parent, QString extension)
      : QFileDialog(parent), extension_(std::move(extension)) {}

  void accept() override {
    auto* name_box = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (name_box && acceptMode() == AcceptOpen && !extension_.isEmpty()) {
      const QString typed = name_box->text();
      // Several names in quotes, or one with an extension, are the dialog's own business.
      if (!typed.isEmpty() && !typed.contains(QLatin1Char('"')) &&
          !QFileInfo(typed).fileName().contains(QLatin1Char('.'))) {
        const QString path = directory().absoluteFilePath(typed);
        const QString with_ext = path + QLatin1Char('.') + extension_;
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink() &&
            QFileInfo(with_ext).isFile()) {
          name_box->setText(typed + QLatin1Char('.') + extension_);
        }
      }
    }
    QFileDialog::accept();
  }

 private:
  QString extension_;
};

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

QStringList FileDialog::FilterNames() const { return FilterFields(filter_, 0); }
QStringList FileDialog::FilterPatterns() const { return FilterFields(filter_, 1); }

std::optional<QString> FileDialog::Execute(const Request& request) {
  std::optional<QString> chosen = TestAnswerer() ? TestAnswerer()(*this, request) : Show(request);
  if (!chosen) return chosen;
  // A name that exists (a file, a device, a pipe, a link) is used as typed: "/dev/null" must not
  // become a new file "/dev/null.alt". Only a new name without an extension gets one.
  const QFileInfo typed(*chosen);
  const bool is_new_bare_name = !request.default_ext.isEmpty() && !typed.exists() &&
                                !typed.isSymLink() && !typed.fileName().contains(QLatin1Char('.'));
  // To open, a bare name finds the file that has the extension; to save, it gets one.
  const QString with_ext = *chosen + QLatin1Char('.') + request.default_ext;
  if (is_new_bare_name && (kind_ == Kind::kSave || QFileInfo::exists(with_ext))) {
    *chosen = with_ext;
  }
  // Full paths as the system writes them: "C:\boards\board.net" on Windows.
  *chosen = QDir::toNativeSeparators(*chosen);
  return chosen;
}

std::optional<QString> FileDialog::Show(const Request& request) {
  if (kind_ == Kind::kFolder) {
    QFileDialog dialog(parent_);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (!platform::UsesSystemFileDialogs()) dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!request.initial_dir.isEmpty() && QFileInfo(request.initial_dir).isDir()) {
      dialog.setDirectory(request.initial_dir);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
      return std::nullopt;
    }
    return dialog.selectedFiles().first();
  }
  BareNameFileDialog dialog(parent_, request.default_ext);
  dialog.setAcceptMode(kind_ == Kind::kSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(kind_ == Kind::kSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (!platform::UsesSystemFileDialogs()) dialog.setOption(QFileDialog::DontUseNativeDialog);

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
  if (request.filter_index >= 1 && request.filter_index <= qt_filters.size()) {
    dialog.selectNameFilter(qt_filters[request.filter_index - 1]);
  }
  if (!request.initial_dir.isEmpty() && QFileInfo(request.initial_dir).isDir()) {
    dialog.setDirectory(request.initial_dir);
  }
  dialog.selectFile(request.file_name);
  // The system's own dialog then opens a name typed without extension as the file with it,
  // rather than saying that it does not exist. Qt's dialog would add the extension even to a file
  // that exists without one; BareNameFileDialog does it there. A save's extension is Execute's.
  if (platform::UsesSystemFileDialogs() && kind_ == Kind::kOpen) {
    dialog.setDefaultSuffix(request.default_ext);
  }

  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.first();
}

void FileDialog::SetAnswererForTesting(Answerer answerer) { TestAnswerer() = std::move(answerer); }

}  // namespace ui

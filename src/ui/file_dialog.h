#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace ui {

// An open or save file dialog configured by a filter text of "Name|pattern|Name|pattern...".
// Each time it is shown it is told which filter to show, the proposed file name, the start folder
// and the extension of the file type: a save adds it to a new name typed without one, an open
// takes such a name for the file with the extension when that exists. A save asks no question
// before an existing file is chosen: the caller decides.
class FileDialog {
 public:
  // kFolder chooses a folder: no filter, file name or extension applies.
  enum class Kind { kOpen, kSave, kFolder };

  struct Request {
    int filter_index = 1;  // counted from 1
    QString file_name;
    QString initial_dir;
    QString default_ext;
  };

  FileDialog(Kind kind, QString filter, QWidget* parent)
      : kind_(kind), filter_(std::move(filter)), parent_(parent) {}

  Kind kind() const { return kind_; }
  const QString& filter() const { return filter_; }

  // The filter names and patterns of the filter text, in order.
  QStringList FilterNames() const;
  QStringList FilterPatterns() const;

  // Shows the dialog modally. Returns the chosen full path, or nothing when the user cancels.
  std::optional<QString> Execute(const Request& request);

  // Tests answer dialogs here: the function sees the dialog and the request and returns what the
  // user chose. An empty function restores the real dialog.
  using Answerer = std::function<std::optional<QString>(const FileDialog&, const Request&)>;
  static void SetAnswererForTesting(Answerer answerer);

 private:
  // The dialog itself: Windows' own on Windows, Qt's elsewhere.
  std::optional<QString> Show(const Request& request);

  Kind kind_;
  QString filter_;
  QWidget* parent_;
};

}  // namespace ui

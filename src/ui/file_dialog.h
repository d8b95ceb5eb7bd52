#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace ui {

// An open or save file dialog configured like the window expects: a filter text of
// "Name|pattern|Name|pattern...", the number of the filter shown (from 1), the proposed file
// name, the start folder and the extension added to a name typed without one. Execute() shows it
// modally; on acceptance FileName holds the chosen full path. A save asks no question before an
// existing file is chosen.
class FileDialog {
 public:
  enum class Kind { kOpen, kSave };

  FileDialog(Kind kind, QWidget* parent) : kind_(kind), parent_(parent) {}

  QString Filter;
  int FilterIndex = 1;
  QString FileName;
  QString InitialDir;
  QString DefaultExt;

  Kind DialogKind() const { return kind_; }

  // The filter names and patterns of Filter, in order.
  QStringList FilterNames() const;
  QStringList FilterPatterns() const;

  bool Execute();

  // Tests answer dialogs here: the function sees the dialog as configured, sets FileName and
  // returns whether the user accepted. An empty function restores the real dialog.
  using Answerer = std::function<bool(FileDialog& dialog)>;
  static void SetAnswererForTesting(Answerer answerer);

 private:
  Kind kind_;
  QWidget* parent_;
};

}  // namespace ui

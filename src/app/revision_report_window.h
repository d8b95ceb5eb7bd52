#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "core/mapfile/revision_report.h"

class Board;
class FileDialogs;
class QKeyEvent;
class QLabel;
class QListView;
class QPushButton;
class RevisionEntries;

// The revision report of the last map file merged that did not fit the netlist exactly: a window
// of its own beside the main window, not modal, so that the designer works down its lists in the
// table. At its top the files and the counts; below, the four lists, each under its title with
// its count, one entry a line, and when the revision was compared with the earlier netlist, the
// values changed, the components renumbered and those whose renumbering is ambiguous. A
// double-click or Return on an entry that names a row (a footprint changed, a new component, a
// value changed, a renumbered component) makes that row the table's current cell. "Compare with
// an earlier netlist…" asks for one when none was known; "Carry renumbered parts" gives the
// renumbered components their parts. "Save report…" writes the report as text, the bytes
// tavrino-cli --report writes for the same files.
class RevisionReportWindow : public QWidget {
  Q_OBJECT

 public:
  // Where the table's current cell lies on the screen (global coordinates), which the window
  // does not cover when it has to lie over the main window; empty when it is not in view.
  using CellOnScreen = std::function<QRect()>;

  RevisionReportWindow(const Board& board, FileDialogs& dialogs, QWidget* main_window,
                       CellOnScreen current_cell);
  ~RevisionReportWindow() override;

  // Shows the board's last report (Board::ReportReady) in the window beside the main window,
  // which keeps the focus. A report that fits exactly has nothing to show: the window closes
  // instead.
  void ShowReport();
  // Whether there is a report to show: the board has one that does not fit exactly.
  bool HasReport() const;
  // Shows the report again (after it was closed, say) and gives its list the focus; nothing
  // without a report.
  void ShowWithFocus();
  // Closes the window, whose report is gone with the rows it named (Board::NetlistOpened).
  void Clear();

  // Save report…: asks where, asks before replacing another file, and saves the report as text.
  // Returns whether it was saved.
  bool SaveReport();

 signals:
  // The user chose the entry of `row`, a data row of the table.
  void RowChosen(int row);
  // The user asked to compare the revision with an earlier netlist, or to carry the renumbered
  // components' parts.
  void CompareAsked();
  void CarryAsked();

 protected:
  // Escape closes the window, as it does a dialog.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  friend class MainWindowTestAccess;

  // Where the window goes when it first shows: wholly on the main window's screen, beside the
  // main window, on its right when the screen has room there, else on its left, else over its
  // right part, clear of the table's current cell (ui::PlaceBeside).
  void PlaceBesideMainWindow();
  void ChooseEntry(int list_row);
  // Shows the comparison's buttons that apply to the report: Compare while it has none, Carry
  // while it has renumbered components (enabled while some are still to carry).
  void ShowButtons();

  const Board& board_;
  FileDialogs& dialogs_;
  QWidget* main_window_;
  CellOnScreen current_cell_;
  QLabel* files_;
  QLabel* counts_;
  QListView* entries_;
  QPushButton* compare_button_;
  QPushButton* carry_button_;
  QPushButton* save_button_;
  QPushButton* close_button_;
  RevisionEntries* model_;
  // The report saved last: saved again without the replace question.
  QString saved_path_;
  bool placed_ = false;
};

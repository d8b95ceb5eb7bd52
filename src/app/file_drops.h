#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

class Board;
class FileCommands;
class PartEditor;
class RulesCommands;
class QDropEvent;
class QMimeData;
class QWidget;

namespace ui {
class ComponentGrid;
}

// Files dropped on the window, one local file at a time, anywhere on it: a netlist (.net) opens
// as with Open NET; once a netlist has been chosen, a map file (.mpf) merges as with Load MPF, a
// rules file (.rules) is applied as with Apply rules, and a part file (.prt) on the FootPrint
// cell of a data row, or on a row of a selection of several, names the parts as a pick there
// does. Extensions match in any case. Anything else is
// refused, and so is a part file elsewhere. Watches the window's drag and drop events once made.
class FileDrops : public QObject {
  Q_OBJECT

 public:
  FileDrops(const Board& board, const ui::ComponentGrid& grid, FileCommands& files,
            RulesCommands& rules, PartEditor& editor, QWidget* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // What a drop of `data` at `pos` (window coordinates) does. `kind` is what the window takes
  // the one file for in its present state, kNone when it takes none; a part file is taken only
  // where `row` (the data row of the FootPrint cell under `pos`) is not 0.
  struct FileDrop {
    enum class Kind { kNone, kNetlist, kMap, kRules, kPartFile };
    Kind kind = Kind::kNone;
    QString path;
    int row = 0;
    bool Taken() const { return kind != Kind::kNone && (kind != Kind::kPartFile || row >= 1); }
  };
  FileDrop FileDropAt(const QMimeData* data, QPoint pos) const;
  // Does what a drop taken stands for.
  void TakeFileDrop(const FileDrop& drop);

  const Board& board_;
  const ui::ComponentGrid& grid_;
  FileCommands& files_;
  RulesCommands& rules_;
  PartEditor& editor_;
  QWidget* window_;
};

#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>

class Board;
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
// refused, and so is a part file elsewhere. Watches the window's drag and drop events once made,
// and tells what a drop taken stands for, once the drop is over and the open edit box stored
// (`store_edit`), as a click on a button would have stored it.
class FileDrops : public QObject {
  Q_OBJECT

 public:
  FileDrops(const Board& board, const ui::ComponentGrid& grid, std::function<void()> store_edit,
            QWidget* window);

 signals:
  void NetlistDropped(const QString& path);
  void MapDropped(const QString& path);
  void RulesDropped(const QString& path);
  // On a FootPrint cell of data row `row`, or on a row of a selection of several.
  void PartFileDropped(int row, const QString& path);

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
  // Tells what a drop taken stands for.
  void TakeFileDrop(const FileDrop& drop);

  const Board& board_;
  const ui::ComponentGrid& grid_;
  std::function<void()> store_edit_;
  QWidget* window_;
};

#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMetaObject>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include "app/board.h"
#include "app/main_window.h"
#include "core/table/component_table.h"
#include "ui/string_grid.h"

namespace {

// A file dropped is copied, never moved: accepting a move would let the file manager delete it.
void AcceptAsCopy(QDropEvent* event) {
  if (!(event->possibleActions() & Qt::CopyAction)) {
    event->ignore();
    return;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

}  // namespace

MainWindow::FileDrop MainWindow::FileDropAt(const QMimeData* data, QPoint pos) const {
  FileDrop drop;
  if (!data || !data->hasUrls() || data->urls().size() != 1) return drop;
  const QUrl url = data->urls().front();
  if (!url.isLocalFile()) return drop;
  drop.path = QDir::toNativeSeparators(url.toLocalFile());
  const QString suffix = QFileInfo(drop.path).suffix();
  // Before a netlist is chosen there is nothing to merge into and no component to name.
  const bool has_netlist = board_->HasNetlist();
  if (suffix.compare(QLatin1String("net"), Qt::CaseInsensitive) == 0) {
    drop.kind = FileDrop::Kind::kNetlist;
  } else if (has_netlist && suffix.compare(QLatin1String("mpf"), Qt::CaseInsensitive) == 0) {
    drop.kind = FileDrop::Kind::kMap;
  } else if (has_netlist && suffix.compare(QLatin1String("prt"), Qt::CaseInsensitive) == 0) {
    drop.kind = FileDrop::Kind::kPartFile;
    const QPoint cell = grid_->CellAt(this, pos);
    if (cell.x() == tavrino::kFootPrint && cell.y() >= 1) drop.row = cell.y();
  }
  return drop;
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  // A part file is taken on some cells only, so its enter is accepted wherever it comes in:
  // the move that follows at once, and every later one, answers for the point under it.
  if (FileDropAt(event->mimeData(), event->position().toPoint()).kind != FileDrop::Kind::kNone) {
    AcceptAsCopy(event);
  } else {
    event->ignore();
  }
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
  if (FileDropAt(event->mimeData(), event->position().toPoint()).Taken()) {
    AcceptAsCopy(event);
  } else {
    event->ignore();
  }
}

void MainWindow::dropEvent(QDropEvent* event) {
  const FileDrop drop = FileDropAt(event->mimeData(), event->position().toPoint());
  if (!drop.Taken()) {
    event->ignore();
    return;
  }
  AcceptAsCopy(event);
  if (!event->isAccepted()) return;
  // The program the file came from waits for the drop to return, so the question about unsaved
  // part names and any message come after it.
  QMetaObject::invokeMethod(
      this, [this, drop] { TakeFileDrop(drop); }, Qt::QueuedConnection);
}

void MainWindow::TakeFileDrop(const FileDrop& drop) {
  // As a click on a button would, leaving the box: what it holds is stored first.
  FinishPartEdit();
  switch (drop.kind) {
    case FileDrop::Kind::kNetlist:
      OpenGivenNetlist(drop.path);
      break;
    case FileDrop::Kind::kMap:
      LoadMapFile(drop.path);
      break;
    case FileDrop::Kind::kPartFile:
      AssignPartFile(drop.row, drop.path);
      break;
    case FileDrop::Kind::kNone:
      break;
  }
}

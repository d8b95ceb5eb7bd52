#include "app/file_drops.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMetaObject>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <utility>

#include "app/board.h"
#include "core/table/component_table.h"
#include "ui/component_grid.h"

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

FileDrops::FileDrops(const Board& board, const ui::ComponentGrid& grid,
                     std::function<void()> store_edit, QWidget* window)
    : QObject(window),
      board_(board),
      grid_(grid),
      store_edit_(std::move(store_edit)),
      window_(window) {
  // Files dropped on any control come to the window; none of the controls takes them.
  window_->setAcceptDrops(true);
  window_->installEventFilter(this);
}

FileDrops::FileDrop FileDrops::FileDropAt(const QMimeData* data, QPoint pos) const {
  FileDrop drop;
  if (!data || !data->hasUrls() || data->urls().size() != 1) return drop;
  const QUrl url = data->urls().front();
  if (!url.isLocalFile()) return drop;
  drop.path = QDir::toNativeSeparators(url.toLocalFile());
  const QString suffix = QFileInfo(drop.path).suffix();
  // Before a netlist is chosen there is nothing to merge into and no component to name.
  const bool has_netlist = board_.HasNetlist();
  if (suffix.compare(QLatin1String("net"), Qt::CaseInsensitive) == 0) {
    drop.kind = FileDrop::Kind::kNetlist;
  } else if (has_netlist && suffix.compare(QLatin1String("mpf"), Qt::CaseInsensitive) == 0) {
    drop.kind = FileDrop::Kind::kMap;
  } else if (has_netlist && suffix.compare(QLatin1String("rules"), Qt::CaseInsensitive) == 0) {
    drop.kind = FileDrop::Kind::kRules;
  } else if (has_netlist && suffix.compare(QLatin1String("prt"), Qt::CaseInsensitive) == 0) {
    drop.kind = FileDrop::Kind::kPartFile;
    // On a FootPrint cell as a pick there; on any cell of a selection of several rows, for them.
    const QPoint cell = grid_.CellAt(window_, pos);
    const bool on_selection = grid_.HasSeveralSelectedRows() && grid_.IsRowSelected(cell.y());
    if (cell.y() >= 1 && (cell.x() == tavrino::kFootPrint || on_selection)) drop.row = cell.y();
  }
  return drop;
}

bool FileDrops::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_) return false;
  switch (event->type()) {
    case QEvent::DragEnter: {
      // A part file is taken on some cells only, so its enter is accepted wherever it comes in:
      // the move that follows at once, and every later one, answers for the point under it.
      auto* enter = static_cast<QDragEnterEvent*>(event);
      if (FileDropAt(enter->mimeData(), enter->position().toPoint()).kind !=
          FileDrop::Kind::kNone) {
        AcceptAsCopy(enter);
      } else {
        enter->ignore();
      }
      return true;
    }
    case QEvent::DragMove: {
      auto* move = static_cast<QDragMoveEvent*>(event);
      if (FileDropAt(move->mimeData(), move->position().toPoint()).Taken()) {
        AcceptAsCopy(move);
      } else {
        move->ignore();
      }
      return true;
    }
    case QEvent::Drop: {
      auto* drop_event = static_cast<QDropEvent*>(event);
      const FileDrop drop = FileDropAt(drop_event->mimeData(), drop_event->position().toPoint());
      if (!drop.Taken()) {
        drop_event->ignore();
        return true;
      }
      AcceptAsCopy(drop_event);
      if (!drop_event->isAccepted()) return true;
      // The program the file came from waits for the drop to return, so the question about
      // unsaved part names and any message come after it.
      QMetaObject::invokeMethod(
          this, [this, drop] { TakeFileDrop(drop); }, Qt::QueuedConnection);
      return true;
    }
    default:
      return false;
  }
}

void FileDrops::TakeFileDrop(const FileDrop& drop) {
  // As a click on a button would, leaving the box: what it holds is stored first.
  store_edit_();
  switch (drop.kind) {
    case FileDrop::Kind::kNetlist:
      emit NetlistDropped(drop.path);
      break;
    case FileDrop::Kind::kMap:
      emit MapDropped(drop.path);
      break;
    case FileDrop::Kind::kRules:
      emit RulesDropped(drop.path);
      break;
    case FileDrop::Kind::kPartFile:
      emit PartFileDropped(drop.row, drop.path);
      break;
    case FileDrop::Kind::kNone:
      break;
  }
}

#include "app/recent_boards.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <utility>
#include <vector>

#include "app/board.h"
#include "app/path_names.h"
#include "app/settings.h"
#include "ui/message_box.h"
#include "ui/system_recent_documents.h"

namespace {

// The type the desktop entry registers for netlists (packaging/org.tavrino.Tavrino.mime.xml).
const QString kNetlistMimeType = QStringLiteral("text/x-orcad-netlist");
// How wide a folder is shown in the menu before its middle gives way to "...".
constexpr int kFolderWidth = 320;

// What keeps the file at `path` from being opened as a board's file, for the user; empty when
// nothing does. Only a regular file is a netlist or map: a device or a pipe could be read
// forever.
QString FileProblem(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return path + QStringLiteral("\nno longer exists");
  if (!info.isFile()) return path + QStringLiteral("\nis not a file");
  return {};
}

// A menu shows "&" as the mark of the next letter's key; a name's own "&" is doubled.
QString MenuEscaped(QString text) { return text.replace(u'&', QStringLiteral("&&")); }

std::vector<RecentBoard>::iterator FindBoard(std::vector<RecentBoard>& boards,
                                             const QString& netlist) {
  return std::find_if(boards.begin(), boards.end(),
                      [&netlist](const RecentBoard& board) { return board.netlist == netlist; });
}

}  // namespace

RecentBoards::RecentBoards(Settings& settings, const Board& board, Openers openers, QWidget* window)
    : QObject(window),
      settings_(settings),
      board_(board),
      openers_(std::move(openers)),
      window_(window),
      menu_(new QMenu(window)) {
  menu_->setToolTipsVisible(true);
  connect(&board_, &Board::NetlistOpened, this, &RecentBoards::NoteNetlist);
  connect(&board_, &Board::MapUsed, this, &RecentBoards::NoteMap);
}

void RecentBoards::ShowMenu(QWidget* anchor) {
  FillMenu();
  menu_->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
  const QList<QAction*> actions = menu_->actions();
  if (!actions.isEmpty() && actions.first()->isEnabled()) menu_->setActiveAction(actions.first());
}

void RecentBoards::FillMenu() {
  menu_->clear();
  const std::vector<RecentBoard>& boards = settings_.RecentBoards();
  if (boards.empty()) {
    menu_->addAction(QStringLiteral("No boards opened yet"))->setEnabled(false);
    return;
  }
  const QFontMetrics metrics(menu_->font());
  for (size_t i = 0; i < boards.size(); ++i) {
    const RecentBoard& board = boards[i];
    const QString folder =
        metrics.elidedText(FolderOfPath(board.netlist), Qt::ElideMiddle, kFolderWidth);
    QAction* action =
        menu_->addAction(QStringLiteral("&%1  %2    %3")
                             .arg(i + 1)
                             .arg(MenuEscaped(BaseNameOfPath(board.netlist)), MenuEscaped(folder)));
    action->setToolTip(board.map.isEmpty() ? board.netlist
                                           : board.netlist + QLatin1Char('\n') + board.map);
    // The menu goes away before the board opens: opening asks questions of its own.
    const int index = static_cast<int>(i);
    connect(action, &QAction::triggered, this,
            [this, index] { QTimer::singleShot(0, this, [this, index] { OpenBoard(index); }); });
  }
}

void RecentBoards::OpenBoard(int index) {
  const std::vector<RecentBoard>& boards = settings_.RecentBoards();
  if (index < 0 || static_cast<size_t>(index) >= boards.size()) return;
  const RecentBoard board = boards[static_cast<size_t>(index)];
  if (const QString problem = FileProblem(board.netlist); !problem.isEmpty()) {
    Forget(board.netlist, /*map_only=*/false);
    ui::ShowMessage(window_, problem + QStringLiteral(": it leaves the recent boards."));
    return;
  }
  if (!openers_.netlist(board.netlist) || board.map.isEmpty()) return;
  if (const QString problem = FileProblem(board.map); !problem.isEmpty()) {
    Forget(board.netlist, /*map_only=*/true);
    ui::ShowMessage(window_, problem + QStringLiteral(": the board is open without it."));
    return;
  }
  openers_.map(board.map);
}

void RecentBoards::NoteNetlist() {
  const QString path = board_.TableNetlistPath();
  std::vector<RecentBoard> boards = settings_.RecentBoards();
  RecentBoard board{path, {}};
  if (const auto known = FindBoard(boards, path); known != boards.end()) {
    board = *known;
    boards.erase(known);
  }
  boards.insert(boards.begin(), board);
  settings_.SaveRecentBoards(std::move(boards));
  // The system's list is a file other programs share, read and written whole: after the board
  // is shown.
  QTimer::singleShot(0, this, [path] { ui::AddToRecentDocuments(path, kNetlistMimeType); });
}

void RecentBoards::NoteMap() {
  const QString& open_netlist = board_.TableNetlistPath();
  const QString& path = board_.MapPath();
  if (open_netlist.isEmpty()) return;
  std::vector<RecentBoard> boards = settings_.RecentBoards();
  if (const auto known = FindBoard(boards, open_netlist); known != boards.end()) {
    if (known->map == path) return;
    known->map = path;
  } else {
    // Taken off the list since it was opened (its entry was chosen while the file was away):
    // it comes back, as the latest.
    boards.insert(boards.begin(), RecentBoard{open_netlist, path});
  }
  settings_.SaveRecentBoards(std::move(boards));
}

void RecentBoards::Forget(const QString& netlist, bool map_only) {
  std::vector<RecentBoard> boards = settings_.RecentBoards();
  const auto known = FindBoard(boards, netlist);
  if (known == boards.end()) return;
  if (map_only) {
    known->map.clear();
  } else {
    boards.erase(known);
  }
  settings_.SaveRecentBoards(std::move(boards));
}

QString RecentBoards::EarlierNetlistOf(const QString& map_path) const {
  const QFileInfo map(map_path);
  const QFileInfo open_netlist(board_.TableNetlistPath());
  for (const RecentBoard& recent : settings_.RecentBoards()) {
    if (recent.map.isEmpty() || QFileInfo(recent.map) != map) continue;
    const QFileInfo netlist(recent.netlist);
    if (netlist.isFile() && netlist != open_netlist) return recent.netlist;
  }
  return {};
}

/*
 * Makes the boards, merged tables and netlist files on first request, one per size, and keeps them
 * in function-local statics so that later calls reuse them. Tables and files both start from
 * BoardOf, so for one size they describe the same board.
 */
#include "boards.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <map>
#include <memory>

#include "core/mapfile/map_file.h"
#include "core/netlist/netlist_reader.h"

namespace tavrino::bench {

const Board& BoardOf(int components) {
  static std::map<int, std::unique_ptr<Board>> boards;
  std::unique_ptr<Board>& board = boards[components];
  if (!board) board = std::make_unique<Board>(MakeBoard(components));
  return *board;
}

const ComponentTable& MergedTableOf(int components) {
  static std::map<int, std::unique_ptr<ComponentTable>> tables;
  std::unique_ptr<ComponentTable>& table = tables[components];
  if (!table) {
    const Board& board = BoardOf(components);
    table = std::make_unique<ComponentTable>(15);
    // The rows must exist before the map is merged into them. A wrong row count ends the run.
    if (ReadNetlist(SharedBytes(nullptr, board.netlist), *table) != components) std::abort();
    MergeMapFile(board.map, *table);
  }
  return *table;
}

QString NetlistFileOf(int components) {
  static QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("board-%1.net").arg(components));
  // The file is closed at the end of this block, before a caller gets the path.
  if (!QFile::exists(path)) {
    const std::string& bytes = BoardOf(components).netlist;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size())) {
      std::abort();
    }
  }
  return path;
}

}  // namespace tavrino::bench

#include "ui/component_grid_cells.h"

#include <QPainter>
#include <utility>

#include "core/table/component_table.h"
#include "ui/bevel.h"
#include "ui/component_grid.h"

namespace ui {

void DrawGridCell(QPainter& painter, const ComponentGrid& grid, const QRect& section,
                  const QString& text, GridCellLook look) {
  const QPalette& pal = grid.palette();
  const QRect rect = section.adjusted(0, 0, -grid.GridLineWidth(), -grid.GridLineWidth());
  QColor background = look.fixed ? pal.color(QPalette::Button) : pal.color(QPalette::Base);
  QColor text_colour = pal.color(QPalette::Text);
  if (look.selected && !look.focused) {
    background = pal.color(QPalette::Highlight);
    text_colour = pal.color(QPalette::HighlightedText);
  }
  painter.save();
  painter.setFont(grid.font());
  // Under the grid lines lies the base colour, which a scaled screen shows beside a line of one
  // pixel as the grid's own background; under a title or number cell not in the last half pixel,
  // where on a scaled screen the bevel of the cell after it reaches.
  const qreal bevel_room = look.fixed ? 0.5 : 0;
  painter.fillRect(QRectF(section).adjusted(0, 0, -bevel_room, -bevel_room),
                   pal.color(QPalette::Base));
  painter.fillRect(rect, background);
  painter.setPen(look.fixed ? pal.color(QPalette::Shadow) : pal.color(QPalette::Mid));
  painter.drawLine(rect.right() + 1, rect.top(), rect.right() + 1, rect.bottom() + 1);
  painter.drawLine(rect.left(), rect.bottom() + 1, rect.right() + 1, rect.bottom() + 1);
  if (look.fixed) DrawBevel(painter, rect, pal, Bevel::kRaised);
  painter.setPen(text_colour);
  painter.setClipRect(rect, Qt::IntersectClip);
  painter.drawText(ComponentGrid::TextRect(rect), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   text);
  painter.restore();
}

void DrawFocusFrame(QPainter& painter, const ComponentGrid& grid, const QRect& section) {
  const QRect rect = section.adjusted(0, 0, -grid.GridLineWidth(), -grid.GridLineWidth());
  painter.save();
  painter.setPen(QPen(grid.palette().color(QPalette::Text), 1, Qt::DotLine));
  painter.drawRect(rect.adjusted(0, 0, -1, -1));
  painter.restore();
}

GridHeader::GridHeader(Qt::Orientation orientation, ComponentGrid& grid)
    : QHeaderView(orientation, &grid), grid_(grid) {
  setMinimumSectionSize(1);
  setSectionResizeMode(QHeaderView::Fixed);
  setSectionsClickable(false);
  setHighlightSections(false);
  setFrameStyle(QFrame::NoFrame);
  viewport()->setBackgroundRole(QPalette::Base);
}

void GridHeader::paintEvent(QPaintEvent* event) {
  QHeaderView::paintEvent(event);
  QPainter painter(viewport());
  // Beyond the last row or column lies the grid's background, as beside the data cells.
  const int end = length() - offset();
  QRect beyond = viewport()->rect();
  if (orientation() == Qt::Horizontal) {
    beyond.setLeft(end);
  } else {
    beyond.setTop(end);
  }
  if (!beyond.isEmpty()) painter.fillRect(beyond, grid_.palette().color(QPalette::Base));
  // On a scaled screen the focus frame of a cell in the first row or column in view reaches over
  // the border into the titles or the numbers.
  const QRect focused = grid_.FocusedSection();
  if (focused.isEmpty()) return;
  const QPoint data_origin =
      orientation() == Qt::Horizontal ? QPoint(0, viewport()->height()) : QPoint(width(), 0);
  DrawFocusFrame(painter, grid_, focused.translated(data_origin));
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logical_index) const {
  const bool titles = orientation() == Qt::Horizontal;
  const int col = titles ? logical_index + ComponentTableModel::kNumberCols : tavrino::kNo;
  const int row = titles ? 0 : logical_index + ComponentTableModel::kTitleRows;
  DrawGridCell(*painter, grid_, rect, grid_.CellText(col, row), {.fixed = true});
  // The grid lines of the data cell beside it end on the border, and on a scaled screen reach
  // partly over it.
  const QRect data_beside = titles ? rect.translated(0, rect.height())
                                   : QRect(rect.topRight() + QPoint(1, 0), rect.size());
  DrawGridCell(*painter, grid_, data_beside, QString(), {});
}

GridCellDelegate::GridCellDelegate(ComponentGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  const int col = index.column() + ComponentTableModel::kNumberCols;
  const int row = index.row() + ComponentTableModel::kTitleRows;
  const GridCellLook look{.selected = (option.state & QStyle::State_Selected) != 0,
                          .focused = (option.state & QStyle::State_HasFocus) != 0};
  DrawGridCell(*painter, grid_, option.rect, grid_.StartOfCellText(col, row, option.rect.width()),
               look);
}

QSize GridCellDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
  return QSize(grid_.DefaultRowHeight(), grid_.DefaultRowHeight());
}

QWidget* GridCellDelegate::createEditor(QWidget*, const QStyleOptionViewItem&,
                                        const QModelIndex&) const {
  return std::exchange(editor_to_open_, nullptr);
}

void GridCellDelegate::destroyEditor(QWidget*, const QModelIndex&) const {
  // The editor is its owner's, for the next edit; the view has hidden it.
}

void GridCellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem&,
                                            const QModelIndex& index) const {
  editor->setGeometry(grid_.EditorRect(index.column() + ComponentTableModel::kNumberCols,
                                       index.row() + ComponentTableModel::kTitleRows));
}

void GridCellDelegate::setEditorData(QWidget*, const QModelIndex&) const {
  // Filled by its owner when it opens: a change of the cell under it keeps what the user typed.
}

void GridCellDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const {
  // Its owner stores the text, as one step of the history.
}

bool GridCellDelegate::eventFilter(QObject*, QEvent*) {
  // The editor's keys and focus are its own: Return, Escape, Tab and leaving it end the edit as
  // its owner says.
  return false;
}

}  // namespace ui

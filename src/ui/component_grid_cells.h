#pragma once

#include <QHeaderView>
#include <QStyledItemDelegate>

namespace ui {

class ComponentGrid;

// How a cell of the grid looks: a title or number cell raised in the button face colour, a data
// cell on the base colour or highlighted, the current one with a dotted frame while the grid has
// the focus. `section` is the cell with its grid lines along the right and bottom edge.
struct GridCellLook {
  bool fixed = false;
  bool selected = false;
  bool focused = false;
};
void DrawGridCell(class QPainter& painter, const ComponentGrid& grid, const QRect& section,
                  const QString& text, GridCellLook look);

// The title row (horizontal) or the No column (vertical) of the grid: sections of the grid's
// sizes, drawn as its fixed cells. The grid handles the mouse over them.
class GridHeader : public QHeaderView {
  Q_OBJECT

 public:
  GridHeader(Qt::Orientation orientation, ComponentGrid& grid);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void paintSection(QPainter* painter, const QRect& rect, int logical_index) const override;

 private:
  ComponentGrid& grid_;
};

// The data cells of the grid, drawn from the start of their text alone, however long it is.
class GridCellDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit GridCellDelegate(ComponentGrid& grid);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  ComponentGrid& grid_;
};

}  // namespace ui

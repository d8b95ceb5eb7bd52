#pragma once

#include <QHeaderView>
#include <QStyledItemDelegate>

namespace ui {

class ComponentGrid;

// How a cell of the grid looks: a title or number cell raised in the button face colour, a data
// cell on the base colour or highlighted, but not the current one while the grid has the focus
// (`focused`), which gets DrawFocusFrame. `section` is the cell with its grid lines along the
// right and bottom edge.
struct GridCellLook {
  bool fixed = false;
  bool selected = false;
  bool focused = false;
};
void DrawGridCell(class QPainter& painter, const ComponentGrid& grid, const QRect& section,
                  const QString& text, GridCellLook look);
// The dotted frame of the current cell, drawn over the cells: on a scaled screen its lines reach
// a pixel into the cells beside it, which must not paint over it.
void DrawFocusFrame(class QPainter& painter, const ComponentGrid& grid, const QRect& section);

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
//
// Its editor is one its owner keeps and hands over for each edit (SetEditorToOpen): the view
// opens it over the cell, keeps it there (ComponentGrid::EditorRect) and closes it; the owner
// fills it, stores its text and handles its keys and focus, and the widget lives on for the next
// edit.
class GridCellDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit GridCellDelegate(ComponentGrid& grid);

  // The editor the view gets when it opens one next.
  void SetEditorToOpen(QWidget* editor) { editor_to_open_ = editor; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ComponentGrid& grid_;
  mutable QWidget* editor_to_open_ = nullptr;
};

}  // namespace ui

#pragma once

#include <QAbstractScrollArea>
#include <QPoint>
#include <QRect>
#include <array>
#include <string_view>

#include "table/component_table.h"
#include "ui/text_codec.h"

namespace ui {

// A grid of text cells that shows, and owns, the component table. Row 0 and column 0 are fixed:
// drawn in the button face colour, kept in view and never the current cell. Rows scroll
// vertically by whole rows; there is no horizontal scrolling. The user moves the current cell
// with the mouse and the arrow keys and can widen the selection with Shift or a drag; nobody
// types into a cell: a typed character is only reported (KeyPress).
//
// The grid is a view: painting reads the visible cells from the table, so a table of any size
// costs nothing until it is shown. Code that changes the table through Table() calls
// TableChanged() when done. Cells are shown through the grid's cell encoding.
class StringGrid : public QAbstractScrollArea {
  Q_OBJECT

 public:
  static constexpr int kFixedRows = 1;
  static constexpr int kFixedCols = 1;

  StringGrid(int row_count, QWidget* parent = nullptr);

  tavrino::ComponentTable& Table() { return table_; }
  const tavrino::ComponentTable& Table() const { return table_; }
  void TableChanged();

  int ColCount() const { return tavrino::kColumnCount; }
  int RowCount() const { return table_.RowCount(); }
  void SetRowCount(int row_count);
  const std::string& Cell(int col, int row) const { return table_.Cell(col, row); }
  void SetCell(int col, int row, std::string_view text);

  // How the cells' bytes become the text on the screen; the code page until set.
  CellEncoding Encoding() const { return encoding_; }
  void SetEncoding(CellEncoding encoding);
  // A cell as the screen shows it.
  QString CellText(int col, int row) const;

  int GridLineWidth() const { return 1; }
  int DefaultRowHeight() const { return row_height_; }
  void SetDefaultRowHeight(int height);
  int ColWidth(int col) const { return col_widths_[col]; }
  void SetColWidth(int col, int width);

  // The current cell; the selection is the rectangle from it to the anchor.
  int Col() const { return current_.x(); }
  int Row() const { return current_.y(); }
  void SetCol(int col);
  void SetRow(int row);
  QRect Selection() const;

  // First scrollable row shown, and how many scrollable rows fit wholly in the view.
  int TopRow() const;
  int VisibleRowCount() const;
  // Scrolls as few rows as bring `row` wholly into view; none when it is in view already.
  void ScrollToRow(int row);

  // The cell under a point of the client area (the viewport): column and row, rows counted in
  // the whole table; both -1 when the point lies on no cell.
  QPoint MouseToCell(QPoint client_pos) const;
  // The rectangle of a cell in client coordinates; empty when the cell is not in view.
  QRect CellRect(int col, int row) const;

 signals:
  // A double-click at `client_pos`, after its press has been handled like a single press.
  void DblClick(QPoint client_pos);
  // A character typed while the grid has the focus.
  void KeyPress(QChar key);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  int RowPitch() const { return row_height_ + GridLineWidth(); }
  int ColLeft(int col) const;
  void MoveCurrent(QPoint cell);
  void MoveAnchor(QPoint cell);
  void UpdateScrollRange();
  void PressAt(QPoint client_pos, Qt::KeyboardModifiers modifiers);
  void DrawCell(class QPainter& painter, int col, int row, const QRect& rect);

  tavrino::ComponentTable table_;
  CellEncoding encoding_ = CellEncoding::kCodePage;
  std::array<int, tavrino::kColumnCount> col_widths_{};
  int row_height_ = 24;
  QPoint current_{1, 1};  // (column, row)
  QPoint anchor_{1, 1};
  bool selecting_ = false;
};

}  // namespace ui

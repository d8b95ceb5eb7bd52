#pragma once

#include <QPoint>
#include <QRect>
#include <QTableView>
#include <array>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/table/component_table.h"
#include "ui/component_table_model.h"
#include "ui/text_codec.h"

namespace ui {

// The component table on the screen: a table view of its text cells, the table and the encoding its
// cells are in owned elsewhere. Row 0 (the title row) and column 0 (the No column) are fixed: the
// view's headers, drawn in the button face colour, kept in view and never the current cell. Rows
// scroll vertically by whole rows; there is no horizontal scrolling. The user moves the current
// cell with the mouse and the arrow keys and can widen the selection with Shift or a drag; nobody
// types into a cell: a typed character is only reported (CharacterTyped). A drag of a column's
// right border in row 0 sets the column's width; one column may stretch to fill the room the
// columns leave at the right. Over a cell whose text is cut, the tooltip is the whole text;
// elsewhere it is the grid's toolTip().
//
// Cells, rows and columns are counted as in the table: row 0 is the title row, column 0 the No
// column. Client coordinates are those of the viewport, where the data cells are; the title row
// and the No column lie above and left of its origin.
//
// The model reads the visible cells from the table, so a table of any size costs nothing until it
// is shown. Whoever changes the table calls Refresh() or RefreshRows() when done.
class ComponentGrid : public QTableView {
  Q_OBJECT

 public:
  static constexpr int kFixedRows = 1;
  static constexpr int kFixedCols = 1;
  // The narrowest a drag of its border makes a column.
  static constexpr int kMinColWidth = 12;
  // How far from a column's border line in row 0 a press still takes the border.
  static constexpr int kBorderGrip = 3;
  // The narrowest an editor laid over a cell is (EditorRect).
  static constexpr int kMinEditorWidth = 74;
  // How many rows below a row reached from afar stay in view (ShowRowInContext).
  static constexpr int kRowsBelowInContext = 2;

  // Shows a table of one empty row until SetTable.
  explicit ComponentGrid(QWidget* parent = nullptr);

  // The table shown, which must outlive the grid or the next SetTable, and where the grid asks
  // for the encoding of its cells.
  void SetTable(const tavrino::ComponentTable& table, EncodingSource encoding);
  const tavrino::ComponentTable& Table() const { return model_->Table(); }
  // The table's cells or rows changed: the current cell stays within the rows, and the view is
  // drawn again.
  void Refresh();
  // Cells of the rows from `first_row` to `last_row` changed: those in view are drawn again.
  void RefreshRows(int first_row, int last_row);

  int ColCount() const { return tavrino::kColumnCount; }
  int RowCount() const { return Table().RowCount(); }
  std::string_view Cell(int col, int row) const { return Table().Cell(col, row); }

  // How the cells' bytes become the text on the screen: what the encoding source says; the code
  // page until SetTable.
  tavrino::CellEncoding Encoding() const;
  // A cell as the screen shows it.
  QString CellText(int col, int row) const;

  int GridLineWidth() const { return 1; }
  int DefaultRowHeight() const { return row_height_; }
  void SetDefaultRowHeight(int height);
  // A column's own width, as set or dragged.
  int ColWidth(int col) const { return col_widths_[col]; }
  void SetColWidth(int col, int width);
  // The column that stretches, -1 (the default) for none. Its width on the screen grows beyond
  // its own to fill the room that all columns leave at the viewport's right; the others always
  // show their own width.
  int StretchCol() const { return stretch_col_; }
  void SetStretchCol(int col);
  // The width a column takes on the screen.
  int ShownColWidth(int col) const;

  // The current cell, and the rectangle from it to the other end of a Shift or drag selection
  // (the anchor). A move of the current cell by itself selects its row alone. Shift+click and a
  // drag move the anchor; Shift with the keys moves the current cell, the anchor staying.
  int Col() const { return current_.x(); }
  int Row() const { return current_.y(); }
  void SetCol(int col);
  void SetRow(int row);
  QRect Selection() const;

  // The selected data rows: those the rectangle spans, and those picked with Ctrl+click or
  // Ctrl+A. Shift+click, Shift+arrows and a drag select a range to the anchor; Ctrl+click
  // adds a row or takes it away; Ctrl+A selects every row. While more than one row is selected,
  // their data cells are shown selected; with one, the rectangle is.
  bool IsRowSelected(int row) const;
  int SelectedRowCount() const;
  // In row order.
  std::vector<int> SelectedRows() const;
  bool HasSeveralSelectedRows() const;
  void SelectAllRows();
  // Whether a data cell is shown selected: every data cell of the selected rows while there are
  // several, else the cells of the rectangle (or of the one row picked).
  bool IsCellSelected(int col, int row) const;

  // First scrollable row shown, and how many scrollable rows fit wholly in the view.
  int TopRow() const;
  int VisibleRowCount() const;
  // Scrolls as few rows as bring `row` wholly into view; none when it is in view already.
  void ScrollToRow(int row);
  // Brings `row` wholly into view with rows around it, for a jump from afar (a search, an undo):
  // a row out of view comes to the middle; one in view stays where it is, or scrolls up as
  // little as shows kRowsBelowInContext rows below it.
  void ShowRowInContext(int row);

  // The cell under a point of the client area (the viewport): column and row, rows counted in
  // the whole table; both -1 when the point lies on no cell.
  QPoint MouseToCell(QPoint client_pos) const;
  // The cell shown under `pos`, a point in the coordinates of `widget` (the grid's window or
  // another of its ancestors, such as the one a drop arrives at); both -1 when no cell of the
  // grid's viewport lies there.
  QPoint CellAt(const QWidget* widget, QPoint pos) const;
  // The rectangle of a cell in client coordinates (a title or No cell above or left of the
  // viewport's origin); empty when the cell is not in view.
  QRect CellRect(int col, int row) const;
  // Where an edit box laid over a cell goes, in the coordinates of the grid's parent: from one
  // pixel above and left of the cell (over the grid lines there), as high as a row, as wide as the
  // cell and its lines on both sides and one pixel more (at least kMinEditorWidth) but not past
  // the viewport's right edge; moved left to end there when the cell lies beyond it. Empty when
  // the row is not in view.
  QRect EditorRect(int col, int row) const;
  // Opens `editor`, a widget of the grid's parent kept by the caller, as the view's editor of the
  // data cell at `col`, `row`: shown and focused there, laid over the cell as EditorRect says and
  // moved with it as the rows scroll and the columns change, until CloseEditor. False when the
  // cell takes no editor or one is open.
  bool OpenEditor(int col, int row, QWidget* editor);
  // Ends the view's edit with `editor`, which is hidden and lives on; nothing when it is not
  // open.
  void CloseEditor(QWidget* editor);

  // A note on a data row, shown in the tooltip over its cells (what a row was before, say): a
  // text for each row, empty for a row without a note. None until set.
  using RowNoteSource = std::function<QString(int row)>;
  void SetRowNotes(RowNoteSource notes) { row_notes_ = std::move(notes); }

  // The tooltip at a point of the client area: the whole text of the cell there when the cell
  // shows only part of it (cut by its column or by the viewport's edge), and the row's note
  // under it; toolTip() when there is neither.
  QString ToolTipAt(QPoint client_pos) const;

  // The start of a cell's screen text that is more than twice `width` pixels wide, or the whole
  // text when it is not that wide: what painting and the tooltip need of a cell of any length,
  // laid out at the cost of its start only.
  QString StartOfCellText(int col, int row, int width) const;
  // The room a cell's text is drawn in, within the cell's rectangle.
  static QRect TextRect(const QRect& cell_rect) { return cell_rect.adjusted(2, 2, -1, 0); }

  // The current cell's rectangle in client coordinates, its grid lines included, while the grid
  // has the focus and shows its frame; else empty.
  QRect FocusedSection() const;

  // Where the cells stand: a cell's rectangle in the view, as the item view lays it out.
  QRect visualRect(const QModelIndex& index) const override;

 signals:
  // A double-click on the cell at `col`, `row` (titles included), after its press has been
  // handled like a single press; a press on a row of a selection of several keeps the selection.
  void CellDoubleClicked(int col, int row);
  // A character typed while the grid has the focus.
  void CharacterTyped(QChar character);
  // The current cell moved to another cell, or the table under it changed (Refresh).
  void CurrentCellChanged();
  // The viewport was resized or a column's width changed: cells may stand elsewhere now. Not
  // emitted when the rows scroll.
  void LayoutChanged();

 protected:
  bool viewportEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyboardSearch(const QString& search) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void updateGeometries() override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  int RowPitch() const { return row_height_ + GridLineWidth(); }
  // The left edge of a column in client coordinates, and the client area's: the No column's.
  int ColLeft(int col) const;
  int ClientLeft() const { return ColLeft(0); }
  int ClientTop() const { return -RowPitch(); }
  // Lays the headers and sections out as the widths and the stretch say.
  void ApplyColumnWidths();
  // A point of `widget` (a header, the corner) in client coordinates.
  QPoint ToClient(const QWidget* widget, QPoint pos) const;
  // The mouse over the headers and the corner, in client coordinates: true when taken.
  bool HeaderMouseEvent(QWidget* widget, QEvent* event);
  bool ShowToolTip(QWidget* widget, const class QHelpEvent& help, QPoint client_pos);
  // The model's index of a data cell.
  QModelIndex IndexOf(QPoint cell) const;
  // Writes the selection into the view's selection model, and the current cell into its current
  // index while the grid has the focus.
  void SyncSelection();
  void SyncCurrentIndex();
  // Draws the headers again.
  void UpdateHeaders();
  // Tells an assistive technology that the current cell has the focus.
  void TellFocusedCell();
  // The column whose right border in row 0 lies within kBorderGrip of the point; -1 for none.
  int ColBorderAt(QPoint client_pos) const;
  // Starts a drag of the border under the point; false when there is none.
  bool StartColDrag(QPoint client_pos);
  void DragColTo(int x);
  // The resize cursor over `widget` while `on`, the usual one otherwise.
  void ShowBorderCursor(QWidget* widget, bool on);
  // The data cell nearest to `cell`.
  QPoint ClampToData(QPoint cell) const;
  // Moves the current cell, and with it the anchor; the row alone is selected.
  void MoveCurrent(QPoint cell);
  // Moves the anchor (Shift+click, a drag): the range from the current cell to it is selected,
  // besides picked rows.
  void MoveAnchor(QPoint cell);
  // Moves the current cell, the anchor staying where it is (Shift with the keys): the range
  // between them is selected, besides picked rows.
  void ExtendSelection(QPoint cell);
  // Ctrl+click: the row of `cell` is added to the selection, or taken away when it was in it;
  // the current cell moves there.
  void PickRow(QPoint cell);
  // Makes the selection a set of picked rows, the range included, so that the current cell can
  // move on without taking the selection with it.
  void KeepSelectionAsPicked();
  void ClearPicked();
  // The press of a selection of several rows collapses to its row on the release, unless a
  // double-click or a drag comes first.
  void CollapseSelectionLater(QPoint cell);
  void PressAt(QPoint client_pos, Qt::KeyboardModifiers modifiers);
  // Whether `row` lies in the range from the current cell to the anchor, while that is selected.
  bool InRange(int row) const;
  // Moves the current cell to `cell`, the selection kept as it is (Ctrl+Up, Ctrl+Down, a press
  // on a row of a selection of several).
  void MoveCurrentKeepingSelection(QPoint cell);

  ComponentTableModel* model_;
  class GridCellDelegate* delegate_;
  QWidget* corner_ = nullptr;
  RowNoteSource row_notes_;
  std::array<int, tavrino::kColumnCount> col_widths_{};
  int stretch_col_ = -1;
  int row_height_ = 24;
  QPoint current_{1, 1};  // (column, row)
  QPoint anchor_{1, 1};
  // Whether the rows from anchor_ to current_ are selected; not after a Ctrl+click that took the
  // current row away.
  bool range_selected_ = true;
  // Rows selected beside the range, by row (empty while none is): Ctrl+click, Ctrl+A.
  std::vector<char> picked_;
  int picked_count_ = 0;
  bool selecting_ = false;
  // The cell a press on a selection of several rows will collapse it to; x -1 while none.
  QPoint collapse_to_{-1, -1};
  class QTimer* collapse_timer_;
  // The drag of a column border under way: the column (-1 while none), where the press was, and
  // the column's own and shown width then.
  struct ColDrag {
    int col = -1;
    int start_x = 0;
    int start_width = 0;
    int start_shown = 0;
  };
  ColDrag col_drag_;
};

}  // namespace ui

// The window at sizes other than its first: what follows its edges, the Part column that takes
// the grid's new room, column borders dragged in the title row, the tooltips of cut cells, and
// the edit box kept over its cell.
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QWindow>
#include <string>

#include "window_test_support.h"

namespace {

using tavrino::kFootPrint;
using tavrino::kNo;
using tavrino::kPart;
using tavrino::kRefDes;
using tavrino::kRemark;

const QString kHint = QStringLiteral("Dbl-Click on FootPrint or Part for change value");

// `rows` components, each with a remark longer than its column at the first size.
std::string NetlistOfRows(int rows) {
  std::string netlist = "PARTS\n";
  for (int i = 1; i <= rows; ++i) {
    netlist +=
        "SO8 = U" + std::to_string(i) + ";remark number " + std::to_string(i) + " that runs on\n";
  }
  return netlist + "NETS\n";
}

// Resizes the window as the desktop does and lets the layout settle (the grid's scroll bar comes
// and goes a moment later).
void ResizeWindow(MainWindowTestAccess& f, QSize size) {
  f.widget()->resize(size);
  QApplication::processEvents();
}

// The controls that follow the window's edges, for a window of `size`: the grid takes what the
// window gained over 459 x 468, the search buttons keep 52 pixels from the bottom edge, the status
// bar lies along it; everything at the top stays where it opened.
void CheckLayoutFor(MainWindowTestAccess& f, QSize size) {
  QCOMPARE(f.widget()->size(), size);
  const int w = size.width();
  const int h = size.height();
  const struct {
    QWidget* control;
    QRect geometry;
  } cases[] = {
      {f.name_frame(), {20, 13, 410, 40}},
      {f.net_name_field(), {59, 24, 85, 17}},
      {f.alt_name_field(), {335, 24, 85, 17}},
      {f.open_net_button(), {22, 65, 93, 20}},
      {f.save_alt_button(), {333, 65, 93, 20}},
      {f.grid(), {20, 104, w - 53, h - 168}},
      {f.find_no_part_button(), {88, h - 52, 75, 20}},
      {f.find_new_button(), {184, h - 52, 75, 20}},
      {f.status_bar(), {0, h - 15, w, 15}},
  };
  for (const auto& c : cases) QCOMPARE(c.control->geometry(), c.geometry);
  // The last status panel takes the extra width; the others keep theirs.
  const QRect last_panel = f.status_bar()->PanelRect(3);
  QCOMPARE(last_panel.left(), f.status_bar()->PanelWidth(0) + f.status_bar()->PanelWidth(1) +
                                  f.status_bar()->PanelWidth(2));
  QCOMPARE(last_panel.right(), w - 1);
}

// The grid line at the right of column `col` in the title row, in viewport coordinates.
QPoint BorderOf(ui::ComponentGrid* g, int col) {
  const QRect title = g->CellRect(col, 0);
  return QPoint(title.right() + 1, title.center().y());
}

// A drag with the left button from `from` to `to` (viewport points of the grid), as the platform
// delivers it: a move there, the press, two moves and the release.
void Drag(MainWindowTestAccess& f, QPoint from, QPoint to) {
  QWindow* window = f.widget()->windowHandle();
  auto at = [&](QPoint p) { return f.grid()->viewport()->mapTo(f.widget(), p); };
  QTest::mouseMove(window, at(from));
  QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at(from));
  QTest::mouseMove(window, at((from + to) / 2));
  QTest::mouseMove(window, at(to));
  QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at(to));
}

// The widths the columns show, in order.
QList<int> ShownWidths(ui::ComponentGrid* g) {
  QList<int> widths;
  for (int col = 0; col < g->ColCount(); ++col) widths.append(g->CellRect(col, 0).width());
  return widths;
}

// Where the last column's right grid line stands: the viewport's last pixel when the columns
// fill the grid.
int RightLine(ui::ComponentGrid* g) { return g->CellRect(kRemark, 0).right() + 1; }

}  // namespace

class WindowSizeTest : public QObject {
  Q_OBJECT

 private slots:
  // --- Size and layout ---

  void windowGrowsAndShrinksBackToItsFirstLayout() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", NetlistOfRows(30));
    ui::ComponentGrid* g = f.grid();
    QWidget* window = f.widget();
    QVERIFY(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    QCOMPARE(window->minimumSize(), QSize(459, 468));
    QCOMPARE(window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    CheckLayoutFor(f, QSize(459, 468));
    QCOMPARE(g->VisibleRowCount(), 13);
    QCOMPARE(ShownWidths(g), QList<int>({41, 111, 71, 51, 181}));

    ResizeWindow(f, QSize(900, 700));
    CheckLayoutFor(f, QSize(900, 700));
    QCOMPARE(g->VisibleRowCount(), 24);
    QCOMPARE(g->verticalScrollBar()->maximum(), 30 - 24);
    // Only the Part column widens, until the columns end at the grid's right edge.
    const QList<int> wide = ShownWidths(g);
    QVERIFY2(wide[kPart] > 71 + 300, qPrintable(QString::number(wide[kPart])));
    QCOMPARE(wide, QList<int>({41, 111, wide[kPart], 51, 181}));
    QCOMPARE(RightLine(g), g->viewport()->width() - 1);
    QCOMPARE(g->ColWidth(kPart), 71);

    // Taller only: more rows, no wider Part column.
    ResizeWindow(f, QSize(459, 1000));
    CheckLayoutFor(f, QSize(459, 1000));
    QVERIFY(g->VisibleRowCount() > 24);
    QCOMPARE(ShownWidths(g), QList<int>({41, 111, 71, 51, 181}));

    // Smaller than the first size is refused; back at it, all is as it opened.
    ResizeWindow(f, QSize(300, 200));
    CheckLayoutFor(f, QSize(459, 468));
    QCOMPARE(g->VisibleRowCount(), 13);
    QCOMPARE(ShownWidths(g), QList<int>({41, 111, 71, 51, 181}));

    window->showMaximized();
    QTRY_VERIFY(window->width() > 459 && window->height() > 468);
    QApplication::processEvents();
    CheckLayoutFor(f, window->size());
    QCOMPARE(RightLine(g), g->viewport()->width() - 1);
  }

  // --- Column borders ---

  // A drag of a border in the title row sets the width of the column on its left; the Part
  // column's stretch still fills what is left.
  void dragOfATitleBorderSetsTheColumnWidth_data() {
    QTest::addColumn<QSize>("window_size");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("own_width");    // ColWidth(col) after the drag
    QTest::addColumn<int>("part_change");  // of the Part column's shown width
    const QSize first(459, 468);
    const QSize wide(900, 700);
    QTest::newRow("FootPrint wider") << first << int(kFootPrint) << 30 << 141 << 0;
    QTest::newRow("number column narrower") << first << int(kNo) << -10 << 31 << 0;
    QTest::newRow("Part wider") << first << int(kPart) << 40 << 111 << 40;
    QTest::newRow("RefDes down to the least width") << first << int(kRefDes) << -100 << 12 << 0;
    QTest::newRow("wide: FootPrint wider, Part gives way")
        << wide << int(kFootPrint) << 30 << 141 << -30;
    QTest::newRow("wide: RefDes narrower, Part fills") << wide << int(kRefDes) << -20 << 31 << 20;
    QTest::newRow("wide: Part wider than its stretch") << wide << int(kPart) << 20 << -1 << 20;
    QTest::newRow("wide: Part narrower, stretch stays") << wide << int(kPart) << -50 << 71 << 0;
  }
  void dragOfATitleBorderSetsTheColumnWidth() {
    QFETCH(QSize, window_size);
    QFETCH(int, col);
    QFETCH(int, dx);
    QFETCH(int, own_width);
    QFETCH(int, part_change);
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", NetlistOfRows(5));
    ui::ComponentGrid* g = f.grid();
    ResizeWindow(f, window_size);
    const QList<int> before = ShownWidths(g);
    const bool filled = RightLine(g) == g->viewport()->width() - 1;

    // Taken a pixel or two off the line, as a hand does.
    const QPoint border = BorderOf(g, col) + QPoint(dx > 0 ? -2 : 2, 0);
    Drag(f, border, border + QPoint(dx, 3));

    if (own_width < 0) own_width = before[kPart] + dx;  // widened from the width it showed
    QCOMPARE(g->ColWidth(col), own_width);
    QList<int> expected = before;
    if (col != kPart) expected[col] = own_width;
    expected[kPart] += part_change;
    QCOMPARE(ShownWidths(g), expected);
    // While the columns filled the grid, the last one still ends at its edge, unless Part was
    // widened past it.
    if (filled && !(col == kPart && dx > 0)) QCOMPARE(RightLine(g), g->viewport()->width() - 1);
    // No row was selected or made current by it.
    QCOMPARE(g->Row(), 1);
    QCOMPARE(g->Col(), kFootPrint);
  }

  void dragAwayFromTheTitleBordersChangesNoWidth() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", NetlistOfRows(5));
    ui::ComponentGrid* g = f.grid();
    const QList<int> widths = ShownWidths(g);
    // In the middle of a title cell, and along a border's line one row down.
    Drag(f, g->CellRect(kFootPrint, 0).center(),
         g->CellRect(kFootPrint, 0).center() + QPoint(40, 0));
    QCOMPARE(ShownWidths(g), widths);
    const QPoint on_line_below =
        BorderOf(g, kFootPrint) + QPoint(0, g->CellRect(0, 1).top() - g->CellRect(0, 0).top());
    Drag(f, on_line_below, on_line_below + QPoint(40, 0));
    QCOMPARE(ShownWidths(g), widths);
    // That one selected from the cell under the press (the line belongs to the FootPrint cell).
    QCOMPARE(g->Row(), 1);
    QCOMPARE(g->Col(), kFootPrint);
    QCOMPARE(g->Selection(), QRect(QPoint(kFootPrint, 1), QPoint(kPart, 1)));
  }

  // The resize cursor shows over a border of the title row, and only there.
  void resizeCursorOverTitleBorders() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    ui::ComponentGrid* g = f.grid();
    QWindow* window = f.widget()->windowHandle();
    auto move_to = [&](QPoint viewport_pos) {
      const QPoint pos = g->viewport()->mapTo(f.widget(), viewport_pos);
      QTest::mouseMove(window, pos);
      const QWidget* under = f.widget()->childAt(pos);
      return under && under->testAttribute(Qt::WA_SetCursor) ? under->cursor().shape()
                                                             : Qt::ArrowCursor;
    };
    for (int col : {kNo, kFootPrint, kPart, kRefDes}) {
      QCOMPARE(move_to(BorderOf(g, col)), Qt::SplitHCursor);
      QCOMPARE(move_to(BorderOf(g, col) + QPoint(3, 0)), Qt::SplitHCursor);
      QCOMPARE(move_to(BorderOf(g, col) + QPoint(-5, 0)), Qt::ArrowCursor);
      QCOMPARE(move_to(BorderOf(g, col) + QPoint(0, 25)), Qt::ArrowCursor);
    }
  }

  // --- Tooltips ---

  void tooltipIsTheWholeTextOfACutCell() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", NetlistOfRows(5));
    f.SetPart(1, "CAP_0805_X7R_100N_50V");
    f.SetPart(2, "R1");
    ui::ComponentGrid* g = f.grid();
    auto at = [g](int col, int row) { return g->CellRect(col, row).center(); };
    const struct {
      const char* where;
      QPoint pos;
      QString tip;
    } cases[] = {
        {"Part cut by its column", at(kPart, 1), "CAP_0805_X7R_100N_50V"},
        {"Part that fits", at(kPart, 2), kHint},
        {"empty Part", at(kPart, 4), kHint},
        {"FootPrint that fits", at(kFootPrint, 1), kHint},
        {"Remark cut by the grid's edge", at(kRemark, 2), "remark number 2 that runs on"},
        {"title", at(kPart, 0), kHint},
        {"below the last row", at(kPart, 5) + QPoint(0, 21), kHint},
    };
    for (const auto& c : cases) QCOMPARE(g->ToolTipAt(c.pos), c.tip);

    // Wide enough, the Part and the remark fit; narrowed, even a title is cut.
    ResizeWindow(f, QSize(900, 700));
    QCOMPARE(g->ToolTipAt(at(kPart, 1)), kHint);
    QCOMPARE(g->ToolTipAt(at(kRemark, 2)), kHint);
    g->SetColWidth(kRefDes, 14);
    QCOMPARE(g->ToolTipAt(at(kRefDes, 0)), QStringLiteral("RefDes"));
  }

  // A cell of any length costs its start only: it paints as its first few hundred characters
  // do, and its tooltip is the text that the screen has room for, from its start.
  void aVeryLongCellShowsItsStart() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", NetlistOfRows(5));
    ResizeWindow(f, QSize(1200, 700));
    ui::ComponentGrid* g = f.grid();
    std::string long_part;
    for (int i = 0; long_part.size() < 200000; ++i) {
      long_part.append("C")
          .append(std::to_string(i))
          .append(
              "_4\xC2\xB5"
              "7F ");
    }
    const std::string start = long_part.substr(0, 600);
    f.SetPart(1, start);
    const QImage painted_start = g->viewport()->grab().toImage();
    f.SetPart(1, long_part);
    QCOMPARE(g->viewport()->grab().toImage(), painted_start);

    const QString tip = g->ToolTipAt(g->CellRect(kPart, 1).center());
    QVERIFY(g->CellText(kPart, 1).startsWith(tip));
    QVERIFY(tip.size() < 100000);
    QVERIFY(g->fontMetrics().horizontalAdvance(tip) > g->screen()->geometry().width());
  }

  // What the user sees hovering: the tip shows after the usual pause and changes from cell to
  // cell; a cell that looks like markup shows as typed.
  void hoverShowsTheTooltipOfEachCell() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", NetlistOfRows(5));
    f.SetPart(1, "MAX232_SO16_WIDE");
    f.SetPart(3, "<i>TL431</i>_SOT23_REFERENCE");
    ui::ComponentGrid* g = f.grid();
    QWindow* window = f.widget()->windowHandle();
    auto hover = [&](int col, int row) {
      QTest::mouseMove(window, g->viewport()->mapTo(f.widget(), g->CellRect(col, row).center()));
    };
    hover(kPart, 1);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("MAX232_SO16_WIDE"));
    hover(kRefDes, 1);
    QTRY_COMPARE(QToolTip::text(), kHint);
    hover(kPart, 3);
    QTRY_VERIFY(QToolTip::text().contains(QStringLiteral("&lt;i&gt;TL431&lt;/i&gt;_SOT23")));
    QToolTip::hideText();
  }

  // --- The edit box ---

  // Resized while the user types, the box stays over its cell, as wide as the Part column shows,
  // and keeps the typing and the focus.
  void editBoxStaysOverItsCellThroughAResize() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", NetlistOfRows(40));
    ui::ComponentGrid* g = f.grid();
    ResizeWindow(f, QSize(900, 700));
    w.DoubleClickCell(kPart, 20);
    QTRY_VERIFY(f.part_edit()->hasFocus());
    w.Type("LM");
    QCOMPARE(f.part_edit()->geometry(), g->EditorRect(kPart, 20));
    QCOMPARE(f.part_edit()->width(), g->CellRect(kPart, 20).width() + 3);

    // Back to the first size: row 20 lay below the 13 rows shown; the grid scrolls to it.
    ResizeWindow(f, QSize(459, 468));
    const QRect cell = g->CellRect(kPart, 20);
    QVERIFY(!cell.isEmpty());
    QVERIFY(cell.bottom() < g->viewport()->height());
    QCOMPARE(f.part_edit()->geometry(),
             QRect(g->viewport()->mapTo(f.widget(), cell.topLeft() - QPoint(1, 1)), QSize(74, 20)));
    QCOMPARE(f.widget()->childAt(g->viewport()->mapTo(f.widget(), cell.center())), f.part_edit());
    QVERIFY(f.part_edit()->isVisible());
    QVERIFY(f.part_edit()->hasFocus());
    QCOMPARE(f.part_edit()->text(), QStringLiteral("LM"));

    // The scroll bar's arrow scrolls the rows without taking the focus: the box moves with its
    // cell, and the typing still goes to row 20.
    const int top = g->TopRow();
    g->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(g->TopRow(), top + 1);
    QCOMPARE(f.part_edit()->geometry(), g->EditorRect(kPart, 20));
    QCOMPARE(f.part_edit()->geometry().top(),
             g->viewport()->mapTo(f.widget(), g->CellRect(kPart, 20).topLeft()).y() - 1);
    QVERIFY(f.part_edit()->hasFocus());

    w.Type("358");
    w.Press(Qt::Key_Return);
    QCOMPARE(w.Cell(kPart, 20), std::string("LM358"));
  }

  // Columns widened past the grid's edge push the Part column out of view; F2 on a Part cell
  // there still opens the box where the user sees it, at the grid's right edge.
  void editBoxOfAPartCellBeyondTheEdgeOpensInView() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", NetlistOfRows(5));
    ui::ComponentGrid* g = f.grid();
    Drag(f, BorderOf(g, kFootPrint), BorderOf(g, kFootPrint) + QPoint(300, 0));
    QCOMPARE(g->ColWidth(kFootPrint), 411);
    QVERIFY(g->CellRect(kPart, 3).isEmpty());
    w.ClickCell(kFootPrint, 3);
    w.Press(Qt::Key_Right);
    w.Press(Qt::Key_F2);
    QTRY_VERIFY(f.part_edit()->hasFocus());
    const QRect viewport(g->viewport()->mapTo(f.widget(), QPoint(0, 0)), g->viewport()->size());
    const QRect box = f.part_edit()->geometry();
    QCOMPARE(box.size(), QSize(74, 20));
    QCOMPARE(box.right(), viewport.right());
    QCOMPARE(box.top(), viewport.top() + g->CellRect(kFootPrint, 3).top() - 1);
    w.Type("OP07");
    w.Press(Qt::Key_Return);
    QCOMPARE(w.Cell(kPart, 3), std::string("OP07"));
  }

  // A drag in the title row takes the focus from the box: the typing is stored and the box
  // closes, as a click on the grid does.
  void columnDragEndsTheEditAndStoresIt() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", NetlistOfRows(5));
    ui::ComponentGrid* g = f.grid();
    w.DoubleClickCell(kPart, 2);
    QTRY_VERIFY(f.part_edit()->hasFocus());
    w.Type("NE555");
    Drag(f, BorderOf(g, kFootPrint), BorderOf(g, kFootPrint) + QPoint(30, 0));
    QCOMPARE(g->ColWidth(kFootPrint), 141);
    QVERIFY(f.part_edit()->isHidden());
    QCOMPARE(w.Cell(kPart, 2), std::string("NE555"));
    QCOMPARE(f.part_history()->count(), 1);
  }
};

TAVRINO_TEST_MAIN(WindowSizeTest)
#include "window_size_test.moc"

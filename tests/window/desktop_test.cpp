// The window on the user's desktop: its light look under a dark desktop palette, its place on
// the screen, and the grid as assistive technology sees it.
#include <QAccessible>
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <map>

#include "ui/screen_placement.h"
#include "window_test_support.h"

namespace {

using tavrino::kFootPrint;
using tavrino::kPart;
using tavrino::kRefDes;
using tavrino::kRemark;

const char kBoard[] =
    "PARTS\n"
    "C0805 = C1;4\xC2\xB5"
    "7\n"
    "R0805 = R1;10k\n"
    "SO8 = U1;LM358\n"
    "NETS\n";

// Contrast of two colours as the web's accessibility guidelines measure it: 1 to 21.
double Luminance(QColor colour) {
  auto linear = [](int channel) {
    const double v = channel / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) +
         0.0722 * linear(colour.blue());
}

double Contrast(QColor a, QColor b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a piece of a painted widget shows: its commonest colour is the background, the colour
// that stands out most from it the ink of its text.
struct Ink {
  QColor text;
  QColor background;
};

Ink InkIn(const QImage& image, QRect rect) {
  std::map<QRgb, int> counts;
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    for (int x = rect.left(); x <= rect.right(); ++x) ++counts[image.pixel(x, y)];
  }
  const QColor background =
      QColor::fromRgb(std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                        return a.second < b.second;
                      })->first);
  QColor text = background;
  for (const auto& [rgb, count] : counts) {
    if (Contrast(QColor::fromRgb(rgb), background) > Contrast(text, background)) {
      text = QColor::fromRgb(rgb);
    }
  }
  return {text, background};
}

// Dark text on a light ground, readable: contrast at least 4.5:1.
void CheckDarkOnLight(QColor text, QColor background, const char* where) {
  const QString seen = QStringLiteral("%1: %2 on %3, contrast %4")
                           .arg(where, text.name(), background.name())
                           .arg(Contrast(text, background));
  QVERIFY2(Luminance(text) < Luminance(background), qPrintable(seen));
  QVERIFY2(Contrast(text, background) >= 4.5, qPrintable(seen));
}

// A dark desktop: light text on dark faces and fields.
QPalette DarkPalette() {
  QPalette dark(QColor(53, 53, 53), QColor(45, 45, 45));
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    dark.setColor(role, QColor(230, 230, 230));
  }
  dark.setColor(QPalette::Base, QColor(30, 30, 30));
  return dark;
}

// Gives the application a palette for the life of the object.
// The names of the header cells a table cell gives. Qt makes them anew for each call without
// keeping them: registered, they go with Qt's other interfaces.
QStringList HeaderTexts(const QList<QAccessibleInterface*>& headers) {
  QStringList texts;
  for (QAccessibleInterface* header : headers) {
    QAccessible::uniqueId(header);
    texts.append(header->text(QAccessible::Name));
  }
  return texts;
}

class ApplicationPalette {
 public:
  explicit ApplicationPalette(const QPalette& palette) : saved_(QApplication::palette()) {
    QApplication::setPalette(palette);
  }
  ~ApplicationPalette() { QApplication::setPalette(saved_); }

 private:
  QPalette saved_;
};

}  // namespace

class DesktopTest : public QObject {
  Q_OBJECT

 private slots:
  // --- The look ---

  void windowStaysLightOnADarkDesktop() {
    ApplicationPalette dark(DarkPalette());
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kBoard);
    ui::ComponentGrid* grid = f.grid();

    // What the grid paints: a data cell away from the current one, and a title cell.
    const QImage painted = grid->grab().toImage();
    for (QPoint cell : {QPoint(kRefDes, 2), QPoint(kFootPrint, 0)}) {
      const QRect rect = grid->CellRect(cell.x(), cell.y()).translated(grid->viewport()->pos());
      const Ink ink = InkIn(painted, rect);
      CheckDarkOnLight(ink.text, ink.background, cell.y() == 0 ? "title cell" : "data cell");
    }
    const QImage status = f.status_bar()->grab().toImage();
    const Ink panel = InkIn(status, f.status_bar()->PanelRect(0).adjusted(1, 1, -3, -1));
    CheckDarkOnLight(panel.text, panel.background, "status bar");

    const struct {
      QWidget* widget;
      QPalette::ColorRole text;
      QPalette::ColorRole background;
      const char* name;
    } controls[] = {
        {f.open_net_button(), QPalette::ButtonText, QPalette::Button, "button"},
        {f.find_no_part_button(), QPalette::ButtonText, QPalette::Button, "search button"},
        {f.net_label(), QPalette::WindowText, QPalette::Button, "label on the window"},
        {f.net_name_field(), QPalette::WindowText, QPalette::Button, "name field"},
        {f.part_edit(), QPalette::Text, QPalette::Base, "edit box"},
        {f.status_bar(), QPalette::WindowText, QPalette::Button, "status bar"},
    };
    for (const auto& c : controls) {
      const QPalette& palette = c.widget->palette();
      CheckDarkOnLight(palette.color(QPalette::Active, c.text),
                       palette.color(QPalette::Active, c.background), c.name);
      CheckDarkOnLight(palette.color(QPalette::Inactive, c.text),
                       palette.color(QPalette::Inactive, c.background), c.name);
    }
  }

  // --- The place on the screen ---

  // The current cell's dotted frame is whole wherever the cell stands and wherever it was: on a
  // scaled screen its left and top lines reach a pixel into the cells, numbers and titles beside
  // it, which must not paint over them, and which a move of the current cell leaves clean.
  void focusFrameIsWholeWhereverTheCurrentCellGoes() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kBoard);
    ui::ComponentGrid* grid = f.grid();
    QWidget* window = f.widget();
    const qreal scale = window->devicePixelRatioF();
    const int line = qRound(scale);  // device pixels of a line one pixel wide
    // What the screen shows: the window's own pixels, as its updates left them.
    auto shown = [&] {
      QCoreApplication::processEvents();
      return window->screen()->grabWindow(window->winId()).toImage();
    };
    auto dark = [](const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 96; };
    // Dark pixels in each device column of a cell's left line and each row of its top line.
    auto frame_counts = [&](const QImage& image, int col, int row) {
      const QRect cell(grid->viewport()->mapTo(window, grid->CellRect(col, row).topLeft()),
                       grid->CellRect(col, row).size());
      const int left = qRound(cell.left() * scale), top = qRound(cell.top() * scale);
      QList<int> counts;
      for (int x = left - (line - 1); x <= left; ++x) {
        int n = 0;
        for (int y = top + line; y < qRound((cell.bottom() - 1) * scale); ++y)
          n += dark(image, x, y);
        counts.append(n);
      }
      for (int y = top - (line - 1); y <= top; ++y) {
        int n = 0;
        for (int x = left + line; x < qRound((cell.right() - 1) * scale); ++x)
          n += dark(image, x, y);
        counts.append(n);
      }
      return counts;
    };

    // The first data cell lies beside the numbers and under the titles.
    w.ClickCell(kFootPrint, 1);
    QTRY_VERIFY(grid->hasFocus());
    for (int n : frame_counts(shown(), kFootPrint, 1)) QVERIFY(n > 4);

    // A cell among others, reached by a click: the cells beside it were drawn again too.
    w.ClickCell(kPart, 2);
    const QImage moved = shown();
    for (int n : frame_counts(moved, kPart, 2)) QVERIFY(n > 4);
    // Where the frame was, nothing of it stays.
    for (int n : frame_counts(moved, kFootPrint, 1)) QCOMPARE(n, 0);
  }

  void placeInsideKeepsTheFrameInTheArea_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("placed");
    const QRect frame(265, 60, 461, 490);
    QTest::newRow("fits where it is") << frame << QRect(0, 0, 800, 600) << QPoint(265, 60);
    QTest::newRow("fits exactly") << frame << QRect(265, 60, 461, 490) << QPoint(265, 60);
    QTest::newRow("too far right and down")
        << frame << QRect(0, 0, 640, 512) << QPoint(640 - 461, 512 - 490);
    QTest::newRow("below a top panel")
        << frame.translated(0, -50) << QRect(0, 32, 1280, 992) << QPoint(265, 32);
    QTest::newRow("left of a screen on the right")
        << frame << QRect(1280, 0, 1280, 1024) << QPoint(1280, 60);
    QTest::newRow("larger than the area: top-left edge kept")
        << frame << QRect(10, 20, 400, 300) << QPoint(10, 20);
  }

  void placeInsideKeepsTheFrameInTheArea() {
    QFETCH(QRect, frame);
    QFETCH(QRect, available);
    QFETCH(QPoint, placed);
    QCOMPARE(ui::PlaceInside(frame, available), placed);
  }

  // The report beside the main window: main 461 x 490 at 265,60; the report 370 wide; the
  // current cell, where it matters, at 300..410 x 200..219; the report at least 250 wide.
  void placeBesideKeepsTheScreenAndTheCurrentCell_data() {
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("keep_clear");
    QTest::addColumn<QRect>("placed");
    const QRect main(265, 60, 461, 490);
    const QRect cell(300, 200, 111, 20);
    QTest::newRow("room on the right")
        << main << QRect(0, 0, 1280, 1024) << cell << QRect(726, 60, 370, 490);
    QTest::newRow("room on the left only") << main.translated(500, 0) << QRect(0, 0, 1280, 1024)
                                           << cell.translated(500, 0) << QRect(395, 60, 370, 490);
    QTest::newRow("main taller than the area: as tall as the area")
        << QRect(0, 0, 800, 1100) << QRect(0, 0, 1280, 1024) << QRect() << QRect(800, 0, 370, 1024);
    QTest::newRow("maximised: over the right part, as high as the area")
        << QRect(0, 32, 1280, 992) << QRect(0, 32, 1280, 992) << QRect(41, 300, 111, 20)
        << QRect(910, 32, 370, 992);
    QTest::newRow("over the current cell: narrowed to leave it")
        << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600) << QRect(400, 300, 111, 20)
        << QRect(511, 0, 289, 600);
    QTest::newRow("too narrow beside the cell: below it")
        << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600) << QRect(480, 200, 111, 20)
        << QRect(430, 220, 370, 380);
    QTest::newRow("too narrow beside the cell: above it")
        << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600) << QRect(480, 400, 111, 20)
        << QRect(430, 0, 370, 400);
    QTest::newRow("main partly off the screen: beside it, on the screen")
        << QRect(600, 500, 461, 490) << QRect(0, 0, 1024, 768) << QRect()
        << QRect(230, 500, 370, 268);
  }

  void placeBesideKeepsTheScreenAndTheCurrentCell() {
    QFETCH(QRect, main);
    QFETCH(QRect, available);
    QFETCH(QRect, keep_clear);
    QFETCH(QRect, placed);
    const QRect result = ui::PlaceBeside(QSize(370, 420), main, available, keep_clear, 250);
    QCOMPARE(result, placed);
    QVERIFY(available.contains(result));
    QVERIFY(!result.intersects(keep_clear));
  }

  // Also run on a 1280 x 1024 screen at twice the scale, where 265,60 does not fit.
  void windowOpensInsideTheAvailableArea() {
    WindowFixture w;
    QWidget* window = w.window().widget();
    const QRect available = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    QVERIFY2(available.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                                       .arg(frame.x())
                                                       .arg(frame.y())
                                                       .arg(frame.width())
                                                       .arg(frame.height())
                                                       .arg(available.width())
                                                       .arg(available.height())));
    // With room to spare for any title bar, the window stands at its usual place.
    if (available.contains(QRect(QPoint(265, 60), frame.size() + QSize(0, 40)))) {
      QCOMPARE(frame.topLeft(), QPoint(265, 60));
    }
  }

  // --- Assistive technology ---

  void gridIsATableOfItsCells() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kBoard);
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(f.grid());
    QVERIFY(grid && grid->isValid());
    QCOMPARE(grid->role(), QAccessible::Table);
    QCOMPARE(grid->text(QAccessible::Name), QStringLiteral("Components"));
    QAccessibleTableInterface* table = grid->tableInterface();
    QVERIFY(table);

    // The title row and the number column describe the columns and rows, and are the table's
    // header cells: the first child row holds the titles, the first child of each row its number.
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->columnCount(), 4);
    QCOMPARE(grid->childCount(), (3 + 1) * (4 + 1));
    const QStringList titles = {"FootPrint", "Part", "RefDes", "Remark"};
    for (int column = 0; column < 4; ++column) {
      QCOMPARE(table->columnDescription(column), titles[column]);
      QAccessibleInterface* header = grid->child(column + 1);
      QVERIFY(header && header->isValid());
      QCOMPARE(header->role(), QAccessible::ColumnHeader);
      QCOMPARE(header->text(QAccessible::Name), titles[column]);
    }
    QCOMPARE(table->rowDescription(2), QStringLiteral("3"));
    for (int row = 0; row < 3; ++row) {
      QAccessibleInterface* header = grid->child((row + 1) * 5);
      QVERIFY(header && header->isValid());
      QCOMPARE(header->role(), QAccessible::RowHeader);
      QCOMPARE(header->text(QAccessible::Name), QString::number(row + 1));
    }

    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 4; ++column) {
        QAccessibleInterface* cell = table->cellAt(row, column);
        QVERIFY(cell && cell->isValid());
        QCOMPARE(cell->role(), QAccessible::Cell);
        QCOMPARE(cell->text(QAccessible::Name), f.grid()->CellText(column + 1, row + 1));
        QCOMPARE(cell->tableCellInterface()->rowIndex(), row);
        QCOMPARE(cell->tableCellInterface()->columnIndex(), column);
        QCOMPARE(cell->parent(), grid);
        QCOMPARE(grid->indexOfChild(cell), (row + 1) * 5 + column + 1);
        QCOMPARE(grid->child((row + 1) * 5 + column + 1), cell);
        QCOMPARE(HeaderTexts(cell->tableCellInterface()->columnHeaderCells()),
                 QStringList{titles[column]});
        QCOMPARE(HeaderTexts(cell->tableCellInterface()->rowHeaderCells()),
                 QStringList{QString::number(row + 1)});
        QCOMPARE(table->cellAt(row, column), cell);  // asked again: the same cell
        // Where it is on the screen, and found there.
        const QRect rect = f.grid()->CellRect(column + 1, row + 1);
        QCOMPARE(cell->rect(),
                 QRect(f.grid()->viewport()->mapToGlobal(rect.topLeft()), rect.size()));
        QCOMPARE(grid->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
      }
    }
    QCOMPARE(table->cellAt(0, 3)->text(QAccessible::Name), QStringLiteral("4µ7"));
    QCOMPARE(table->cellAt(2, 2)->text(QAccessible::Name), QStringLiteral(" U1"));
    QVERIFY(!table->cellAt(3, 0));
    QVERIFY(!table->cellAt(0, 4));
    QVERIFY(!table->cellAt(-1, 0));

    // A shorter netlist: the table follows, and a cell beyond its end is no longer valid.
    const QAccessible::Id last_row = QAccessible::uniqueId(table->cellAt(2, 2));
    w.OpenNetlist("two.net", "PARTS\nSO8 = U7\nSO8 = U8\n");
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->cellAt(1, 2)->text(QAccessible::Name), QStringLiteral(" U8"));
    QVERIFY(!table->cellAt(2, 2));
    const QAccessibleInterface* gone = QAccessible::accessibleInterface(last_row);
    QVERIFY(!gone || !gone->isValid());
  }

  void gridTellsItsCurrentCellAndSelection() {
    WindowFixture w;
    MainWindowTestAccess& f = w.window();
    w.OpenNetlist("board.net", kBoard);
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(f.grid());
    QAccessibleTableInterface* table = grid->tableInterface();

    w.ClickCell(kPart, 2);
    QTRY_VERIFY(f.grid()->hasFocus());
    QAccessibleInterface* current = table->cellAt(1, 1);
    QCOMPARE(grid->focusChild(), current);
    QVERIFY(current->state().focused);
    QVERIFY(!table->cellAt(0, 1)->state().focused);
    QCOMPARE(table->selectedCells(), QList<QAccessibleInterface*>{current});

    // Within one row the cells from the current one are selected; over several rows, the rows.
    w.Press(Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(table->selectedCellCount(), 2);
    // The current cell goes with the end of the selection.
    QCOMPARE(grid->focusChild(), table->cellAt(1, 2));
    QVERIFY(table->selectedRows().isEmpty());
    w.Press(Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(table->selectedCellCount(), 8);
    QCOMPARE(table->selectedRows(), QList<int>({1, 2}));
    QVERIFY(table->isRowSelected(2) && !table->isRowSelected(0));
    const QList<QAccessibleInterface*> selected = table->selectedCells();
    QCOMPARE(selected.size(), 8);
    for (QAccessibleInterface* cell : selected) {
      QVERIFY(cell->tableCellInterface()->isSelected());
      QVERIFY(cell->state().selected);
    }
    QVERIFY(selected.contains(table->cellAt(2, 0)));
    QVERIFY(!table->cellAt(0, 1)->tableCellInterface()->isSelected());

    w.Press(Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(grid->focusChild(), table->cellAt(2, 2));
    f.open_net_button()->setFocus();
    QVERIFY(!grid->focusChild());
  }
};

TAVRINO_TEST_MAIN(DesktopTest)
#include "desktop_test.moc"

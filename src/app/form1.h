#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <string>

#include "ui/edit_box.h"
#include "ui/file_dialog.h"
#include "ui/status_bar.h"
#include "ui/string_grid.h"

// The main window: the component table, the commands that fill and save it, and the status bar.
// Each command is one handler below; the handlers of a subsystem live beside its core code
// (netlist/, mapfile/, editing/, table/).
class TForm1 : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 459;
  static constexpr int kClientHeight = 468;
  static const char kCaption[];
  static const char kInitialHint[];

  explicit TForm1(QWidget* parent = nullptr);

  // Recounts the rows without a part and the NEW rows; shows the counts in status panels 1 and 2
  // and each search button while its count is above 0.
  void UpdateCounts();

  // Makes the FootPrint cell of `row` the grid's current cell, scrolling it into view.
  void GoToRow(int row);

  // Handlers.
  void Button1Click();  // Open NET
  void Button2Click();  // Save ALT
  void Button3Click();  // Save MPF
  void Button4Click();  // Load MPF
  void Button5Click();  // next row without a part
  void Button6Click();  // next NEW row
  void StringGrid1DblClick(QPoint client_pos);
  void StringGrid1KeyPress(QChar key);
  void Edit1Exit();
  void Timer1Timer();

  // Controls, in their order on the window.
  QFrame* Bevel1;
  QLabel* Label1;
  QLabel* StaticText1;
  QLabel* Label3;
  QLabel* StaticText3;
  QLabel* Label2;
  QLabel* StaticText2;
  QPushButton* Button1;
  QPushButton* Button4;
  QPushButton* Button3;
  QPushButton* Button2;
  ui::EditBox* Edit1;
  ui::StringGrid* StringGrid1;
  QPushButton* Button5;
  QPushButton* Button6;
  ui::StatusBar* StatusBar1;
  ui::FileDialog OpenDialog1;
  ui::FileDialog SaveDialog1;
  QTimer* Timer1;

  // Remembered for the life of the window: the file name (without folder) and the full path of
  // the netlist opened last, the folder of the netlist or map file opened last, and the folder
  // of the part file picked last. Folders end with their separator.
  QString NetFileName;
  QString NetFilePath;
  QString WorkDir;
  QString PartDir;

  // Row of the last hit of each search; 0 before the first and after a pass without one.
  int NoPartCursor = 0;
  int NewCursor = 0;
  int KeyCursor = 0;

  // The usage hint that scrolls through status panel 3, one character per tick.
  std::string HintTicker;

  // The Part row the edit box was opened over; 0 while it is closed.
  int EditRow = 0;
};

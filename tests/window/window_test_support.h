#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringConverter>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_window.h"
#include "main_window_test_access.h"
#include "ui/application.h"
#include "ui/file_dialog.h"
#include "ui/message_box.h"
#include "user_files.h"

// Runs a Qt Test object under the program's own application object, so that the exception
// boundary is the one the program has, and away from the user's own files (KeepAwayFromUserFiles;
// each WindowFixture then has settings of its own).
#define TAVRINO_TEST_MAIN(TestObject)                     \
  int main(int argc, char** argv) {                       \
    KeepAwayFromUserFiles();                              \
    ui::Application app(argc, argv);                      \
    ui::Application::SetTitle(QStringLiteral("Tavrino")); \
    TestObject test;                                      \
    return QTest::qExec(&test, argc, argv);               \
  }

// Seven components; rows 1, 3, 6 and 7 share the footprint "SO8 ", row 4 has one blank more
// and row 5 another case: a part-file pick on row 1 names rows 1, 3, 6 and 7.
extern const char kSharedFootprintBoard[];

// Bytes as QTest prints them on a failure, escapes included.
QByteArray Bytes(std::string_view s);

// A left click on a button, as the user gives it.
void Click(QPushButton* button);

// "Error open file" or "Error write file" over the path and the system's reason, as the window
// reports a file that failed. `reason` is a POSIX system's; on Windows, Windows' words for the
// same failure stand in its place.
QString FileError(const char* headline, const QString& path, const char* reason);

// A netlist or map file as some Windows tools save it: `text` in UTF-16, little- or big-endian
// (`encoding`), with or without the byte-order mark in front.
QByteArray SavedAsUtf16(const QString& text, QStringConverter::Encoding encoding,
                        bool with_byte_order_mark);

// What the window says when the netlist or map file at `path` is UTF-16 text.
QString Utf16Refusal(const QString& path);

// A shown main window whose dialogs and message boxes are answered by the test. It has settings
// of its own, which start empty, or as `settings` (the bytes of the settings file) when given.
class WindowFixture {
 public:
  WindowFixture();
  explicit WindowFixture(const QByteArray& settings);
  ~WindowFixture();

  // The window's settings file (INI), in a temporary folder of its own.
  QString SettingsFile() const { return settings_file_; }
  // The next run: closes the window as the user does (the question about unsaved part names
  // gets whatever answer waits for it) and opens a new one, with the settings at
  // `settings_file` when given, else with the same settings. window() then reaches the new one.
  void Reopen(const QString& settings_file = {});
  // The documents offered to the system's recently used documents, in order.
  const QStringList& recent_documents() const { return recent_documents_; }

  MainWindowTestAccess& window() { return *access_; }

  // The next dialog answers with `path` (accepted) or is cancelled; the dialog as the command
  // configured it is kept in last_dialog().
  void AnswerNextDialog(const QString& path);
  void CancelNextDialog();
  struct SeenDialog {
    ui::FileDialog::Kind kind;
    int filter_index;
    QString file_name;
    QString initial_dir;
    QString default_ext;
    QString filter;
  };
  const SeenDialog& last_dialog() const { return last_dialog_; }
  // Runs `command` with the real file dialog in place of the seam, which takes `name` typed key
  // by key into its name box (replacing the name proposed), then Return, as a user gives them.
  // Returns the text of the box with which the dialog refused the name (which is then closed,
  // and the dialog cancelled), else an empty text.
  QString TypeIntoRealFileDialog(const QString& name, const std::function<void()>& command);
  int dialogs_shown() const { return dialogs_shown_; }

  // Message boxes shown so far.
  const QStringList& messages() const { return messages_; }

  // The next question about unsaved part names gets `answer`; one that finds no answer waiting
  // is cancelled. The questions asked so far are kept in questions().
  void AnswerNextQuestion(ui::SaveAnswer answer);
  const QStringList& questions() const { return questions_; }
  // The next yes-or-no question ("... already exists. Replace it?") gets `yes`; one that finds
  // no answer waiting gets No. They are kept in questions() too.
  void AnswerNextYesNo(bool yes);
  // The question Save ALT asks while rows without a part or NEW rows remain is answered
  // `answer`, Yes unless told, so that a test of something else saves as before; it is kept in
  // unfinished_alt_questions(), apart from questions().
  void AnswerUnfinishedAlt(bool answer) { unfinished_alt_answer_ = answer; }
  const QStringList& unfinished_alt_questions() const { return unfinished_alt_questions_; }

  // A folder for the test's files, with full paths as the system writes them (as the dialogs
  // hand them over), and helpers to write and read them byte for byte.
  QString Path(const QString& name) const { return QDir::toNativeSeparators(dir_.filePath(name)); }
  void WriteFile(const QString& name, const std::string& bytes) const;
  std::string ReadFile(const QString& name) const;

  // Opens `bytes` as the netlist `name` through "Open NET".
  void OpenNetlist(const QString& name, const std::string& bytes);

  // The text of one cell of the grid; one column, the title row first; the Part cells of the
  // data rows; every cell, row by row (to see that a command left the table alone).
  std::string Cell(int col, int row) const;
  std::vector<std::string> Column(int col) const;
  std::vector<std::string> Parts() const;
  std::vector<std::string> AllCells() const;

  // Every name in `folder` (the test's folder when empty), hidden ones included, sorted: a
  // temporary file left by a save shows here.
  QStringList Entries(const QString& folder = {}) const;

  // Mouse input through the window, as the platform delivers it: a click gives the widget under
  // the pointer a press and a release, a double-click a press, a release, a double-click and a
  // release. `viewport_pos` is a point of the grid's client area (its viewport); the cell forms
  // aim at the centre of the cell's rectangle, which must be in view.
  void ClickGrid(QPoint viewport_pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void DoubleClickGrid(QPoint viewport_pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void ClickCell(int col, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void DoubleClickCell(int col, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  QPoint CellCentre(int col, int row) const;

  // Types `text` key by key into whichever widget has the keyboard focus at each key (an open
  // popup first, as the platform does). A
  // character outside Latin-1 (such as a Greek letter) comes as the text of an unknown key, the
  // way an input method or a foreign keyboard layout hands it over.
  void Type(const QString& text);
  // Presses one key, with modifiers, on the widget that has the focus (an open popup first).
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

 private:
  // Gives the window the activation back when a popup of it closes.
  class PopupWatcher : public QObject {
   public:
    explicit PopupWatcher(const std::unique_ptr<MainWindow>& window);
    bool eventFilter(QObject* watched, QEvent* event) override;

   private:
    const std::unique_ptr<MainWindow>& window_;
  };
  // The file dialogs answer from answers_ and are kept in last_dialog_.
  void AnswerDialogsHere();
  // Makes and shows a new window, with the settings at settings_file_.
  void OpenWindow();

  QTemporaryDir dir_;
  QTemporaryDir settings_dir_;
  QString settings_file_;
  QByteArray outer_settings_file_;
  QStringList recent_documents_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<MainWindowTestAccess> access_;
  std::unique_ptr<PopupWatcher> popup_watcher_;
  std::vector<std::optional<QString>> answers_;
  std::vector<ui::SaveAnswer> question_answers_;
  std::vector<bool> yes_no_answers_;
  QStringList questions_;
  bool unfinished_alt_answer_ = true;
  QStringList unfinished_alt_questions_;
  SeenDialog last_dialog_{};
  int dialogs_shown_ = 0;
  QStringList messages_;
};

#include "window_test_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QStringEncoder>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "app/settings.h"
#include "ui/message_box.h"
#include "ui/system_recent_documents.h"

#ifdef _WIN32
#include <windows.h>

#include <QFileInfo>
#include <string_view>

#include "fileio/wide_text.h"
#endif

// U1, U3, U6 and U7 share the exact footprint SO8. U4 has a second space before the equals sign
// and U5 is in lower case, so a test can tell an exact match from a trimmed or case-blind one.
const char kSharedFootprintBoard[] =
    "PARTS\n"
    "SO8 = U1\n"
    "DIP14 = U2\n"
    "SO8 = U3\n"
    "SO8  = U4\n"
    "so8 = U5\n"
    "SO8 = U6\n"
    "SO8 = U7\n"
    "NETS\n";

QByteArray Bytes(std::string_view s) {
  return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

#ifdef _WIN32
namespace {
// Windows' words for what a POSIX system calls `reason`.
QString WindowsReason(const QString& path, const char* reason) {
  const std::string_view posix(reason);
  // Also the answer for any reason not matched below.
  DWORD error = ERROR_ACCESS_DENIED;  // "Permission denied", and "Is a directory" as well
  if (posix == "No such file or directory") {
    // Windows tells a missing file from a missing folder where POSIX has one reason, so the disk
    // decides: with the parent folder there it is the file that was not found, otherwise the path.
    const bool folder_exists = QFileInfo(QFileInfo(path).absolutePath()).isDir();
    error = folder_exists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
  } else if (posix == "No space left on device") {
    error = ERROR_DISK_FULL;
  }
  return QString::fromStdString(tavrino::SystemReason(error));
}
}  // namespace
#endif

// Builds the headline, a line break, then the path, a colon and the reason. Tests pass the POSIX
// wording on every platform; on Windows it is exchanged for the system's own text.
QString FileError(const char* headline, const QString& path, const char* reason) {
#ifdef _WIN32
  const QString shown_reason = WindowsReason(path, reason);
#else
  const QString shown_reason = QString::fromLatin1(reason);
#endif
  return QString::fromLatin1(headline) + QLatin1Char('\n') + path + QStringLiteral(": ") +
         shown_reason;
}

WindowFixture::WindowFixture() : WindowFixture(QByteArray()) {}

WindowFixture::WindowFixture(const QByteArray& settings)
    : settings_file_(settings_dir_.filePath("Tavrino.ini")),
      outer_settings_file_(qgetenv(Settings::kLocationVariable)) {
  if (!settings.isNull()) {
    QFile file(settings_file_);
    if (!file.open(QIODevice::WriteOnly) || file.write(settings) != settings.size()) {
      qFatal("cannot write the settings");
    }
  }
  ui::SetRecentDocumentSinkForTesting(
      [this](const QString& path) { recent_documents_.append(path); });
  AnswerDialogsHere();
  ui::SetMessageSinkForTesting([this](const QString& text) { messages_.append(text); });
  ui::SetQuestionAnswererForTesting([this](const QString& question) {
    questions_.append(question);
    if (question_answers_.empty()) return ui::SaveAnswer::kCancel;
    const ui::SaveAnswer answer = question_answers_.front();
    question_answers_.erase(question_answers_.begin());
    return answer;
  });
  ui::SetYesNoAnswererForTesting([this](const QString& question) {
    if (question.endsWith(QLatin1String("Save the ALT anyway?"))) {
      unfinished_alt_questions_.append(question);
      return unfinished_alt_answer_;
    }
    questions_.append(question);
    if (yes_no_answers_.empty()) return false;
    const bool yes = yes_no_answers_.front();
    yes_no_answers_.erase(yes_no_answers_.begin());
    return yes;
  });
  OpenWindow();
}

void WindowFixture::AnswerDialogsHere() {
  ui::FileDialog::SetAnswererForTesting(
      [this](const ui::FileDialog& dialog,
             const ui::FileDialog::Request& request) -> std::optional<QString> {
        ++dialogs_shown_;
        last_dialog_ = SeenDialog{dialog.kind(),       request.filter_index, request.file_name,
                                  request.initial_dir, request.default_ext,  dialog.filter()};
        if (answers_.empty()) return std::nullopt;
        const std::optional<QString> answer = answers_.front();
        answers_.erase(answers_.begin());
        return answer;
      });
}

QString WindowFixture::TypeIntoRealFileDialog(const QString& name,
                                              const std::function<void()>& command) {
  ui::FileDialog::SetAnswererForTesting(nullptr);
  QString refusal;
  bool typed = false;
  QTimer driver;
  driver.setInterval(10);
  QObject::connect(&driver, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    // The dialog's own box; the window's questions after the dialog are not the driver's.
    if (auto* box = qobject_cast<QMessageBox*>(modal);
        box && qobject_cast<QFileDialog*>(box->parentWidget())) {
      refusal = box->text();
      box->close();
      return;
    }
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (!dialog) return;
    if (typed) {
      // The name was refused and the dialog is still up: the user gives up.
      dialog->reject();
      return;
    }
    typed = true;
    auto* name_box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name_box) qFatal("the file dialog has no name box");
    QApplication::setActiveWindow(dialog);
    name_box->setFocus();
    // The name proposed is selected, as the dialog shows it: typing replaces it.
    name_box->selectAll();
    Type(name);
    // Later, so that this tick has ended when the dialog refuses the name in a box of its own:
    // the driver answers that box on a tick of its own.
    QMetaObject::invokeMethod(
        dialog, [this] { Press(Qt::Key_Return); }, Qt::QueuedConnection);
  });
  driver.start();
  command();
  driver.stop();
  AnswerDialogsHere();
  if (!typed) return QStringLiteral("no file dialog was shown");
  return refusal;
}

// Holds a reference to the owning pointer, not to the window, so the one watcher follows each
// window that Reopen makes. As a filter on the application it sees the events of every widget, and
// it returns false throughout so that none is swallowed.
WindowFixture::PopupWatcher::PopupWatcher(const std::unique_ptr<MainWindow>& window)
    : window_(window) {
  qApp->installEventFilter(this);
}

bool WindowFixture::PopupWatcher::eventFilter(QObject* watched, QEvent* event) {
  // The offscreen platform makes a popup the active window, which no desktop does, and may do
  // so late, once the popup is gone; the window is made active again, as it never stopped being
  // on a desktop.
  // So does it with a window that is shown without activation (the revision report): tests
  // give such a window keys directly.
  if (!watched->isWidgetType() || !window_ || !window_->isVisible()) return false;
  const auto* widget = static_cast<QWidget*>(watched);
  const bool shown_inactive = widget->isWindow() && widget->windowType() != Qt::Popup &&
                              widget->testAttribute(Qt::WA_ShowWithoutActivating);
  if (widget->windowType() != Qt::Popup && !shown_inactive) return false;
  if ((event->type() == QEvent::Hide && !shown_inactive) ||
      (event->type() == QEvent::WindowActivate && (shown_inactive || !widget->isVisible()))) {
    // While a dialog is up (the file dialog, whose completion is a popup), the activation goes
    // back to the dialog.
    QPointer<QWidget> owner = shown_inactive ? nullptr : QApplication::activeModalWidget();
    QMetaObject::invokeMethod(
        this,
        [this, owner] {
          if (owner && owner->isVisible()) {
            QApplication::setActiveWindow(owner);
          } else if (window_) {
            QApplication::setActiveWindow(window_.get());
          }
        },
        Qt::QueuedConnection);
  }
  return false;
}

WindowFixture::~WindowFixture() {
  // The watcher and the access object refer to the window, so they go first. The hooks capture
  // this fixture: they outlast the window, which may still call them, but must be gone before the
  // members are.
  popup_watcher_.reset();
  access_.reset();
  window_.reset();
  ui::FileDialog::SetAnswererForTesting(nullptr);
  ui::SetMessageSinkForTesting(nullptr);
  ui::SetQuestionAnswererForTesting(nullptr);
  ui::SetYesNoAnswererForTesting(nullptr);
  // An empty sink, not null, so that later code still leaves the desktop's list alone.
  ui::SetRecentDocumentSinkForTesting([](const QString&) {});
  qputenv(Settings::kLocationVariable, outer_settings_file_);
}

void WindowFixture::OpenWindow() {
  // The window reads where its settings are as it is made.
  qputenv(Settings::kLocationVariable, QFile::encodeName(settings_file_));
  window_ = std::make_unique<MainWindow>();
  // Rebinding keeps the same access object, so a reference a test took before Reopen stays usable.
  if (access_) {
    access_->Rebind(*window_);
  } else {
    access_ = std::make_unique<MainWindowTestAccess>(*window_);
  }
  window_->show();
  window_->activateWindow();
  (void)QTest::qWaitForWindowExposed(window_.get());
  // Focus moves, and the edit box's loss of it, need the window to be the active one.
  (void)QTest::qWaitForWindowActive(window_.get());
  if (!popup_watcher_) popup_watcher_ = std::make_unique<PopupWatcher>(window_);
}

void WindowFixture::Reopen(const QString& settings_file) {
  // Deleting a window sends it no close event, so it is closed first. The result is not looked at:
  // the window is replaced even if it refused to close.
  window_->close();
  window_.reset();
  if (!settings_file.isEmpty()) settings_file_ = settings_file;
  OpenWindow();
}

QByteArray SavedAsUtf16(const QString& text, QStringConverter::Encoding encoding,
                        bool with_byte_order_mark) {
  QStringEncoder encoder(encoding, with_byte_order_mark ? QStringConverter::Flag::WriteBom
                                                        : QStringConverter::Flag::Default);
  return encoder(text);
}

QString Utf16Refusal(const QString& path) {
  return path + QStringLiteral(": UTF-16 text: save it as UTF-8 or ANSI");
}

void WindowFixture::AnswerNextDialog(const QString& path) { answers_.push_back(path); }

void WindowFixture::CancelNextDialog() { answers_.push_back(std::nullopt); }

void WindowFixture::AnswerNextQuestion(ui::SaveAnswer answer) {
  question_answers_.push_back(answer);
}

void WindowFixture::AnswerNextYesNo(bool yes) { yes_no_answers_.push_back(yes); }

void WindowFixture::WriteFile(const QString& name, const std::string& bytes) const {
  QFile file(Path(name));
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write a test file");
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// A file that cannot be opened reads as a marker text, so a comparison fails with a readable value
// and the test program does not abort.
std::string WindowFixture::ReadFile(const QString& name) const {
  QFile file(Path(name));
  if (!file.open(QIODevice::ReadOnly)) return "<missing>";
  const QByteArray bytes = file.readAll();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// The answer is queued before the click because the dialog asks for it while the click is being
// handled.
void WindowFixture::OpenNetlist(const QString& name, const std::string& bytes) {
  WriteFile(name, bytes);
  AnswerNextDialog(Path(name));
  QTest::mouseClick(access_->open_net_button(), Qt::LeftButton);
}

std::string WindowFixture::Cell(int col, int row) const {
  return std::string(access_->grid()->Cell(col, row));
}

// Starts at row 0, the titles, so an index in the result is the grid's row number.
std::vector<std::string> WindowFixture::Column(int col) const {
  std::vector<std::string> cells;
  for (int row = 0; row < access_->grid()->RowCount(); ++row) cells.push_back(Cell(col, row));
  return cells;
}

// Drops the title, so index 0 is grid row 1.
std::vector<std::string> WindowFixture::Parts() const {
  std::vector<std::string> parts = Column(tavrino::kPart);
  parts.erase(parts.begin());
  return parts;
}

// Row by row with the titles first: a cell stands at row * kColumnCount + col.
std::vector<std::string> WindowFixture::AllCells() const {
  std::vector<std::string> cells;
  for (int row = 0; row < access_->grid()->RowCount(); ++row) {
    for (int col = 0; col < tavrino::kColumnCount; ++col) cells.push_back(Cell(col, row));
  }
  return cells;
}

// Hidden and system entries are listed too, so a temporary file left behind shows up. An empty
// folder name means the fixture's own folder.
QStringList WindowFixture::Entries(const QString& folder) const {
  return QDir(folder.isEmpty() ? dir_.path() : folder)
      .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QPoint WindowFixture::CellCentre(int col, int row) const {
  const QRect rect = access_->grid()->CellRect(col, row);
  if (rect.isEmpty()) qWarning("cell %d, %d is not in view", col, row);
  return rect.center();
}

// Sent to the native window, not to the grid, so Qt picks the widget under the point as it does
// for a real mouse; an edit box lying over the cell gets the click.
void WindowFixture::ClickGrid(QPoint viewport_pos, Qt::KeyboardModifiers modifiers) {
  const QPoint pos = access_->grid()->viewport()->mapTo(window_.get(), viewport_pos);
  QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, modifiers, pos);
}

void WindowFixture::DoubleClickGrid(QPoint viewport_pos, Qt::KeyboardModifiers modifiers) {
  const QPoint pos = access_->grid()->viewport()->mapTo(window_.get(), viewport_pos);
  QTest::mouseDClick(window_->windowHandle(), Qt::LeftButton, modifiers, pos);
}

void WindowFixture::ClickCell(int col, int row, Qt::KeyboardModifiers modifiers) {
  ClickGrid(CellCentre(col, row), modifiers);
}

void WindowFixture::DoubleClickCell(int col, int row, Qt::KeyboardModifiers modifiers) {
  DoubleClickGrid(CellCentre(col, row), modifiers);
}

namespace {

// Where the platform delivers a key: to an open popup (the completion list of the edit box),
// which hands on what it does not take; else to the widget with the focus.
QWidget* KeyTarget() {
  QWidget* target = QApplication::activePopupWidget();
  if (!target) target = QApplication::focusWidget();
  if (!target) qFatal("no widget has the keyboard focus");
  return target;
}

}  // namespace

void WindowFixture::Type(const QString& text) {
  for (QChar c : text) {
    // Posted events, such as the watcher's queued activation, are delivered first, and the target
    // is looked up anew for each character, since the one before may have opened or closed the
    // completion list.
    QCoreApplication::sendPostedEvents();
    QWidget* target = KeyTarget();
    if (c.unicode() < 0x80) {
      QTest::keyClick(target, c.toLatin1());
    } else {
      // Latin-1 letters have keys numbered like their capitals; anything else has none.
      const Qt::Key key =
          c.unicode() <= 0xFF ? static_cast<Qt::Key>(c.toUpper().unicode()) : Qt::Key_unknown;
      QTest::sendKeyEvent(QTest::Click, target, key, QString(c), Qt::NoModifier);
    }
  }
}

void WindowFixture::Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QCoreApplication::sendPostedEvents();
  QTest::keyClick(KeyTarget(), key, modifiers);
}

#include "window_test_support.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QWindow>

#include "ui/message_box.h"

WindowFixture::WindowFixture() {
  ui::FileDialog::SetAnswererForTesting([this](ui::FileDialog& dialog) {
    ++dialogs_shown_;
    last_dialog_ = SeenDialog{dialog.DialogKind(), dialog.FilterIndex, dialog.FileName,
                              dialog.InitialDir,   dialog.DefaultExt,  dialog.Filter};
    if (answers_.empty()) return false;
    auto answer = answers_.front();
    answers_.erase(answers_.begin());
    return answer(dialog);
  });
  ui::SetMessageSinkForTesting([this](const QString& text) { messages_.append(text); });
  form_ = std::make_unique<TForm1>();
  form_->show();
  form_->activateWindow();
  (void)QTest::qWaitForWindowExposed(form_.get());
  // Focus moves, and the edit box's loss of it, need the window to be the active one.
  (void)QTest::qWaitForWindowActive(form_.get());
}

WindowFixture::~WindowFixture() {
  form_.reset();
  ui::FileDialog::SetAnswererForTesting(nullptr);
  ui::SetMessageSinkForTesting(nullptr);
}

void WindowFixture::AnswerNextDialog(const QString& path) {
  answers_.push_back([path](ui::FileDialog& dialog) {
    dialog.FileName = path;
    return true;
  });
}

void WindowFixture::CancelNextDialog() {
  answers_.push_back([](ui::FileDialog&) { return false; });
}

void WindowFixture::WriteFile(const QString& name, const std::string& bytes) const {
  QFile file(Path(name));
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write a test file");
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

std::string WindowFixture::ReadFile(const QString& name) const {
  QFile file(Path(name));
  if (!file.open(QIODevice::ReadOnly)) return "<missing>";
  const QByteArray bytes = file.readAll();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

void WindowFixture::OpenNetlist(const QString& name, const std::string& bytes) {
  WriteFile(name, bytes);
  AnswerNextDialog(Path(name));
  QTest::mouseClick(form_->Button1, Qt::LeftButton);
}

std::string WindowFixture::Cell(int col, int row) const {
  return form_->StringGrid1->Cell(col, row);
}

QPoint WindowFixture::CellCentre(int col, int row) const {
  const QRect rect = form_->StringGrid1->CellRect(col, row);
  if (rect.isEmpty()) qWarning("cell %d, %d is not in view", col, row);
  return rect.center();
}

void WindowFixture::ClickGrid(QPoint viewport_pos, Qt::KeyboardModifiers modifiers) {
  const QPoint pos = form_->StringGrid1->viewport()->mapTo(form_.get(), viewport_pos);
  QTest::mouseClick(form_->windowHandle(), Qt::LeftButton, modifiers, pos);
}

void WindowFixture::DoubleClickGrid(QPoint viewport_pos, Qt::KeyboardModifiers modifiers) {
  const QPoint pos = form_->StringGrid1->viewport()->mapTo(form_.get(), viewport_pos);
  QTest::mouseDClick(form_->windowHandle(), Qt::LeftButton, modifiers, pos);
}

void WindowFixture::ClickCell(int col, int row, Qt::KeyboardModifiers modifiers) {
  ClickGrid(CellCentre(col, row), modifiers);
}

void WindowFixture::DoubleClickCell(int col, int row, Qt::KeyboardModifiers modifiers) {
  DoubleClickGrid(CellCentre(col, row), modifiers);
}

void WindowFixture::Type(const QString& text) {
  for (QChar c : text) {
    QWidget* target = QApplication::focusWidget();
    if (!target) qFatal("no widget has the keyboard focus");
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
  QWidget* target = QApplication::focusWidget();
  if (!target) qFatal("no widget has the keyboard focus");
  QTest::keyClick(target, key, modifiers);
}

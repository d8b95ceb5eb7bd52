#include "window_test_support.h"

#include <QFile>
#include <QTest>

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

std::string WindowFixture::Cell(int col, int row) const { return form_->StringGrid1->Cell(col, row); }

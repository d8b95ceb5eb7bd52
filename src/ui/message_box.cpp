/*
 * Shows modal message and question boxes, each of which a function can answer instead. Three
 * function-local statics hold these functions, one for messages, one for save questions and one
 * for yes-or-no questions. A call looks at its own static first and builds a box only when that is
 * empty.
 */
#include "ui/message_box.h"

#include <QAbstractButton>
#include <QMessageBox>

#include "ui/application.h"

namespace ui {
namespace {
// Starts empty, which tests as false. Being local to the function, it is made at the first call,
// so it can be set at any time without depending on the order in which globals are initialized.
MessageSink& Sink() {
  static MessageSink sink;
  return sink;
}

QuestionAnswerer& Answerer() {
  static QuestionAnswerer answerer;
  return answerer;
}

YesNoAnswerer& YesNo() {
  static YesNoAnswerer answerer;
  return answerer;
}
}  // namespace

void ShowMessage(QWidget* parent, const QString& text, bool is_error) {
  if (Sink()) {
    Sink()(text);
    return;
  }
  QMessageBox box(is_error ? QMessageBox::Critical : QMessageBox::NoIcon, Application::Title(),
                  text, QMessageBox::Ok, parent);
  box.exec();
}

void ShowMessageWithDetails(QWidget* parent, const QString& text, const QString& details) {
  if (Sink()) {
    Sink()(text + QStringLiteral("\n\n") + details);
    return;
  }
  QMessageBox box(QMessageBox::NoIcon, Application::Title(), text, QMessageBox::Ok, parent);
  box.setDetailedText(details);
  box.exec();
}

void SetMessageSinkForTesting(MessageSink sink) { Sink() = std::move(sink); }

SaveAnswer AskSaveDiscardCancel(QWidget* parent, const QString& question) {
  if (Answerer()) return Answerer()(question);
  QMessageBox box(QMessageBox::Question, Application::Title(), question,
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  // Alt+S, Alt+D and Alt+C answer from the keyboard on every platform.
  box.button(QMessageBox::Save)->setText(QStringLiteral("&Save"));
  box.button(QMessageBox::Discard)->setText(QStringLiteral("&Discard"));
  box.button(QMessageBox::Cancel)->setText(QStringLiteral("&Cancel"));
  switch (box.exec()) {
    case QMessageBox::Save:
      return SaveAnswer::kSave;
    case QMessageBox::Discard:
      return SaveAnswer::kDiscard;
    // Cancel, Escape and closing the box all end here, so leaving the question unanswered neither
    // saves nor discards.
    default:
      return SaveAnswer::kCancel;
  }
}

void SetQuestionAnswererForTesting(QuestionAnswerer answerer) { Answerer() = std::move(answerer); }

bool AskYesNo(QWidget* parent, const QString& question) {
  if (YesNo()) return YesNo()(question);
  QMessageBox box(QMessageBox::Question, Application::Title(), question,
                  QMessageBox::Yes | QMessageBox::No, parent);
  // Return pressed without choosing a button answers No, just as Escape does, so Yes has to be
  // picked.
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

void SetYesNoAnswererForTesting(YesNoAnswerer answerer) { YesNo() = std::move(answerer); }

}  // namespace ui

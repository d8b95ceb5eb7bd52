#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace ui {

// Shows `text` in a modal message box captioned with the application's title, with an OK button
// (and an error icon when `is_error`).
void ShowMessage(QWidget* parent, const QString& text, bool is_error = false);

// Shows `text` as ShowMessage does, with `details` (many lines, say) in the box's details area,
// which the user opens to read them.
void ShowMessageWithDetails(QWidget* parent, const QString& text, const QString& details);

// Tests answer message boxes here instead of showing them; an empty function restores the real
// box. A box's details come after its text and an empty line.
using MessageSink = std::function<void(const QString& text)>;
void SetMessageSinkForTesting(MessageSink sink);

enum class SaveAnswer { kSave, kDiscard, kCancel };

// Asks `question` in a modal box captioned with the application's title, with the buttons Save
// (the default), Discard and Cancel, which Alt+S, Alt+D and Alt+C press; closing the box or
// Escape answers Cancel.
SaveAnswer AskSaveDiscardCancel(QWidget* parent, const QString& question);

// Tests answer the question here instead of showing it; an empty function restores the real box.
using QuestionAnswerer = std::function<SaveAnswer(const QString& question)>;
void SetQuestionAnswererForTesting(QuestionAnswerer answerer);

// Asks `question` in a modal box captioned with the application's title, with the buttons Yes
// and No (the default, which closing the box or Escape also answers). Returns whether the
// answer was Yes.
bool AskYesNo(QWidget* parent, const QString& question);

// Tests answer yes-or-no questions here; an empty function restores the real box.
using YesNoAnswerer = std::function<bool(const QString& question)>;
void SetYesNoAnswererForTesting(YesNoAnswerer answerer);

}  // namespace ui

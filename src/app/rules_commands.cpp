/*
 * Two commands carry part rules between a rules file and the board's table: one names rows by a
 * file's rules, the other merges what the table proves into a file. Both take a path, read the
 * whole file, hand its bytes to the core functions and report through a Note, with a details box
 * for what could not be used. A failed read ends either command before the table or the file
 * changes.
 */
#include "app/rules_commands.h"

#include <QWidget>
#include <string>
#include <vector>

#include "app/board.h"
#include "app/counted_noun.h"
#include "app/file_access.h"
#include "app/file_dialogs.h"
#include "app/path_names.h"
#include "core/rules/part_rules.h"
#include "core/rules/proven_rules.h"
#include "core/session/board_session.h"
#include "core/session/board_texts.h"
#include "ui/message_box.h"
#include "ui/text_codec.h"

RulesCommands::RulesCommands(Board& board, FileDialogs& dialogs, QWidget* window)
    : QObject(window), board_(board), dialogs_(dialogs), window_(window) {}

// The finished lines are decoded as a whole with the board's encoding, so the name must go in as
// bytes of it; a name it has no bytes for goes in as PathToBytes gives it.
std::string RulesCommands::FileNameBytes(const QString& file_name) const {
  // The lines are shown in the netlist's encoding, the file's own name among them.
  return ui::HasBytesFor(file_name, board_.Encoding())
             ? ui::FromScreenText(file_name, board_.Encoding())
             : ui::PathToBytes(file_name);
}

void RulesCommands::ApplyRules() {
  const auto path = dialogs_.AskRulesFile();
  if (!path) return;
  ApplyRulesFile(*path);
}

void RulesCommands::ApplyRulesFile(const QString& path) {
  std::string bytes;
  if (!ReadTextOrReport(window_, path, bytes)) return;
  // Set once the file has been read, so it stays set even when conflicts stop the naming below.
  board_.SetRulesPath(path);
  tavrino::RulesApplication rules = tavrino::ApplyRulesFile(bytes, board_.Table());
  const QString file_name = FileNameOfPath(path);
  const auto shown = [this](const std::string& text) {
    return ui::ToScreenText(text, board_.Encoding());
  };

  // One conflict rejects the whole file: the return comes before NameByRules, so the table stays
  // as it was and no Note is sent.
  if (!rules.conflicts.empty()) {
    QString lines =
        shown(tavrino::RuleConflictLines({}, FileNameBytes(file_name), rules.conflicts));
    lines.chop(1);
    ui::ShowMessageWithDetails(
        window_,
        QStringLiteral("Rules of %1 give one footprint and remark different parts; no rule was "
                       "applied.")
            .arg(file_name),
        lines);
    return;
  }

  // Only the changes are moved out; marked_new and problems are still read below.
  const tavrino::PartChangeSummary summary =
      board_.NameByRules(std::move(rules.changes), file_name);
  emit Note(Board::DescribeNamingByRules(summary.rows, file_name) +
            QString::fromStdString(tavrino::NamedNewSuffix(rules.marked_new)) +
            (summary.rows > 0 ? QStringLiteral(" (Ctrl+Z)") : QString()));
  if (rules.problems.empty()) return;
  QString lines = shown(tavrino::RuleProblemLines(FileNameBytes(file_name), rules.problems));
  lines.chop(1);
  const bool one = rules.problems.size() == 1;
  ui::ShowMessageWithDetails(window_,
                             Counted(std::ssize(rules.problems), "line") + QStringLiteral(" of ") +
                                 file_name +
                                 (one ? QStringLiteral(" holds no rule and was skipped.")
                                      : QStringLiteral(" hold no rule and were skipped.")),
                             lines);
}

bool RulesCommands::SaveRules() {
  const auto path = dialogs_.AskRulesSaveName();
  // Tested left to right: a cancelled dialog leaves no path to dereference, and MayReplace is
  // asked only after MayWriteOver has agreed.
  if (!path || !MayWriteOver(window_, *path, board_.NetlistPath()) ||
      !MayReplace(window_, *path, board_.RulesPath())) {
    return false;
  }
  std::string existing;
  // The old bytes are input to the merge, so a failed read must end here: writing without them
  // would lose the rules the file holds.
  if (!ReadToReplaceOrReport(window_, *path, existing)) return false;
  const tavrino::RulesSave save = tavrino::SaveRulesFile(board_.Table(), existing);
  if (!SaveOrReport(window_, *path, save.bytes)) return false;
  // Set only after the write succeeded, so a failed save keeps the earlier path.
  board_.SetRulesPath(*path);

  const QString file_name = FileNameOfPath(*path);
  emit Note(Counted(save.update.rules, "rule") + QStringLiteral(" in ") + file_name +
            QLatin1Char(' ') + QString::fromStdString(tavrino::RulesSaveCounts(save)));
  // Pairs left out do not make the save a failure: the file is already written, and both ways out
  // return true.
  const std::vector<tavrino::LeftOutRule>& left_out_rules = save.left_out;
  if (left_out_rules.empty()) return true;
  QString lines;
  for (const tavrino::LeftOutRule& left_out : left_out_rules) {
    lines +=
        ui::ToScreenText(tavrino::LeftOutLine(left_out), board_.Encoding()) + QLatin1Char('\n');
  }
  // Each line was added with a line break, so the last one is dropped.
  lines.chop(1);
  ui::ShowMessageWithDetails(
      window_,
      Counted(std::ssize(left_out_rules), "footprint and remark pair") +
          (left_out_rules.size() == 1 ? QStringLiteral(" proves") : QStringLiteral(" prove")) +
          QStringLiteral(" no rule and ") +
          (left_out_rules.size() == 1 ? QStringLiteral("was") : QStringLiteral("were")) +
          QStringLiteral(" left out of ") + file_name + QLatin1Char('.'),
      lines);
  return true;
}

#pragma once

#include <QObject>
#include <QString>
#include <string>

class Board;
class FileDialogs;
class QWidget;

// The commands of part rules, which name parts by footprint and remark so that a new board gets
// the parts the last one had: Apply rules reads a rules file and names the rows without a part
// that its rules match; Save rules writes the rules the table proves into a rules file, merged
// with the rules it holds. What they could not use is shown in a box over `window`.
class RulesCommands : public QObject {
  Q_OBJECT

 public:
  RulesCommands(Board& board, FileDialogs& dialogs, QWidget* window);

  // Apply rules: asks for a rules file and gives its parts, as one step of the history, to every
  // row without a part (not a NEW row, not one with a part) whose footprint and remark a rule
  // matches. Lines that are no rules are listed and skipped; rules that give one footprint and
  // remark different parts are an error, and then no rule is applied.
  void ApplyRules();
  // Applies the rules file at `path` as ApplyRules does with it picked.
  void ApplyRulesFile(const QString& path);
  // Save rules: asks where, then writes the rules the table proves over the rules the file
  // holds: its lines stay unless the table proves another part for a rule's footprint and
  // remark. The footprints and remarks whose rows prove no rule are listed. Returns whether the
  // file was written.
  bool SaveRules();

 signals:
  // A short note for the status bar about what a command did.
  void Note(const QString& text);

 private:
  // The name of a rules file as the lines that name it are written: in the netlist's encoding.
  std::string FileNameBytes(const QString& file_name) const;

  Board& board_;
  FileDialogs& dialogs_;
  QWidget* window_;
};

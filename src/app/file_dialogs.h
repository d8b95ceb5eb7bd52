#pragma once

#include <QString>
#include <optional>

#include "ui/file_dialog.h"

class Board;
class QWidget;
class Settings;

// The window's two file dialogs and what each command asks of them: the file type shown, the
// name proposed and the folder they start in, all from the open board.
class FileDialogs {
 public:
  // The file types of the open dialog and of the save dialog, numbered as their filter texts
  // list them.
  enum OpenFileType : int { kOpenNetlist = 1, kOpenMap = 2, kOpenPartFile = 3 };
  enum SaveFileType : int { kSaveAlt = 1, kSaveMap = 2 };
  // Those of the dialogs for the files beside the board: part rules and the revision report.
  enum RulesFileType : int { kOpenRules = 1 };
  enum ReportSaveType : int { kSaveRules = 1, kSaveReport = 2 };

  // The boards worked on last (`settings`) tell which map file a netlist was used with.
  FileDialogs(const Board& board, const Settings& settings, QWidget* parent);

  // Each returns the full path chosen, or nothing when the user cancels.
  // A netlist or a map file to open, in the folder of the files chosen last, proposing the file
  // of this board when there is one. A name typed without extension that names no file opens
  // the file of that name with the extension of the file type (".net", ".mpf").
  std::optional<QString> AskNetlist();
  // The map proposed is the board's own: the one loaded or saved last; else the one last used
  // with this netlist; else, for a netlist new to the list of boards, the one last used with a
  // netlist of the same folder (its earlier revision's); else the one beside it with its base
  // name; the dialog starts in the folder of the map proposed.
  std::optional<QString> AskMap();
  // The netlist of the revision the last map merged was saved from, in the folder of the
  // board's netlist.
  std::optional<QString> AskEarlierNetlist();
  // A part file, in the folder of the one picked last, `best_fit` (a file name there) selected
  // when there is one; "RES_0805" opens "RES_0805.prt".
  std::optional<QString> AskPartFile(const QString& best_fit = {});
  // The folder of the part library, starting in the one shown now, else in the netlist's.
  std::optional<QString> AskPartFolder();
  // Where to save the ALT netlist or the map file; a new name typed without an extension gets
  // ".alt" or ".mpf", so that a map never lands on the ALT netlist.
  std::optional<QString> AskAltSaveName();
  std::optional<QString> AskMapSaveName();
  // A rules file to apply, proposing the one applied or saved last, in its folder (else the
  // board's); "parts" opens "parts.rules".
  std::optional<QString> AskRulesFile();
  // Where to save the rules the table proves (the rules file used last proposed), and the
  // revision report (proposed as the netlist's base name); ".rules" and ".txt" are added to a
  // new name without extension.
  std::optional<QString> AskRulesSaveName();
  std::optional<QString> AskReportSaveName();

  const ui::FileDialog& OpenDialog() const { return open_dialog_; }
  const ui::FileDialog& SaveDialog() const { return save_dialog_; }
  const ui::FileDialog& RulesDialog() const { return rules_dialog_; }
  const ui::FileDialog& SideFileSaveDialog() const { return side_file_save_dialog_; }
  const ui::FileDialog& FolderDialog() const { return folder_dialog_; }

  // What a name field shows for `path`, and the name a dialog proposes: its base name; blanks
  // for none.
  static QString NameFieldText(const QString& path);

 private:
  // The file name of `path`, extension included, when a file is there; empty otherwise.
  static QString ExistingFileName(const QString& path);
  // The map file AskMap proposes, a full path; empty when there is none.
  QString ProposedMap() const;

  const Board& board_;
  const Settings& settings_;
  ui::FileDialog open_dialog_;
  ui::FileDialog save_dialog_;
  ui::FileDialog rules_dialog_;
  ui::FileDialog side_file_save_dialog_;
  ui::FileDialog folder_dialog_;
};

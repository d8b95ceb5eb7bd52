/*
 * Writes the grid's references, parts and footprints to a map file, and merges the parts of such a
 * file back into the rows whose reference and footprint match.
 */
#include <string>

#include "app/file_commands.h"
#include "app/form1.h"
#include "fileio/file_io.h"
#include "mapfile/map_file.h"
#include "ui/message_box.h"

void TForm1::Button3Click() {
  SaveDialog1.FilterIndex = 2;
  SaveDialog1.InitialDir = WorkDir;
  SaveDialog1.FileName = StaticText1->text();
  // A map saved under a name typed without extension must not land on the ALT netlist.
  SaveDialog1.DefaultExt = QStringLiteral("mpf");
  if (!SaveDialog1.Execute()) return;

  const QString path = SaveDialog1.FileName;
  StaticText3->setText(BaseNameOfPath(path));
  std::string map;
  // A row with R1, 10k and 0805 becomes the line "R1=10k  :0805"; row 0 is left out.
  tavrino::WriteMapFile(StringGrid1->Table(), map);
  SaveOrReport(this, path, map);
}

void TForm1::Button4Click() {
  OpenDialog1.InitialDir = WorkDir;
  OpenDialog1.FilterIndex = 2;
  OpenDialog1.FileName = StaticText1->text();
  if (!OpenDialog1.Execute()) return;

  const QString path = OpenDialog1.FileName;
  WorkDir = FolderOfPath(path);
  StaticText3->setText(BaseNameOfPath(path));
  std::string map;
  if (!tavrino::ReadWholeFile(path, map)) {
    ui::ShowMessage(this, QString::fromLatin1(kErrorOpenFile));
    return;
  }
  tavrino::MergeMapFile(map, StringGrid1->Table());
  // The merge writes straight into the table, so the grid and the counts are refreshed after it.
  StringGrid1->TableChanged();
  UpdateCounts();
}

/*
 * Loads a netlist into the grid, and writes an ALT netlist from that netlist and the grid's
 * current rows. Opening keeps the path in NetFilePath but not the text, so saving reads the file
 * again. The head through the PARTS line and the tail from the NETS line are copied; the component
 * lines between them come from the table.
 */
#include <string>

#include "app/file_commands.h"
#include "app/form1.h"
#include "fileio/file_io.h"
#include "netlist/alt_writer.h"
#include "netlist/netlist_reader.h"
#include "textfile/file_names.h"
#include "ui/message_box.h"
#include "ui/text_codec.h"

void TForm1::Button1Click() {
  OpenDialog1.InitialDir = WorkDir;
  OpenDialog1.FilterIndex = 1;
  OpenDialog1.FileName = StaticText1->text();
  if (!OpenDialog1.Execute()) return;

  const QString path = OpenDialog1.FileName;
  Button2->setEnabled(true);
  Button3->setEnabled(true);
  Button4->setEnabled(true);
  NetFileName = ui::PathFromBytes(tavrino::NamePart(ui::PathToBytes(path)));
  NetFilePath = path;
  WorkDir = FolderOfPath(path);
  StaticText1->setText(BaseNameOfPath(path));

  std::string netlist;
  if (!tavrino::ReadWholeFile(path, netlist)) {
    ui::ShowMessage(this, QString::fromLatin1(kErrorOpenFile));
    return;
  }
  const int rows = tavrino::ReadNetlist(netlist, StringGrid1->Table());
  StringGrid1->TableChanged();
  // With no component lines ReadNetlist returns 0 and leaves the table as it was, so the panel
  // keeps its text too.
  if (rows >= 1)
    StatusBar1->SetPanelText(0, QStringLiteral("Components : ") + QString::number(rows));
  UpdateCounts();
}

void TForm1::Button2Click() {
  SaveDialog1.FilterIndex = 1;
  SaveDialog1.FileName = StaticText1->text();
  SaveDialog1.InitialDir = WorkDir;
  SaveDialog1.DefaultExt = QStringLiteral("alt");
  if (!SaveDialog1.Execute()) return;

  const QString alt_path = SaveDialog1.FileName;
  StaticText2->setText(BaseNameOfPath(alt_path));

  // The netlist is read from where it was opened, whatever folder the ALT goes to.
  std::string netlist;
  if (!tavrino::ReadWholeFile(NetFilePath, netlist)) {
    ui::ShowMessage(this, QString::fromLatin1(kErrorOpenFile));
    return;
  }
  // Every save reads this netlist again, so writing over it would lose the source of later ALT
  // files.
  if (tavrino::IsSameFile(alt_path, NetFilePath)) {
    ui::ShowMessage(this, QStringLiteral("The ALT file cannot replace its own netlist"));
    return;
  }
  std::string alt;
  tavrino::WriteAltNetlist(netlist, StringGrid1->Table(), alt);
  SaveOrReport(this, alt_path, alt);
}

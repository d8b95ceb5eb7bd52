/*
 * Puts both part counts in the status bar and shows each find button only while its count is above
 * zero.
 */
#include "app/form1.h"
#include "table/component_table.h"

void TForm1::UpdateCounts() {
  const tavrino::PartCounts counts = tavrino::CountParts(StringGrid1->Table());
  if (counts.no_part > 0) {
    Button5->show();
  } else {
    Button5->hide();
    // The caption is reset here, ready for the next time the button is shown.
    Button5->setText(QStringLiteral("Find NoPart"));
  }
  if (counts.marked_new > 0) {
    Button6->show();
  } else {
    Button6->hide();
    Button6->setText(QStringLiteral("Find New"));
  }
  StatusBar1->SetPanelText(2, QStringLiteral("New :") + QString::number(counts.marked_new));
  StatusBar1->SetPanelText(1, QStringLiteral("No parts :") + QString::number(counts.no_part));
}

/*
 * Converts a part name to the netlist's cell bytes, testing first that the encoding can hold it; a
 * failed test shows the message and returns nothing, without converting.
 */
#include "app/part_name_text.h"

#include "ui/message_box.h"
#include "ui/text_codec.h"

std::optional<std::string> PartNameForCellsOrReport(QWidget* parent, const QString& part_name,
                                                    tavrino::CellEncoding encoding) {
  if (!ui::HasBytesFor(part_name, encoding)) {
    ui::ShowMessage(parent, QStringLiteral("The part name \"%1\" cannot be written in this "
                                           "netlist's text")
                                .arg(part_name));
    return std::nullopt;
  }
  return ui::FromScreenText(part_name, encoding);
}

#pragma once

#include <QString>
#include <optional>
#include <string>

#include "core/textfile/text_encoding.h"

class QWidget;

// A part name as the screen shows it (from a part file's name, or the part library), in the
// bytes the netlist's cells hold in `encoding`; or nothing, the user told in a box over `parent`,
// when that text cannot hold it: the name goes into the cells whole, or not at all.
std::optional<std::string> PartNameForCellsOrReport(QWidget* parent, const QString& part_name,
                                                    tavrino::CellEncoding encoding);

#pragma once

#include <string>
#include <string_view>

#include "core/table/component_table.h"

namespace tavrino {

// Appends to `alt` the P-CAD netlist made from `netlist` (the bytes of the netlist file) and
// `table`: the netlist up to its first "PARTS" line (with the UTF-8 byte-order mark it may begin
// with), one part line per data row ("<Part>  = <RefDes>;<Remark>"), an empty line, then the
// netlist from the first "NETS" line behind it to its end. Written as a text file: CR LF line
// ends, every other byte unchanged.
void WriteAltNetlist(std::string_view netlist, const ComponentTable& table, std::string& alt);

// The same, except where the nets stand in the netlist as the ALT netlist holds them (CR LF line
// ends): then they are not appended, and the view of them that is returned follows `alt` to make
// the ALT netlist, with no copy of the nets made. Otherwise the view is empty and `alt` holds it
// all.
std::string_view WriteAltNetlistBeforeNets(std::string_view netlist, const ComponentTable& table,
                                           std::string& alt);

}  // namespace tavrino

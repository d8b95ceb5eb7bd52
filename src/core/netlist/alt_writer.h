#pragma once

#include <functional>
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

// The same, handed to `put` piece by piece as it is made, through a buffer of a few hundred
// kilobytes: for files too big to make whole first. The nets, where the netlist holds them as
// the ALT netlist does (CR LF line ends), are handed over as they stand in `netlist`. A piece is
// valid only during its call.
void WriteAltNetlist(std::string_view netlist, const ComponentTable& table,
                     const std::function<void(std::string_view)>& put);

}  // namespace tavrino

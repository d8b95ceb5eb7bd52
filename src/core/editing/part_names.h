#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/table/component_table.h"

namespace tavrino {

// The part names a table or a map file already uses, to offer while a name is typed. Each list
// holds every name once, in the order first met, and leaves out the no-part marker, empty parts
// and NEW.

// The names in the Part cells of the data rows.
std::vector<std::string_view> PartNamesOfTable(const ComponentTable& table);

// The names in the Part cells of the data rows whose FootPrint cell is `footprint`: the parts the
// board already gives it.
std::vector<std::string_view> PartNamesOfFootprint(const ComponentTable& table,
                                                   std::string_view footprint);

// The names in the lines of a map file (the bytes of the whole file) that can be split.
std::vector<std::string> PartNamesOfMap(std::string_view map);

}  // namespace tavrino

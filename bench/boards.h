#pragma once

#include <QString>

#include "board_generator.h"
#include "table/component_table.h"

namespace tavrino::bench {

// The board of `components` components, made on first use and kept for the whole run.
const Board& BoardOf(int components);

// The table of that board as the window holds it after "Open NET" and "Load MPF".
const ComponentTable& MergedTableOf(int components);

// The board's netlist as a file, written on first use into a folder removed at exit.
QString NetlistFileOf(int components);

}  // namespace tavrino::bench

#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tavrino {

// The five columns of the component table.
enum Column : int { kNo = 0, kFootPrint = 1, kPart = 2, kRefDes = 3, kRemark = 4 };
inline constexpr int kColumnCount = 5;

// The titles that row 0 holds, by column.
inline constexpr std::array<std::string_view, kColumnCount> kColumnTitles = {
    " No ", "FootPrint", "Part", "RefDes", "Remark"};

// The component table: RowCount() rows of five byte-string cells. Row 0 holds the column titles;
// rows 1 .. RowCount() - 1 are the components, in netlist order. Cells are kept byte for byte.
class ComponentTable {
 public:
  // A table of `row_count` rows (at least 1) whose cells are all empty.
  explicit ComponentTable(int row_count = 1);

  int RowCount() const { return static_cast<int>(columns_[0].size()); }

  // Drops the rows at and beyond `row_count`, or appends rows of empty cells. `row_count` >= 1.
  void SetRowCount(int row_count);

  // Makes room for `row_count` rows so that growing up to it moves no row; changes no cell.
  void ReserveRows(int row_count);

  // Cell of column `column` (0..4) and row `row` (0..RowCount() - 1).
  const std::string& Cell(int column, int row) const { return columns_[column][row]; }
  void SetCell(int column, int row, std::string_view text) { columns_[column][row].assign(text); }

  // Writes kColumnTitles into row 0.
  void SetColumnTitles();

 private:
  // Kept by column: most operations read one to three columns of every row (the counts read
  // only Part), and on a big board they are bound by memory, so each reads only what it needs.
  std::array<std::vector<std::string>, kColumnCount> columns_;
};

// The Part cell of a component without a part, as a netlist is read and as clearing leaves it.
inline constexpr std::string_view kNoPartMarker = " ";

// A Part cell that is empty or begins with a blank has no part yet.
bool HasNoPart(std::string_view part);

// A Part cell whose first three characters are "NEW" (case-sensitive) is marked NEW.
bool IsMarkedNew(std::string_view part);

// What the map merge writes into the Part cell of a row whose footprint changed.
inline constexpr std::string_view kNewMark = "NEW";

// A RefDes cell as the designer knows the reference: without the one blank that the netlist
// puts before it (" R16" is R16).
std::string_view ReferenceAsShown(std::string_view refdes);

// `text` without the blanks (' ') at its start and its end: a FootPrint cell without the blank
// that stood before the netlist's "=", a Remark cell of blanks (no remark) as empty.
std::string_view WithoutOuterBlanks(std::string_view text);

struct PartCounts {
  int no_part = 0;
  int marked_new = 0;
};

// Counts the data rows without a part and the NEW rows. Row 0 is never counted.
PartCounts CountParts(const ComponentTable& table);

}  // namespace tavrino

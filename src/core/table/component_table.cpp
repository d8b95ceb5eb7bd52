/*
 * Sizes the table's columns together and holds the small tests and trims by which other code reads
 * Part, RefDes and text cells. The trimming functions return views into their argument, so that
 * text must outlive the result.
 */
#include "core/table/component_table.h"

namespace tavrino {

ComponentTable::ComponentTable(int row_count) { SetRowCount(row_count); }

void ComponentTable::SetRowCount(int row_count) {
  // Every column gets the same length, since RowCount() reads just the first; a count below 1
  // still leaves the title row.
  for (std::vector<std::string>& column : columns_) column.resize(row_count < 1 ? 1 : row_count);
}

void ComponentTable::ReserveRows(int row_count) {
  for (std::vector<std::string>& column : columns_) column.reserve(row_count);
}

void ComponentTable::SetColumnTitles() {
  for (int column = 0; column < kColumnCount; ++column) SetCell(column, 0, kColumnTitles[column]);
}

bool HasNoPart(std::string_view part) { return part.empty() || part.front() == ' '; }

bool IsMarkedNew(std::string_view part) { return part.starts_with("NEW"); }

std::string_view ReferenceAsShown(std::string_view refdes) {
  // Just one blank goes: two blanks before R16 leave one.
  if (refdes.starts_with(' ')) refdes.remove_prefix(1);
  return refdes;
}

std::string_view WithoutOuterBlanks(std::string_view text) {
  const size_t begin = text.find_first_not_of(' ');
  // For blanks alone, begin is npos, and substr would throw.
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

PartCounts CountParts(const ComponentTable& table) {
  PartCounts counts;
  for (int row = 1; row < table.RowCount(); ++row) {
    const std::string& part = table.Cell(kPart, row);
    if (IsMarkedNew(part)) ++counts.marked_new;
    if (HasNoPart(part)) ++counts.no_part;
  }
  return counts;
}

}  // namespace tavrino

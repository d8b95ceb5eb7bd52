/*
 * Collects the distinct part names of a table, of one footprint in it, or of a map file. Each
 * function walks its rows or lines once, drops what names no part, and lets a hash set decide
 * whether a name is new while a vector keeps the order of first meeting.
 */
#include "core/editing/part_names.h"

#include <unordered_set>

#include "core/mapfile/map_file.h"
#include "core/textfile/text_encoding.h"
#include "core/textfile/text_lines.h"

namespace tavrino {

namespace {

bool NamesAPart(std::string_view part) { return !HasNoPart(part) && !IsMarkedNew(part); }

}  // namespace

std::vector<std::string_view> PartNamesOfTable(const ComponentTable& table) {
  std::vector<std::string_view> names;
  std::unordered_set<std::string_view> seen;
  for (int row = 1; row < table.RowCount(); ++row) {
    const std::string_view part = table.Cell(kPart, row);
    if (NamesAPart(part) && seen.insert(part).second) names.push_back(part);
  }
  return names;
}

std::vector<std::string_view> PartNamesOfFootprint(const ComponentTable& table,
                                                   std::string_view footprint) {
  std::vector<std::string_view> names;
  std::unordered_set<std::string_view> seen;
  for (int row = 1; row < table.RowCount(); ++row) {
    if (table.Cell(kFootPrint, row) != footprint) continue;
    const std::string_view part = table.Cell(kPart, row);
    if (NamesAPart(part) && seen.insert(part).second) names.push_back(part);
  }
  return names;
}

std::vector<std::string> PartNamesOfMap(std::string_view map) {
  std::vector<std::string> names;
  // Strings rather than views, since a line the reader had to put together is gone once the next
  // one is read.
  std::unordered_set<std::string> seen;
  LineReader reader(WithoutByteOrderMark(map));
  std::string_view line;
  while (reader.NextWithoutLineFeed(line)) {
    const std::optional<MapRecord> record = SplitMapLine(line);
    // The record must be tested first: a line that does not split has no part to look at.
    if (!record || !NamesAPart(record->part)) continue;
    std::string part(record->part);
    // The set takes a copy, so the string is still whole when it is moved into the list.
    if (seen.insert(part).second) names.push_back(std::move(part));
  }
  return names;
}

}  // namespace tavrino

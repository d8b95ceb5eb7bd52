#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/mapfile/map_file.h"
#include "core/table/component_table.h"

namespace tavrino {

// What merging the map of an earlier revision into the table of a new netlist found. Texts are
// as the designer knows them: a reference without the blank the netlist and the map keep before
// it (R16), footprints and remarks without the blanks around them; parts as the map holds them.

// A row whose reference the map names with another footprint: the merge marked it NEW.
struct FootprintChange {
  int row;
  int line_number;  // of the map line that marked it
  std::string reference;
  std::string old_footprint;  // the map line's
  std::string new_footprint;  // the row's
  std::string old_part;       // the map line's

  bool operator==(const FootprintChange&) const = default;
};

// A row that no line of the map reached: a component new to this revision.
struct NewComponent {
  int row;
  std::string reference;
  std::string footprint;
  std::string remark;

  bool operator==(const NewComponent&) const = default;
};

// A map line naming a reference that the netlist no longer has.
struct GoneComponent {
  int line_number;
  std::string reference;
  std::string footprint;
  std::string part;

  bool operator==(const GoneComponent&) const = default;
};

// A map line that could not be read, with why, and its text (at most kShownLineBytes bytes of
// it, cut at a character and followed by "..." when longer).
struct UnreadLine {
  int line_number;
  MapLineFault fault;
  std::string text;

  bool operator==(const UnreadLine&) const = default;
};
inline constexpr size_t kShownLineBytes = 60;

struct RevisionReport {
  int parts_back = 0;  // rows that took a part from a line with their footprint
  std::vector<FootprintChange> footprint_changes;  // in row order
  std::vector<NewComponent> new_components;        // in row order
  std::vector<GoneComponent> gone_components;      // in map line order
  std::vector<UnreadLine> unread_lines;            // in map line order

  // True when the map names every component with its footprint and nothing else: no list has
  // an entry.
  bool FitsExactly() const;
};

// Merges the map file `map` (its whole bytes) as MergeMapFile does, leaving `table` as it is, and
// reports the revision: `merge` holds the changes MergeMapFile would make and the problems it
// returns. A row that several lines reach is reported by the last of them, as the table ends up.
struct RevisionMerge {
  MapMerge merge;
  RevisionReport report;
};
RevisionMerge MergeMapFileWithReport(std::string_view map, const ComponentTable& table);

// The counts of a report, as its text and the window begin with them:
// "287 parts back, 3 footprints changed, 8 new, 5 gone, 2 lines unread".
std::string DescribeCounts(const RevisionReport& report);

// The titles of the report's four lists, in the order it lists them.
inline constexpr std::string_view kFootprintChangesTitle = "Footprint changed";
inline constexpr std::string_view kNewComponentsTitle = "New";
inline constexpr std::string_view kGoneComponentsTitle = "Gone";
inline constexpr std::string_view kUnreadLinesTitle = "Unread";

// One entry as the report lists it:
//   R16: R0805 -> R1206, was RC0805-10K    (or ", had no part")
//   U31: SO8 (74HC00)                      (the remark in brackets, when there is one)
//   R7: R0805, RC0805-10K (line 12)        (or ", no part")
//   line 40: no "=" after the reference: "just a remark"
std::string DescribeEntry(const FootprintChange& change);
std::string DescribeEntry(const NewComponent& component);
std::string DescribeEntry(const GoneComponent& component);
std::string DescribeEntry(const UnreadLine& line);

// Appends the report as text, CR LF line ends: a title line naming the map and the netlist (by
// the names the caller gives: the NamePart of each path, so that every program that writes the
// report of the same files writes the same bytes), the counts, then each list: a blank line,
// its title with its count ("New: 8"), and one entry a line, indented by two blanks. The cells'
// bytes are written as the netlist and the map hold them.
void WriteRevisionReport(const RevisionReport& report, std::string_view netlist_name,
                         std::string_view map_name, std::string& out);

}  // namespace tavrino

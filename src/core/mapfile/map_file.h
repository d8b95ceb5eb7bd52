#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/table/component_table.h"
#include "core/table/part_change.h"

namespace tavrino {

// Appends to `out` one map line per data row: "<RefDes>=<Part>  :<FootPrint>", CR LF ended.
void WriteMapFile(const ComponentTable& table, std::string& out);

// The three fields of one map line.
struct MapRecord {
  std::string_view reference;
  std::string_view part;
  std::string_view footprint;
};

// Splits one map line (with or without its line feed). Returns nothing when the line has no
// reference, no separator or an empty footprint.
std::optional<MapRecord> SplitMapLine(std::string_view line);

// Why a line is no map line: the first thing SplitMapLine finds missing, or kNone when it splits.
enum class MapLineFault {
  kNone,
  kEmpty,        // nothing on the line
  kNoReference,  // nothing but "="
  kNoEquals,     // no "=" after the reference
  kNoPart,       // nothing but ":" after the "="
  kNoColon,      // no ":" after the part
  kNoFootprint,  // nothing after the ":" that ends the part
};
MapLineFault FaultOfMapLine(std::string_view line);

// The lines of a map file (the bytes of the whole file, read behind a UTF-8 byte-order mark at
// their start), split as a merge takes them, in file order. Made apart from any table, so that a
// program can split a map while it reads the netlist. The lines are views of the map's bytes,
// valid while those are (and the object lives).
class MapLines {
 public:
  struct Line {
    MapRecord record;  // when `split`; otherwise `record.reference` is the whole line
    int number;        // counted from 1
    uint32_t hash;     // of the reference, for the merge's index
    bool split;
  };

  explicit MapLines(std::string_view map);
  MapLines(const MapLines&) = delete;
  MapLines& operator=(const MapLines&) = delete;
  MapLines(MapLines&&) = default;
  MapLines& operator=(MapLines&&) = default;

  const std::vector<Line>& lines() const { return lines_; }

 private:
  std::vector<Line> lines_;
  std::deque<std::string> put_together_;  // lines with stray carriage returns, without them
};

// What the fault means to the user, e.g. `no "=" after the reference`.
std::string_view DescribeFault(MapLineFault fault);

// A map line that the merge could not use.
struct MapLineProblem {
  enum Kind { kUnsplittable, kUnknownReference };
  int line_number;  // counted from 1
  Kind kind;
  std::string reference;  // the reference the line named; empty for an unsplittable line

  bool operator==(const MapLineProblem&) const = default;
};

// What the problem means to the user, e.g. `no component with reference " U9"` or
// `skipped, not a map line`.
std::string DescribeProblem(const MapLineProblem& problem);

// Merges a map file (the bytes of the whole file, read behind a UTF-8 byte-order mark at their
// start) into the Part column of `table`, line by line in file order. For each line, the rows with
// its reference are visited in table order: the first whose footprint equals the line's takes the
// line's part and ends the line; each row before it is marked "NEW"; rows after it are left alone.
// Changes only Part cells. Returns the lines that were skipped or named no component.
std::vector<MapLineProblem> MergeMapFile(std::string_view map, ComponentTable& table);
std::vector<MapLineProblem> MergeMapFile(const MapLines& map, ComponentTable& table);

// What merging a map into a table would do, the table left as it is: the Part cells that would
// get another text, in row order, and the lines that could not be used. Applying the changes
// (ApplyPartChanges) leaves the table as MergeMapFile would.
struct MapMerge {
  std::vector<PartChange> changes;
  std::vector<MapLineProblem> problems;
};
MapMerge MergeMapFileChanges(std::string_view map, const ComponentTable& table);

}  // namespace tavrino

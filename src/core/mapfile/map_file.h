#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/table/component_table.h"
#include "core/table/part_change.h"
#include "core/textfile/text_lines.h"

namespace tavrino {

// Appends to `out` one map line per data row: "<RefDes>=<Part>  :<FootPrint>", CR LF ended.
void WriteMapFile(const ComponentTable& table, std::string& out);
// The same, handed to `put` piece by piece as it is made, through a buffer of a few hundred
// kilobytes. A piece is valid only during its call.
void WriteMapFile(const ComponentTable& table, const std::function<void(std::string_view)>& put);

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

// Reads the lines of a map file (the bytes of the whole file, read behind a UTF-8 byte-order mark
// at their start) one after the other and splits each as a merge takes it: its texts as spans of
// the map's bytes, or of the lines put together without their stray carriage returns, and the
// hash of its reference. At most 4 GiB of map and lines put together; beyond, the constructor or
// Next throws std::length_error.
class MapLineSplitter {
 public:
  // Bytes of the map, or behind its end, of the lines put together.
  struct Span {
    uint32_t offset = 0;
    uint32_t size = 0;
  };
  struct Line {
    Span reference;  // the whole line when it does not split
    Span part;
    Span footprint;  // never empty for a line that splits
    uint32_t hash = 0;
  };

  explicit MapLineSplitter(std::string_view map);

  // Splits the next line into `line`; false at the end of the map.
  bool Next(Line& line);
  // At least as many as the lines of the map.
  size_t LineBound() const;
  // When the map begins with the bytes of a UTF-8 byte-order mark, they may be no mark but the
  // start of its first reference: a netlist's reference can begin with them ("FP =\xEF\xBB\xBFU1"),
  // and the map saved from it then does. Gives the record and reference hash of the first line
  // read with those bytes, when it splits so; false when it does not, or the map begins with no
  // such bytes.
  bool FirstRecordWithMark(MapRecord& record, uint32_t& hash) const;

  // Whether `line` splits into a map record.
  static bool IsSplit(const Line& line) { return line.footprint.size != 0; }
  // The record of `line`, one that splits. The texts are views of the map's bytes, valid while
  // those are, or of a line put together, valid until the next call of Next.
  MapRecord Record(const Line& line) const {
    return {View(line.reference), View(line.part), View(line.footprint)};
  }
  // `line`, one that does not split, as a whole, without its line feed; valid as Record's texts.
  std::string_view Unsplit(const Line& line) const { return View(line.reference); }

 private:
  std::string_view View(Span span) const {
    const char* bytes = span.offset < map_.size()
                            ? map_.data() + span.offset
                            : put_together_.data() + (span.offset - map_.size());
    return {bytes, span.size};
  }

  std::string_view map_;
  LineReader reader_;
  std::string put_together_;   // lines with stray carriage returns, without them
  Line first_line_with_mark_;  // its texts in put_together_; split when IsSplit says so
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

// What the problem means to the user: for a line naming a reference the netlist no longer has,
// the reference as the revision report shows it, e.g. `U9 gone from the netlist`; for a line
// that could not be read, `skipped, not a map line`.
std::string DescribeProblem(const MapLineProblem& problem);
// The same, appended to `out`: for reports of many lines.
void DescribeProblem(const MapLineProblem& problem, std::string& out);

// Merges a map file (the bytes of the whole file, read behind a UTF-8 byte-order mark at their
// start) into the Part column of `table`, line by line in file order. The first line is read with
// the bytes of the mark, as the start of its reference, when some row has the reference it names
// so (a map saved from a table whose first reference begins with those bytes); else behind them.
// For each line, the rows with its reference are visited in table order: the first whose footprint
// equals the line's takes the line's part and ends the line; each row before it is marked "NEW";
// rows after it are left alone. Changes only Part cells. Returns the lines that were skipped or
// named no component.
std::vector<MapLineProblem> MergeMapFile(std::string_view map, ComponentTable& table);

// What merging a map into a table would do, the table left as it is: the Part cells that would
// get another text, in row order, and the lines that could not be used. Applying the changes
// (ApplyPartChanges) leaves the table as MergeMapFile would. MergeMapFileWithReport makes it.
struct MapMerge {
  std::vector<PartChange> changes;
  std::vector<MapLineProblem> problems;
};

}  // namespace tavrino

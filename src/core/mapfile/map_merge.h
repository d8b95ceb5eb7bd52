#pragma once

// The indexed map merge, for the core's map code alone (map_file.cpp, revision_report.cpp): each
// of them hands it a visitor that does what it needs with every step of the merge.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/mapfile/map_file.h"
#include "core/table/component_table.h"
#include "core/textfile/byte_hash.h"

namespace tavrino::map_merge {

// Asks the processor to start loading the cache line at `address`; nothing waits for it.
inline void Prefetch(const void* address) { __builtin_prefetch(address); }

// The rows of each RefDes, so that a merge visits only the rows a line names. An open-addressing
// table of plain slots, with no node per entry to allocate and chase, maps a reference to its
// first row; `next_row_` links each row to the next one with the same reference, in table order.
// References are compared in the table's own cells: the merge writes only Part cells.
//
// On a big board the slots no longer fit in the cache and nearly every slot touched is a miss.
// So that the misses overlap instead of coming one after another, both the building and the
// merge ask for slots (and rows) some steps before they use them.
class RefDesIndex {
 public:
  explicit RefDesIndex(const ComponentTable& table)
      : table_(table), next_row_(table.RowCount()), has_earlier_twin_(table.RowCount()) {
    size_t capacity = 16;
    while (capacity < 2 * next_row_.size()) capacity *= 2;
    slots_.resize(capacity);
    mask_ = capacity - 1;
    // The rows go in from the last to the first, so that each slot ends up naming the first row.
    // The hashes of the rows a few steps ahead are taken early, in a ring, to ask for their slots.
    constexpr int kAhead = 16;
    std::array<uint32_t, kAhead> ahead{};
    const auto take_ahead = [&](int row) {
      const std::string_view refdes = table.Cell(kRefDes, row);
      const uint32_t hash = Hash(refdes);
      ahead[static_cast<size_t>(row) % kAhead] = hash;
      Prefetch(&slots_[hash & mask_]);
    };
    const int last = table.RowCount() - 1;
    for (int row = last; row > last - kAhead && row >= 1; --row) take_ahead(row);
    for (int row = last; row >= 1; --row) {
      const uint32_t hash = ahead[static_cast<size_t>(row) % kAhead];
      if (row - kAhead >= 1) take_ahead(row - kAhead);
      if (table.Cell(kRefDes, row).empty()) continue;  // a split line never has an empty reference
      // The row's own cell is read only when a slot's hash is the same.
      Slot& slot = slots_[Probe(hash, [&](int other) {
        return SameBytes(table.Cell(kRefDes, other), table.Cell(kRefDes, row));
      })];
      next_row_[row] = slot.row;
      if (slot.row != 0) has_earlier_twin_[slot.row] = 1;
      slot = {hash, row};
    }
  }

  static uint32_t Hash(std::string_view reference) { return HashShortBytes(reference); }

  // Starts loading what FirstRow will read first for a reference of this hash: its slot. (Its
  // row asked for later, once the slot is in, cost more in the look at the slot than it saved,
  // on maps in table order and in an order of their own alike.)
  void PrefetchSlot(uint32_t hash) const { Prefetch(&slots_[hash & mask_]); }

  // First row with this RefDes (`hash` is its Hash); 0 when there is none.
  int FirstRow(std::string_view reference, uint32_t hash) const {
    return slots_[Find(reference, hash)].row;
  }
  // Next row with the same RefDes; 0 after the last.
  int NextRow(int row) const { return next_row_[row]; }
  // Starts loading what IsFirstRow and the merge read of `row`, a row to be tried some lines ahead.
  void PrefetchGuess(int row) const {
    if (row >= static_cast<int>(next_row_.size())) return;
    Prefetch(&has_earlier_twin_[row]);
    Prefetch(&next_row_[row]);
    table_.PrefetchRow(row);
  }
  void PrefetchGuessedReference(int row) const {
    if (row >= static_cast<int>(next_row_.size())) return;
    Prefetch(table_.Cell(kRefDes, row).data());
  }
  // Whether `row` is the first row with `reference`, found without a look at the slots.
  bool IsFirstRow(int row, std::string_view reference) const {
    return row < static_cast<int>(next_row_.size()) && has_earlier_twin_[row] == 0 &&
           SameBytes(table_.Cell(kRefDes, row), reference);
  }

 private:
  struct Slot {
    uint32_t hash = 0;
    int row = 0;  // 0: free
  };

  // The slot of the reference whose hash is `hash` and for which `is_row_of(row)` is true of its
  // rows, or the free slot where it would go.
  template <class IsRowOf>
  size_t Probe(uint32_t hash, IsRowOf is_row_of) const {
    size_t i = hash & mask_;
    while (slots_[i].row != 0 && (slots_[i].hash != hash || !is_row_of(slots_[i].row))) {
      i = (i + 1) & mask_;
    }
    return i;
  }
  size_t Find(std::string_view reference, uint32_t hash) const {
    return Probe(hash, [&](int row) { return SameBytes(table_.Cell(kRefDes, row), reference); });
  }

  const ComponentTable& table_;
  std::vector<Slot> slots_;
  size_t mask_ = 0;
  std::vector<int> next_row_;
  std::vector<uint8_t> has_earlier_twin_;
};

// The lines of a map file, all split at once, as a merge takes them, in file order: line i is
// line number i + 1. Made apart from any table, once for every merge of the map. The texts are
// views of the map's bytes, valid while those are (and the object lives). At most 4 GiB of map;
// beyond, the constructor throws std::length_error.
class MapLines {
 public:
  explicit MapLines(std::string_view map);

  // Whether there is a line i.
  bool Has(size_t i) const { return i < lines_.size(); }
  // Whether line i splits into a map record.
  bool IsSplit(size_t i) const { return MapLineSplitter::IsSplit(lines_[i]); }
  // The record of line i, one that splits.
  MapRecord Record(size_t i) const { return splitter_.Record(lines_[i]); }
  // The hash of the reference of line i, one that splits, for the merge's index.
  uint32_t Hash(size_t i) const { return lines_[i].hash; }
  // Line i, one that does not split, as a whole, without its line feed.
  std::string_view Unsplit(size_t i) const { return splitter_.Unsplit(lines_[i]); }
  // The record and reference hash of line 0 read with the bytes of a byte-order mark before it,
  // when the map begins with them and the line splits so (MapLineSplitter::FirstRecordWithMark).
  bool FirstRecordWithMark(MapRecord& record, uint32_t& hash) const {
    return splitter_.FirstRecordWithMark(record, hash);
  }

 private:
  MapLineSplitter splitter_;
  std::vector<MapLineSplitter::Line> lines_;
};

// The lines of a map split as the merge comes to them, some lines ahead, in the interface of
// MapLines: for a merge that goes through the map once, without keeping every line. Lines are
// asked for in file order, each at most kLines - 1 behind the last one asked for; the texts of a
// line are valid as MapLineSplitter's, until the next call of Has.
class StreamedMapLines {
 public:
  static constexpr size_t kLines = 32;  // more than the merge looks ahead

  explicit StreamedMapLines(std::string_view map) : splitter_(map) {}

  // Whether there is a line i: the lines up to it are read and split.
  bool Has(size_t i) {
    for (; read_ <= i; ++read_) {
      if (ended_ || !splitter_.Next(lines_[read_ % kLines])) {
        ended_ = true;
        return false;
      }
    }
    return true;
  }
  bool IsSplit(size_t i) const { return MapLineSplitter::IsSplit(lines_[i % kLines]); }
  MapRecord Record(size_t i) const { return splitter_.Record(lines_[i % kLines]); }
  uint32_t Hash(size_t i) const { return lines_[i % kLines].hash; }
  std::string_view Unsplit(size_t i) const { return splitter_.Unsplit(lines_[i % kLines]); }
  // As MapLines::FirstRecordWithMark; the texts are valid until the next call of Has.
  bool FirstRecordWithMark(MapRecord& record, uint32_t& hash) const {
    return splitter_.FirstRecordWithMark(record, hash);
  }

 private:
  MapLineSplitter splitter_;
  std::array<MapLineSplitter::Line, kLines> lines_{};
  size_t read_ = 0;  // lines read
  bool ended_ = false;
};

// The merge itself, for every form of it. Reads FootPrint and RefDes cells only and tells
// `visitor` each step, in the order the lines call for:
//   visitor.Matched(row, record, line_number)     the row takes the line's part
//   visitor.MarkedNew(row, record, line_number)   the row is marked NEW by the line
//   visitor.Unsplittable(line_number, line)       the line is no map line (without line feed)
//   visitor.UnknownReference(line_number, record) the line names no component
// `map` is a MapLines or a StreamedMapLines. Line 0 is taken with the bytes of a byte-order mark
// before it when a row has the reference it names so (see MergeMapFile).
template <class Lines, class Visitor>
void Merge(Lines& map, const ComponentTable& table, Visitor& visitor) {
  const RefDesIndex index(table);
  MapRecord first_with_mark;
  uint32_t first_hash_with_mark = 0;
  const bool take_first_with_mark =
      map.FirstRecordWithMark(first_with_mark, first_hash_with_mark) &&
      index.FirstRow(first_with_mark.reference, first_hash_with_mark) != 0;
  // The slot of a line is asked for some lines ahead, and the rows the guess comes to: the cache
  // misses of the lines overlap instead of coming one after the other.
  constexpr size_t kSlotAhead = 16;
  constexpr size_t kRowAhead = 8;
  static_assert(kSlotAhead < StreamedMapLines::kLines);
  // Maps are mostly saved in table order: the row after the last line's is tried first, and the
  // index asked only where that is not the line's first row. A line found elsewhere (saved twice,
  // say) leaves the guess where it was; two such lines in a row, and the lines go on from there.
  // A map in an order of its own gives the guess up, but for a try now and then.
  constexpr int kMissesToGiveUp = 8;
  constexpr size_t kLinesBetweenTries = 64;
  int guess = 1;
  int found_elsewhere = 0;  // lines found elsewhere since the last one found at the guess
  int missed = 0;           // lines in a row whose first row was not the guess
  for (size_t i = 0; map.Has(i); ++i) {
    index.PrefetchGuess(guess + static_cast<int>(kSlotAhead));
    index.PrefetchGuessedReference(guess + static_cast<int>(kRowAhead));
    if (map.Has(i + kSlotAhead) && map.IsSplit(i + kSlotAhead)) {
      index.PrefetchSlot(map.Hash(i + kSlotAhead));
    }
    const int number = static_cast<int>(i) + 1;
    MapRecord record;
    uint32_t hash = 0;
    if (i == 0 && take_first_with_mark) {
      // Asked for again: the lines read ahead since may have moved its texts.
      map.FirstRecordWithMark(record, hash);
    } else if (map.IsSplit(i)) {
      record = map.Record(i);
      hash = map.Hash(i);
    } else {
      visitor.Unsplittable(number, map.Unsplit(i));
      continue;
    }
    const bool at_guess = (missed < kMissesToGiveUp || i % kLinesBetweenTries == 0) &&
                          index.IsFirstRow(guess, record.reference);
    const int first = at_guess ? guess : index.FirstRow(record.reference, hash);
    missed = at_guess ? 0 : missed + 1;
    if (first == 0) {
      visitor.UnknownReference(number, record);
      continue;
    }
    if (at_guess || ++found_elsewhere == 2) {
      guess = first + 1;
      found_elsewhere = 0;
    }
    for (int row = first; row != 0; row = index.NextRow(row)) {
      if (SameBytes(table.Cell(kFootPrint, row), record.footprint)) {
        visitor.Matched(row, record, number);
        break;
      }
      visitor.MarkedNew(row, record, number);
    }
  }
}

// A visitor's half that collects the lines the merge could not use, as MergeMapFile reports them.
struct ProblemList {
  std::vector<MapLineProblem> problems;

  void Unsplittable(int line_number, std::string_view) {
    problems.push_back({line_number, MapLineProblem::kUnsplittable, {}});
  }
  void UnknownReference(int line_number, const MapRecord& record) {
    problems.push_back(
        {line_number, MapLineProblem::kUnknownReference, std::string(record.reference)});
  }
};

// A visitor's half that collects the Part cells the merge gives another text, as
// MergeMapFileWithReport returns them once Finish has run.
class ChangeList {
 public:
  explicit ChangeList(const ComponentTable& table)
      : table_(table), change_of_row_(static_cast<size_t>(table.RowCount()), -1) {}

  void Write(int row, std::string_view part) {
    // A row may be written by several lines; the last text wins, as it would in the table.
    int& index = change_of_row_[static_cast<size_t>(row)];
    if (index < 0) {
      index = static_cast<int>(changes_.size());
      changes_.push_back({row, std::string(table_.Cell(kPart, row)), std::string(part)});
    } else {
      changes_[static_cast<size_t>(index)].after.assign(part);
    }
  }

  // The changes that leave a cell as it was dropped, the rest in row order.
  std::vector<PartChange> Finish();

 private:
  const ComponentTable& table_;
  std::vector<int> change_of_row_;
  std::vector<PartChange> changes_;
};

}  // namespace tavrino::map_merge

#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/table/cell_texts.h"

namespace tavrino {

// What a Part cell says: a part, none yet (HasNoPart) or NEW (IsMarkedNew).
enum class PartState : uint8_t { kNamed, kNoPart, kMarkedNew };

// The five columns of the component table.
enum Column : int { kNo = 0, kFootPrint = 1, kPart = 2, kRefDes = 3, kRemark = 4 };
inline constexpr int kColumnCount = 5;

// The titles that row 0 holds, by column.
inline constexpr std::array<std::string_view, kColumnCount> kColumnTitles = {
    " No ", "FootPrint", "Part", "RefDes", "Remark"};

// The component table: RowCount() rows of five byte-string cells. Row 0 holds the column titles;
// rows 1 .. RowCount() - 1 are the components, in netlist order. Cells are kept byte for byte.
//
// A cell's text is not an allocation of its own: a cell names its text where it stands in the
// netlist's bytes, which the table shares, or in one store of texts given later, to which texts
// are only ever added. The view Cell() gives therefore stays valid, whatever is written, for as
// long as the table or a copy of it lives; assigning the table another (as ReadNetlist does)
// ends it. A copy is cheap: it shares the texts.
class ComponentTable {
 public:
  // Names one text of a table for the Part column; see PartTextId.
  using TextId = uint32_t;

  // A table of `row_count` rows (at least 1) whose cells are all empty.
  explicit ComponentTable(int row_count = 1);
  // The same, whose cells, when given views of `netlist`'s bytes, name them where they stand
  // instead of keeping copies.
  ComponentTable(int row_count, SharedBytes netlist);

  int RowCount() const { return static_cast<int>(part_.size()); }

  // Drops the rows at and beyond `row_count`, or appends rows of empty cells. `row_count` >= 1.
  void SetRowCount(int row_count);

  // Cell of column `column` (0..4) and row `row` (0..RowCount() - 1).
  std::string_view Cell(int column, int row) const;
  // Gives the cell `text`. A text that the column was given just before is not stored again.
  void SetCell(int column, int row, std::string_view text);

  // Writes kColumnTitles into row 0.
  void SetColumnTitles();
  // Writes into the No cell of every data row its own number in decimal: "1" in row 1, and so on.
  void NumberRows();

  // Asks the processor to start loading what Cell() reads first of the FootPrint, Part and RefDes
  // cells of `row`, for code that visits rows in an order of its own; nothing waits for it.
  void PrefetchRow(int row) const {
    __builtin_prefetch(&footprint_[row]);
    __builtin_prefetch(&part_[row]);
    __builtin_prefetch(&refdes_[row]);
  }

  // The bytes that cells name where they stand; none unless the table was made with them.
  const SharedBytes& Netlist() const { return texts_.Netlist(); }

  // Texts given from now on that lie within `bytes` are named where they stand, not copied; the
  // table keeps `bytes` alive. For a batch run that merges a map file it has read whole: the
  // merged parts then take no memory of their own.
  void ShareBytes(SharedBytes bytes) { texts_.ShareBytes(std::move(bytes)); }

  // The Part column by ids of its texts, so that many changes can be kept and written back
  // without copying a text each time. An id names the same text as long as the table does not
  // take another table's cells; copies of the table share the ids made before the copy.
  TextId PartTextId(int row) const { return part_[row]; }
  // The id of `text` for Part cells: that of the text given to the column just before when it is
  // the same, else a new one.
  TextId KeepPartText(std::string_view text) { return SharedTextId(text, last_part_); }
  // Gives the Part cell of `row` the text of `id`, one of this table's.
  void SetPartTextId(int row, TextId id) { part_[row] = id; }
  // The FootPrint column by ids of its texts, as the Part column: rows given one id share one text.
  TextId FootprintTextId(int row) const { return footprint_[row]; }
  void SetFootprintTextId(int row, TextId id) { footprint_[row] = id; }
  // What the Part cell of `row` says, known without a look at its text: for passes over every
  // row, such as counting those without a part.
  PartState PartStateOf(int row) const { return states_[part_[row]]; }

 private:
  using Ref = CellTexts::Ref;

  // The id of `text` among the texts that rows share (the FootPrint and Part columns): `last`,
  // the id given last in that column, when `text` is that very text, else a new id, which
  // becomes `last`.
  TextId SharedTextId(std::string_view text, TextId& last);
  // SharedTextId of a text that is not the very one given last.
  TextId NewSharedTextId(std::string_view text, TextId& last);
  // Where a cell of its own keeps `text` (the RefDes and Remark columns): a span of the shared
  // bytes, or a copy, which is `last_copy` when that holds the same bytes.
  Ref CellTextRef(std::string_view text, Ref& last_copy);
  // SetCell of the No column.
  void SetNoCell(int row, std::string_view text);
  // The No cell of `row` and the text of the number `row`.
  std::string_view NoCell(int row) const;
  Ref NumberOf(int row) const;
  // Writes the digits of the numbers of block `block` of numbers_, which NumberRows left unwritten.
  void WriteNumbers(size_t block) const;

  CellTexts texts_;
  // Many rows share one footprint (every line of it and their continuation lines) and one part
  // (a pick names every row of a footprint), so those columns hold ids of shared texts.
  std::vector<TextId> footprint_;
  std::vector<TextId> part_;
  std::vector<Ref> shared_;        // by id; id 0 is the empty text
  std::vector<PartState> states_;  // by id, of the text as a Part cell
  TextId last_footprint_ = 0;
  TextId last_part_ = 0;
  // RefDes and Remark have a text of their own in every row.
  std::vector<Ref> refdes_;
  std::vector<Ref> remark_;
  Ref last_refdes_copy_;
  Ref last_remark_copy_;
  // The No column needs no storage per row: below no_cells_.size() rows have texts of their own,
  // rows from there up to numbered_end_ read their number (numbers_ holds "123...910..." of all),
  // and the rest are empty.
  std::vector<Ref> no_cells_;
  Ref last_no_copy_;
  int numbered_end_ = 0;
  Ref numbers_;
  // Where the digits of numbers_ go. They are written a block of kNumbersPerBlock numbers at a
  // time, when a No cell of the block is first read: a window that shows the first rows of a big
  // board touches the memory of those alone. A copy of the table shares that room, and writes the
  // same digits there should it come first.
  static constexpr int kNumbersPerBlock = 4096;
  char* number_digits_ = nullptr;
  mutable std::vector<bool> numbers_written_;  // by block
};

inline void ComponentTable::SetCell(int column, int row, std::string_view text) {
  switch (column) {
    case kFootPrint:
      footprint_[row] = SharedTextId(text, last_footprint_);
      return;
    case kPart:
      part_[row] = SharedTextId(text, last_part_);
      return;
    case kRefDes:
      refdes_[row] = CellTextRef(text, last_refdes_copy_);
      return;
    case kRemark:
      remark_[row] = CellTextRef(text, last_remark_copy_);
      return;
    default:
      SetNoCell(row, text);
  }
}

inline ComponentTable::TextId ComponentTable::SharedTextId(std::string_view text, TextId& last) {
  if (text.empty()) return 0;
  // Mostly the very text given last, as a reader hands on a footprint to the lines under it.
  const std::string_view kept = texts_.View(shared_[last]);
  if (kept.data() == text.data() && kept.size() == text.size()) return last;
  return NewSharedTextId(text, last);
}

inline ComponentTable::Ref ComponentTable::CellTextRef(std::string_view text, Ref& last_copy) {
  if (last_copy.size != 0 && texts_.View(last_copy) == text) return last_copy;
  const Ref ref = texts_.Keep(text);
  if (texts_.IsCopy(ref)) last_copy = ref;
  return ref;
}

inline std::string_view ComponentTable::Cell(int column, int row) const {
  switch (column) {
    case kFootPrint:
      return texts_.View(shared_[footprint_[row]]);
    case kPart:
      return texts_.View(shared_[part_[row]]);
    case kRefDes:
      return texts_.View(refdes_[row]);
    case kRemark:
      return texts_.View(remark_[row]);
    default:
      return NoCell(row);
  }
}

// The Part cell of a component without a part, as a netlist is read and as clearing leaves it.
inline constexpr std::string_view kNoPartMarker = " ";

// A Part cell that is empty or begins with a blank has no part yet.
inline bool HasNoPart(std::string_view part) { return part.empty() || part.front() == ' '; }

// A Part cell whose first three characters are "NEW" (case-sensitive) is marked NEW.
inline bool IsMarkedNew(std::string_view part) { return part.starts_with("NEW"); }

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

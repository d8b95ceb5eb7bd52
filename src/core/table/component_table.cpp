#include "core/table/component_table.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <utility>

#include "core/textfile/byte_hash.h"

namespace tavrino {

namespace {

// How many digits the numbers 1 .. n - 1 have together, written one after the other.
uint64_t DigitsBefore(int n) {
  uint64_t digits = 0;
  uint64_t low = 1;  // the first number of `width` digits
  for (int width = 1;; ++width) {
    const uint64_t end = low * 10;
    if (static_cast<uint64_t>(n) <= end) return digits + (static_cast<uint64_t>(n) - low) * width;
    digits += (end - low) * width;
    low = end;
  }
}

int DigitsOf(int n) {
  int digits = 1;
  for (; n >= 10; n /= 10) ++digits;
  return digits;
}

}  // namespace

ComponentTable::ComponentTable(int row_count) : ComponentTable(row_count, SharedBytes()) {}

ComponentTable::ComponentTable(int row_count, SharedBytes netlist)
    : texts_(std::move(netlist)), shared_(1), states_(1, PartState::kNoPart) {
  SetRowCount(row_count);
}

void ComponentTable::SetRowCount(int row_count) {
  const size_t rows = static_cast<size_t>(row_count < 1 ? 1 : row_count);
  footprint_.resize(rows);
  part_.resize(rows);
  refdes_.resize(rows);
  remark_.resize(rows);
  if (no_cells_.size() > rows) no_cells_.resize(rows);
  numbered_end_ = std::min(numbered_end_, static_cast<int>(rows));
}

void ComponentTable::SetNoCell(int row, std::string_view text) {
  // Rows up to this one take texts of their own in the No column, which they read until now.
  const Ref kept = CellTextRef(text, last_no_copy_);
  const size_t first_new = no_cells_.size();
  if (static_cast<size_t>(row) >= first_new) {
    no_cells_.resize(static_cast<size_t>(row) + 1);
    for (size_t r = first_new; r < static_cast<size_t>(row); ++r) {
      no_cells_[r] = NumberOf(static_cast<int>(r));
    }
  }
  no_cells_[row] = kept;
}

void ComponentTable::SetColumnTitles() {
  for (int column = 0; column < kColumnCount; ++column) SetCell(column, 0, kColumnTitles[column]);
}

void ComponentTable::NumberRows() {
  const int rows = RowCount();
  // The digits are written when a No cell is first read: a batch run never reads one.
  numbers_ = texts_.Allocate(DigitsBefore(rows), &number_digits_);
  numbers_written_.assign((rows + kNumbersPerBlock - 1) / kNumbersPerBlock, false);
  if (no_cells_.size() > 1) no_cells_.resize(1);
  numbered_end_ = rows;
}

void ComponentTable::WriteNumbers(size_t block) const {
  numbers_written_[block] = true;
  const int first = std::max(1, static_cast<int>(block) * kNumbersPerBlock);
  const int end = std::min(numbered_end_, static_cast<int>(block + 1) * kNumbersPerBlock);
  if (first >= end) return;
  char* to = number_digits_ + DigitsBefore(first);
  // Counted up digit by digit, as on paper: a division for each digit costs more.
  char number[16];  // its digits, most significant first
  size_t width = std::to_chars(number, number + sizeof number, first).ptr - number;
  for (int n = first; n < end; ++n) {
    // The next block's digits may be written already: only this number's bytes are copied.
    std::memcpy(to, number, width);
    to += width;
    size_t digit = width;
    while (digit > 0 && number[digit - 1] == '9') number[--digit] = '0';
    if (digit > 0) {
      ++number[digit - 1];
    } else {
      number[width++] = '0';  // 99 + 1: a 1 and as many 0s as there were 9s, and one more
      number[0] = '1';
    }
  }
}

ComponentTable::TextId ComponentTable::NewSharedTextId(std::string_view text, TextId& last) {
  if (SameBytes(texts_.View(shared_[last]), text)) return last;
  last = static_cast<TextId>(shared_.size());
  shared_.push_back(texts_.Keep(text));
  states_.push_back(HasNoPart(text)     ? PartState::kNoPart
                    : IsMarkedNew(text) ? PartState::kMarkedNew
                                        : PartState::kNamed);
  return last;
}

std::string_view ComponentTable::NoCell(int row) const {
  if (static_cast<size_t>(row) < no_cells_.size()) return texts_.View(no_cells_[row]);
  return texts_.View(NumberOf(row));
}

ComponentTable::Ref ComponentTable::NumberOf(int row) const {
  if (row < 1 || row >= numbered_end_) return {};
  const size_t block = static_cast<size_t>(row) / kNumbersPerBlock;
  if (!numbers_written_[block]) WriteNumbers(block);
  return {static_cast<uint32_t>(numbers_.offset + DigitsBefore(row)),
          static_cast<uint32_t>(DigitsOf(row))};
}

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
    const PartState state = table.PartStateOf(row);
    counts.marked_new += state == PartState::kMarkedNew;
    counts.no_part += state == PartState::kNoPart;
  }
  return counts;
}

}  // namespace tavrino

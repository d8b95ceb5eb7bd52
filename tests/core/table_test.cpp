/*
 * Checks the component table and the functions that read its part column, from the row count down
 * to the marks a cell can hold. The tests share one layout: row 0 is the header and data starts at
 * row 1. MakeTable supplies filled tables in that layout, which the tests then resize, overwrite
 * or hand to CountParts.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/table/component_table.h"
#include "support/tables.h"

namespace tavrino {
namespace {

using testing::AllCells;
using testing::MakeTable;

TEST(ComponentTableTest, NewTableHasEmptyCells) {
  const ComponentTable table(15);
  ASSERT_EQ(table.RowCount(), 15);
  for (const std::string& cell : AllCells(table)) EXPECT_EQ(cell, "");
  EXPECT_EQ(ComponentTable().RowCount(), 1);
}

TEST(ComponentTableTest, SetRowCountDropsAndAppendsRows) {
  // The three data rows land in rows 1 to 3 under the header, so cutting to 2 rows keeps the
  // header and P1 only.
  ComponentTable table = MakeTable({{"F1", "P1", " R1"}, {"F2", "P2", " R2"}, {"F3", "P3", " R3"}});
  table.SetRowCount(2);
  ASSERT_EQ(table.RowCount(), 2);
  EXPECT_EQ(table.Cell(kPart, 1), "P1");
  EXPECT_EQ(table.Cell(kRefDes, 0), "RefDes");

  table.SetRowCount(4);
  ASSERT_EQ(table.RowCount(), 4);
  EXPECT_EQ(table.Cell(kPart, 1), "P1");
  for (int column = 0; column < kColumnCount; ++column) {
    EXPECT_EQ(table.Cell(column, 2), "") << "a dropped row comes back empty";
    EXPECT_EQ(table.Cell(column, 3), "");
  }
}

TEST(PartMarkersTest, NoPartAndNew) {
  // HasNoPart goes by the first character: an empty text or a leading space means no part, a tab
  // does not. IsMarkedNew wants the capitals NEW at the very start, so " NEW" counts as no part
  // instead.
  const struct {
    std::string_view part;
    bool no_part;
    bool marked_new;
  } cases[] = {
      {"", true, false},       {" ", true, false},    {"  R12", true, false},
      {"   x", true, false},   {" NEW", true, false}, {"R12 ", false, false},
      {"\tx", false, false},   {"x", false, false},   {"NEW", false, true},
      {"NEWEST", false, true}, {"NEW1", false, true}, {"NEW  ", false, true},
      {"New", false, false},   {"new", false, false}, {"NE", false, false},
      {"N", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HasNoPart(c.part), c.no_part) << "'" << c.part << "'";
    EXPECT_EQ(IsMarkedNew(c.part), c.marked_new) << "'" << c.part << "'";
  }
}

TEST(CountPartsTest, CountsDataRowsOnly) {
  const PartCounts empty_rows = CountParts(ComponentTable(15));
  // 15 rows less the header leave 14 empty part cells.
  EXPECT_EQ(empty_rows.no_part, 14);
  EXPECT_EQ(empty_rows.marked_new, 0);

  const PartCounts header_only = CountParts(ComponentTable(1));
  EXPECT_EQ(header_only.no_part, 0);
  EXPECT_EQ(header_only.marked_new, 0);

  ComponentTable mixed = MakeTable({{"F", "", ""},
                                    {"F", " ", ""},
                                    {"F", "NEW", ""},
                                    {"F", "NEWER", ""},
                                    {"F", "New", ""},
                                    {"F", "7400", ""},
                                    {"F", " NEW", ""}});
  mixed.SetCell(kPart, 0, " ");  // row 0 is never counted, whatever it holds
  const PartCounts counts = CountParts(mixed);
  // "", " " and " NEW" have no part; "NEW" and "NEWER" are marked new; "New" and "7400" fall in
  // neither count.
  EXPECT_EQ(counts.no_part, 3);
  EXPECT_EQ(counts.marked_new, 2);

  mixed.SetCell(kPart, 0, "NEW");
  EXPECT_EQ(CountParts(mixed).marked_new, 2);
}

}  // namespace
}  // namespace tavrino

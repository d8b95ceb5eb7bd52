#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/netlist/netlist_reader.h"
#include "core/table/cell_texts.h"
#include "core/table/component_table.h"
#include "core/table/part_change.h"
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

TEST(ComponentTableTest, NumberedRowsAcrossRowCountsAndWrites) {
  ComponentTable table(12);
  table.SetColumnTitles();
  table.NumberRows();
  for (int row = 1; row < 12; ++row) EXPECT_EQ(table.Cell(kNo, row), std::to_string(row));
  EXPECT_EQ(table.Cell(kNo, 0), " No ");

  // A No cell written keeps the numbers of the rows before and after it.
  table.SetCell(kNo, 7, "seven");
  EXPECT_EQ(table.Cell(kNo, 6), "6");
  EXPECT_EQ(table.Cell(kNo, 7), "seven");
  EXPECT_EQ(table.Cell(kNo, 8), "8");

  // Rows dropped and appended again come back empty, in every column.
  table.SetRowCount(5);
  table.SetRowCount(12);
  EXPECT_EQ(table.Cell(kNo, 4), "4");
  for (int row = 5; row < 12; ++row) {
    for (int column = 0; column < kColumnCount; ++column) {
      EXPECT_EQ(table.Cell(column, row), "") << column << " " << row;
    }
  }
  table.NumberRows();
  EXPECT_EQ(table.Cell(kNo, 11), "11");
  EXPECT_EQ(table.Cell(kNo, 0), " No ");

  // Copies made before a number is read show the numbers too, whichever is read first, and
  // each keeps them when the other is gone.
  std::optional<ComponentTable> original(std::in_place, 1001);
  original->NumberRows();
  const ComponentTable copy = *original;
  const std::string_view from_original = original->Cell(kNo, 999);
  ComponentTable later_copy = *original;
  original.reset();
  EXPECT_EQ(copy.Cell(kNo, 1000), "1000");
  EXPECT_EQ(later_copy.Cell(kNo, 7), "7");
  EXPECT_EQ(from_original, "999");

  // Numbers of every width, up to the last row.
  ComponentTable big(100'002);
  big.NumberRows();
  for (int row : {1, 9, 10, 99, 100, 999, 1000, 9999, 10'000, 99'999, 100'000, 100'001}) {
    EXPECT_EQ(big.Cell(kNo, row), std::to_string(row));
  }
  EXPECT_EQ(big.Cell(kNo, 0), "");
}

// A view of a cell stays as it was, whatever is written into the table after it (other cells,
// the same cell, rows dropped), and a view of one row never shows another's text.
TEST(ComponentTableTest, NumbersReadInAnyOrderOnABigTable) {
  // The numbers of a big table are written as they are first read, a stretch at a time; read
  // from the last row up, each stretch must leave the ones after it as they were.
  ComponentTable table(10'050);
  table.NumberRows();
  const ComponentTable copy = table;
  std::vector<std::string_view> read(table.RowCount());
  for (int row = table.RowCount() - 1; row >= 1; --row) read[row] = table.Cell(kNo, row);
  for (int row = 1; row < table.RowCount(); ++row) {
    ASSERT_EQ(read[row], std::to_string(row)) << row;
  }
  for (int row = 1; row < table.RowCount(); row += 997) {
    ASSERT_EQ(copy.Cell(kNo, row), std::to_string(row)) << "the copy, row " << row;
  }
  EXPECT_EQ(table.Cell(kNo, 9'999), "9999");
  EXPECT_EQ(table.Cell(kNo, 10'000), "10000");
}

TEST(ComponentTableTest, ViewsOfCellsOutliveLaterWrites) {
  ComponentTable table(3);
  table.SetCell(kPart, 1, "LM358");
  table.SetCell(kRemark, 1, "first remark");
  const std::string_view part = table.Cell(kPart, 1);
  const std::string_view remark = table.Cell(kRemark, 1);
  // Far more than one block of the store: later texts go to new blocks, and old ones stay.
  table.SetRowCount(20'001);
  for (int row = 1; row < table.RowCount(); ++row) {
    const std::string text = "cell " + std::to_string(row) + std::string(row % 7, 'x');
    for (int column : {kFootPrint, kPart, kRefDes, kRemark}) table.SetCell(column, row, text);
  }
  table.SetRowCount(2);
  EXPECT_EQ(part, "LM358");
  EXPECT_EQ(remark, "first remark");
  EXPECT_EQ(table.Cell(kPart, 1), "cell 1x");
  EXPECT_EQ(table.Cell(kRemark, 0), "");
}

// Cells that name a netlist's bytes: a table lets go of the netlist it read before when it reads
// another, and a copy taken before keeps reading the first one.
TEST(ComponentTableTest, NetlistBytesReplacedUnderCopies) {
  auto first_bytes = std::make_shared<const std::string>("PARTS\nDIP14 = U1;a\n  U2;b\n");
  const std::weak_ptr<const std::string> first_alive = first_bytes;
  ComponentTable table(15);
  table.SetColumnTitles();
  ASSERT_EQ(ReadNetlist(SharedBytes(first_bytes, *first_bytes), table), 2);
  first_bytes.reset();
  const ComponentTable copy = table;

  ASSERT_EQ(ReadNetlist(SharedBytes(std::string("PARTS\nSO8 = R7\n")), table), 1);
  EXPECT_EQ(AllCells(table), (std::vector<std::string>{" No ", "FootPrint", "Part", "RefDes",
                                                       "Remark", "1", "SO8 ", " ", " R7", "  "}));
  EXPECT_FALSE(first_alive.expired()) << "the copy shares the first netlist";
  EXPECT_EQ(copy.Cell(kFootPrint, 2), "DIP14 ");
  EXPECT_EQ(copy.Cell(kRefDes, 2), " U2");
  EXPECT_EQ(copy.Cell(kRemark, 2), "b");

  // A netlist without components changes nothing, and the one read keeps the table's bytes.
  const SharedBytes none(std::string("no parts here\n"));
  EXPECT_EQ(ReadNetlist(none, table), 0);
  EXPECT_EQ(table.Netlist().View(), "PARTS\nSO8 = R7\n");
  EXPECT_EQ(table.Cell(kRefDes, 1), " R7");
}

// A copy and its original share the texts stored before the copy; what either writes later is
// its own, even while both store texts one after the other.
TEST(ComponentTableTest, CopiesAndMovesKeepTheirOwnCells) {
  ComponentTable original = testing::MakeTable({{"F1", "P1", " R1"}, {"F2", "P2", " R2"}});
  ComponentTable copy = original;
  for (int i = 0; i < 3000; ++i) {
    original.SetCell(kRemark, 1, "original " + std::to_string(i) + std::string(40, 'o'));
    copy.SetCell(kRemark, 1, "copy " + std::to_string(i) + std::string(40, 'c'));
  }
  EXPECT_EQ(original.Cell(kRemark, 1), "original 2999" + std::string(40, 'o'));
  EXPECT_EQ(copy.Cell(kRemark, 1), "copy 2999" + std::string(40, 'c'));
  EXPECT_EQ(copy.Cell(kPart, 2), "P2");

  ComponentTable assigned(4);
  assigned.SetCell(kPart, 1, "gone");
  assigned = copy;
  copy.SetCell(kPart, 2, "changed in the copy");
  EXPECT_EQ(assigned.Cell(kPart, 2), "P2");
  EXPECT_EQ(assigned.RowCount(), 3);

  const ComponentTable moved = std::move(original);
  EXPECT_EQ(moved.Cell(kRemark, 1), "original 2999" + std::string(40, 'o'));
  EXPECT_EQ(moved.Cell(kFootPrint, 2), "F2");
}

// What `name` writes into a cell in a round: as long as what another name of its length writes,
// so that two tables storing their texts in one place would overwrite each other's exactly.
std::string TextOf(std::string_view name, int column, int row, int round) {
  return std::string(name) + " " + std::to_string(column) + "/" + std::to_string(row) + "/" +
         std::to_string(round);
}

// Writes rounds of texts into every cell of `a` and `b` but their remarks, by turns, then checks
// that each table holds its own texts, and the remarks it had.
void ExpectWritesStayApart(ComponentTable& a, ComponentTable& b) {
  ASSERT_EQ(a.RowCount(), b.RowCount());
  const std::vector<std::string> remarks = testing::ColumnOf(a, kRemark);
  ASSERT_EQ(testing::ColumnOf(b, kRemark), remarks);
  const std::pair<ComponentTable*, std::string_view> tables[] = {{&a, "one"}, {&b, "two"}};
  constexpr int kRounds = 3;
  for (int round = 0; round < kRounds; ++round) {
    for (const auto& [table, name] : tables) {
      for (int row = 0; row < table->RowCount(); ++row) {
        for (int column : {kNo, kFootPrint, kPart, kRefDes}) {
          table->SetCell(column, row, TextOf(name, column, row, round));
        }
      }
    }
  }
  for (const auto& [table, name] : tables) {
    for (int row = 0; row < table->RowCount(); ++row) {
      for (int column : {kNo, kFootPrint, kPart, kRefDes}) {
        EXPECT_EQ(table->Cell(column, row), TextOf(name, column, row, kRounds - 1))
            << "table " << name << ", column " << column << ", row " << row;
      }
    }
    EXPECT_EQ(testing::ColumnOf(*table, kRemark), remarks) << "table " << name;
  }
}

// A copy and a table assigned another share the texts stored before; what each stores after is
// its own, however the two take turns, and an assigned table forgets the room it had.
TEST(ComponentTableTest, WritesAfterACopyOrAnAssignmentStayApart) {
  const std::vector<testing::RowCells> rows = {
      {"F1", "P1", " R1", "remark one"}, {"F2", "P2", " R2", "remark two"}, {"F3", "P3", " R3"}};
  {
    SCOPED_TRACE("a copy");
    ComponentTable original = MakeTable(rows);
    ComponentTable copy(original);
    ExpectWritesStayApart(copy, original);
  }
  {
    SCOPED_TRACE("an assignment to a new table");
    ComponentTable original = MakeTable(rows);
    ComponentTable assigned;
    assigned = original;
    ExpectWritesStayApart(assigned, original);
  }
  {
    SCOPED_TRACE("an assignment over a table with texts of its own");
    ComponentTable original = MakeTable(rows);
    ComponentTable assigned = MakeTable({{"G1", "Q1", " S1", "its own"}});
    for (int i = 0; i < 100; ++i) assigned.SetCell(kPart, 1, "its own part " + std::to_string(i));
    assigned = original;
    ExpectWritesStayApart(assigned, original);
  }
  {
    SCOPED_TRACE("a copy of an assigned table");
    ComponentTable original = MakeTable(rows);
    ComponentTable assigned = MakeTable({{"G1", "Q1", " S1"}});
    assigned = original;
    ComponentTable copy(assigned);
    ExpectWritesStayApart(copy, assigned);
    ExpectWritesStayApart(original, copy);
  }
}

// A cell far longer than a block of the store, given as a copy and read from a netlist, with and
// without a carriage return inside its line (which the reader takes out, so the cell is a copy).
TEST(ComponentTableTest, CellOf50Megabytes) {
  const std::string long_text(50 << 20, 'x');
  ComponentTable table(3);
  table.SetCell(kRemark, 1, long_text);
  table.SetCell(kRemark, 2, "short");
  EXPECT_EQ(table.Cell(kRemark, 1), long_text);
  EXPECT_EQ(table.Cell(kRemark, 2), "short");

  for (const std::string& middle : {std::string(), std::string("\r")}) {
    ComponentTable read(15);
    const std::string netlist = "PARTS\nSO8 = U1;" + long_text + middle + "y\n  U2;z\n";
    ASSERT_EQ(ReadNetlist(netlist, read), 2);
    EXPECT_EQ(read.Cell(kRemark, 1), long_text + "y");
    EXPECT_EQ(read.Cell(kRefDes, 2), " U2");
    EXPECT_EQ(read.Cell(kFootPrint, 2), "SO8 ");
  }
}

// The history's form of changes, over many steps of one table: doing and undoing them in any
// order gives the cells a model of strings gives, and a run of one name keeps one text.
TEST(ComponentTableTest, KeptChangesDoneAndUndoneManyTimes) {
  constexpr int kRows = 500;
  ComponentTable table(kRows + 1);
  std::vector<std::string> model(kRows + 1, "");
  struct Step {
    std::vector<PartChange> changes;
    std::vector<KeptPartChange> kept;
  };
  std::vector<Step> steps;
  for (int s = 0; s < 40; ++s) {
    Step step;
    for (int row = 1 + s % 3; row <= kRows; row += 1 + s % 5) {
      const std::string after =
          std::string(s % 2 ? "NAME_" : "R") + std::to_string(s % 2 ? s : row);
      step.changes.push_back({row, model[row], after});
      model[row] = after;
    }
    step.kept = KeepPartChanges(table, step.changes);
    ApplyPartChanges(table, step.kept, /*undo=*/false);
    steps.push_back(std::move(step));
  }
  const std::vector<std::string> done = testing::ColumnOf(table, kPart);
  EXPECT_EQ(done, std::vector<std::string>(model.begin() + 1, model.end()));
  // One name given to many rows is one text.
  const std::vector<KeptPartChange>& named = steps[1].kept;
  for (const KeptPartChange& change : named) EXPECT_EQ(change.after, named.front().after);

  for (int round = 0; round < 3; ++round) {
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
      ApplyPartChanges(table, step->kept, /*undo=*/true);
    }
    for (const std::string& part : testing::ColumnOf(table, kPart)) EXPECT_EQ(part, "");
    for (const Step& step : steps) ApplyPartChanges(table, step.kept, /*undo=*/false);
    EXPECT_EQ(testing::ColumnOf(table, kPart), done);
  }
  // The string form agrees.
  ComponentTable strings(kRows + 1);
  for (const Step& step : steps) ApplyPartChanges(strings, step.changes, /*undo=*/false);
  EXPECT_EQ(testing::ColumnOf(strings, kPart), done);
}

TEST(CellTextsTest, NetlistBytesAreNamedWhereTheyStand) {
  const SharedBytes netlist(std::string("PARTS\nSO8 = U1\n"));
  CellTexts texts(netlist);
  const std::string_view bytes = netlist.View();
  const CellTexts::Ref in_netlist = texts.Keep(bytes.substr(6, 3));
  EXPECT_FALSE(texts.IsCopy(in_netlist));
  EXPECT_EQ(texts.View(in_netlist).data(), bytes.data() + 6);
  const CellTexts::Ref copied = texts.Keep(std::string("SO8"));
  EXPECT_TRUE(texts.IsCopy(copied));
  EXPECT_EQ(texts.View(copied), "SO8");
  EXPECT_EQ(texts.View(texts.Keep("")), "");
  EXPECT_EQ(texts.View(CellTexts::Ref{}), "");
}

// Texts within shared bytes are named where they stand, in the table and its copies, for as long
// as they live; texts elsewhere are copied.
TEST(ComponentTableTest, SharedBytesAreNamedWhereTheyStand) {
  ComponentTable copy;
  std::string_view first_view;
  {
    ComponentTable table(4);
    const SharedBytes first(std::string(" U1=74HC00  :DIP14\r\n"));
    first_view = first.View();
    table.ShareBytes(first);
    table.SetCell(kPart, 1, first_view.substr(4, 6));
    table.SetCell(kPart, 2, std::string("typed"));
    const SharedBytes second(std::string(" U2=NE555  :SO8\r\n"));
    table.ShareBytes(second);
    table.SetCell(kPart, 3, second.View().substr(4, 5));
    EXPECT_EQ(table.Cell(kPart, 1).data(), first_view.data() + 4);
    EXPECT_EQ(table.Cell(kPart, 3).data(), second.View().data() + 4);
    copy = table;
  }
  // The bytes outlive the table that shared them.
  EXPECT_EQ(copy.Cell(kPart, 1), "74HC00");
  EXPECT_EQ(copy.Cell(kPart, 1).data(), first_view.data() + 4);
  EXPECT_EQ(copy.Cell(kPart, 2), "typed");
  EXPECT_EQ(copy.Cell(kPart, 3), "NE555");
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

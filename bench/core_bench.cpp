// The core on boards of 10,000, 100,000 and 200,000 components: what "Open NET", "Save ALT",
// "Load MPF" (with its revision report), "Save MPF", the recount, a part pick, "Find NoParts",
// "Apply rules" and "Save rules" cost without the window, and the comparison of a merged revision
// with the earlier netlist.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "boards.h"
#include "core/editing/part_assignment.h"
#include "core/editing/row_search.h"
#include "core/mapfile/map_file.h"
#include "core/mapfile/revision_report.h"
#include "core/netlist/alt_writer.h"
#include "core/netlist/netlist_reader.h"
#include "core/revision/revision_comparison.h"
#include "core/rules/part_rules.h"
#include "core/rules/proven_rules.h"
#include "core/table/component_table.h"
#include "support/scan_merge.h"

namespace tavrino::bench {
namespace {

int Components(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

// 1. "Open NET" without the window: the netlist bytes into a new table.
void BM_ReadNetlist(benchmark::State& state) {
  const Board& board = BoardOf(Components(state));
  for (auto _ : state) {
    ComponentTable table(15);
    const int rows = ReadNetlist(SharedBytes(nullptr, board.netlist), table);
    if (rows != board.components) state.SkipWithError("wrong number of rows");
    benchmark::DoNotOptimize(table);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(board.netlist.size()));
  state.SetItemsProcessed(state.iterations() * board.components);
}
BENCHMARK(BM_ReadNetlist)->Apply(BoardSizes)->Apply(TimedLikeTheRest);

// 2. "Save ALT" without the window: the netlist and the table into the ALT bytes.
void BM_WriteAltNetlist(benchmark::State& state) {
  const Board& board = BoardOf(Components(state));
  const ComponentTable& table = MergedTableOf(board.components);
  int64_t bytes = 0;
  for (auto _ : state) {
    std::string alt;
    WriteAltNetlist(board.netlist, table, alt);
    bytes += static_cast<int64_t>(alt.size());
    benchmark::DoNotOptimize(alt.data());
  }
  state.SetBytesProcessed(bytes);
  state.SetItemsProcessed(state.iterations() * board.components);
}
BENCHMARK(BM_WriteAltNetlist)->Apply(BoardSizes)->Apply(TimedLikeTheRest);

// 3. "Load MPF" without the window, into the table as "Open NET" left it. Copying that table
// for each run is not timed.
void BM_MergeMapFile(benchmark::State& state) {
  const Board& board = BoardOf(Components(state));
  ComponentTable opened(15);
  ReadNetlist(SharedBytes(nullptr, board.netlist), opened);
  for (auto _ : state) {
    state.PauseTiming();
    ComponentTable table = opened;
    state.ResumeTiming();
    const std::vector<MapLineProblem> problems = MergeMapFile(board.map, table);
    benchmark::DoNotOptimize(problems.data());
    state.PauseTiming();
    table = ComponentTable();  // its cells are freed untimed as well
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(board.map.size()));
  state.SetItemsProcessed(state.iterations() * board.map_lines);
}
BENCHMARK(BM_MergeMapFile)->Apply(BoardSizes)->Apply(TimedLikeTheRest);

// 9. The same merge done the plain way, every map line scanning the table from row 1, beside
// the indexed one on the same data. Both must leave the same table.
void BM_ScanMergeMapFile(benchmark::State& state) {
  const Board& board = BoardOf(Components(state));
  ComponentTable opened(15);
  ReadNetlist(SharedBytes(nullptr, board.netlist), opened);
  if (board.components <= 10'000) {
    ComponentTable indexed = opened;
    ComponentTable scanned = opened;
    const auto indexed_problems = MergeMapFile(board.map, indexed);
    const auto scanned_problems = testing::ScanMergeMapFile(board.map, scanned);
    bool same = indexed_problems.size() == scanned_problems.size();
    for (size_t i = 0; same && i < indexed_problems.size(); ++i) {
      same = indexed_problems[i].line_number == scanned_problems[i].line_number &&
             indexed_problems[i].kind == scanned_problems[i].kind;
    }
    for (int row = 1; same && row < indexed.RowCount(); ++row) {
      same = indexed.Cell(kPart, row) == scanned.Cell(kPart, row);
    }
    if (!same) {
      state.SkipWithError("the indexed merge and the scan disagree");
      return;
    }
  }
  for (auto _ : state) {
    state.PauseTiming();
    ComponentTable table = opened;
    state.ResumeTiming();
    const std::vector<MapLineProblem> problems = testing::ScanMergeMapFile(board.map, table);
    benchmark::DoNotOptimize(problems.data());
    state.PauseTiming();
    table = ComponentTable();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(board.map.size()));
  state.SetItemsProcessed(state.iterations() * board.map_lines);
}
BENCHMARK(BM_ScanMergeMapFile)->Arg(10'000)->Apply(TimedLikeTheRest);
// One pass takes half a minute here: one is enough, whatever repetitions are asked for.
BENCHMARK(BM_ScanMergeMapFile)
    ->Arg(100'000)
    ->Iterations(1)
    ->Repetitions(1)
    ->Apply(TimedLikeTheRest);

// 4. "Save MPF" without the window: the table into the map bytes.
void BM_WriteMapFile(benchmark::State& state) {
  const ComponentTable& table = MergedTableOf(Components(state));
  int64_t bytes = 0;
  for (auto _ : state) {
    std::string map;
    WriteMapFile(table, map);
    bytes += static_cast<int64_t>(map.size());
    benchmark::DoNotOptimize(map.data());
  }
  state.SetBytesProcessed(bytes);
  state.SetItemsProcessed(state.iterations() * (table.RowCount() - 1));
}
BENCHMARK(BM_WriteMapFile)->Apply(BoardSizes)->Apply(TimedLikeTheRest);

// 5. The counting of UpdateCounts.
void BM_CountParts(benchmark::State& state) {
  const ComponentTable& table = MergedTableOf(Components(state));
  for (auto _ : state) {
    const PartCounts counts = CountParts(table);
    benchmark::DoNotOptimize(counts);
  }
  state.SetItemsProcessed(state.iterations() * (table.RowCount() - 1));
}
BENCHMARK(BM_CountParts)->Apply(BoardSizes)->Apply(TimedLikeTheRest);

// 6. A part file picked on the FootPrint cell of row 1: every row is compared, and the rows of
// its footprint make the changes of the pick.
void BM_NameByFootprint(benchmark::State& state) {
  const ComponentTable& table = MergedTableOf(Components(state));
  for (auto _ : state) {
    const std::vector<PartChange> changes = NameByFootprint(table, 1, "RES_10K_1%");
    benchmark::DoNotOptimize(changes.data());
  }
  state.SetItemsProcessed(state.iterations() * (table.RowCount() - 1));
}
BENCHMARK(BM_NameByFootprint)->Apply(BoardSizes)->Apply(TimedLikeTheRest);

// 7. "Find NoParts" clicked until it comes back to the top: one pass over the table.
void BM_FindNoPartPass(benchmark::State& state) {
  const ComponentTable& table = MergedTableOf(Components(state));
  auto no_part = [](const ComponentTable& t, int row) { return HasNoPart(t.Cell(kPart, row)); };
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    // Until the search wraps around to the top.
    for (int row = 0, next; (next = FindNextRow(table, row, no_part)) > row; row = next) ++hits;
    benchmark::DoNotOptimize(hits);
  }
  state.counters["no_part_rows"] = hits;
  state.SetItemsProcessed(state.iterations() * (table.RowCount() - 1));
}
BENCHMARK(BM_FindNoPartPass)->Apply(BoardSizes)->Apply(TimedLikeTheRest);

// 10. "Load MPF" with its revision report: the merge's changes and the report, the table only
// read, the report's text written.
void BM_MergeMapFileWithReport(benchmark::State& state) {
  const Board& board = BoardOf(Components(state));
  ComponentTable opened(15);
  ReadNetlist(SharedBytes(nullptr, board.netlist), opened);
  for (auto _ : state) {
    const RevisionMerge revision = MergeMapFileWithReport(board.map, opened);
    std::string text;
    WriteRevisionReport(revision.report, "board.net", "board.mpf", text);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(board.map.size()));
  state.SetItemsProcessed(state.iterations() * board.map_lines);
}
BENCHMARK(BM_MergeMapFileWithReport)->Apply(BoardSizes)->Apply(TimedLikeTheRest);

constexpr int kRules = 10'000;

const std::string& RulesFile() {
  static const std::string rules = MakeRulesFile(kRules);
  return rules;
}

// 11. A rules file of 10,000 rules read.
void BM_ReadPartRules(benchmark::State& state) {
  const std::string& file = RulesFile();
  for (auto _ : state) {
    const PartRules rules = ReadPartRules(file);
    if (rules.rules.size() != kRules) state.SkipWithError("wrong number of rules");
    benchmark::DoNotOptimize(rules.rules.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
  state.SetItemsProcessed(state.iterations() * kRules);
}
BENCHMARK(BM_ReadPartRules)->Arg(kRules)->Apply(TimedLikeTheRest);

// 12. "Apply rules": the 10,000 rules applied to the table as "Open NET" left it, every row
// without a part; nearly every row is named.
void BM_ApplyPartRules(benchmark::State& state) {
  const Board& board = BoardOf(Components(state));
  ComponentTable opened(15);
  ReadNetlist(SharedBytes(nullptr, board.netlist), opened);
  const std::vector<PartRule> rules = ReadPartRules(RulesFile()).rules;
  size_t named = 0;
  for (auto _ : state) {
    const std::vector<PartChange> changes = ApplyPartRules(opened, rules);
    named = changes.size();
    benchmark::DoNotOptimize(changes.data());
  }
  state.counters["named_rows"] = static_cast<double>(named);
  state.SetItemsProcessed(state.iterations() * board.components);
}
BENCHMARK(BM_ApplyPartRules)->Apply(BoardSizes)->Apply(TimedLikeTheRest);

// 13. "Save rules": the rules the table proves after "Load MPF" and "Apply rules", written over
// the 10,000-rule file.
void BM_SaveRules(benchmark::State& state) {
  const ComponentTable& merged = MergedTableOf(Components(state));
  ComponentTable table = merged;
  ApplyPartChanges(table, ApplyPartRules(table, ReadPartRules(RulesFile()).rules), false);
  for (auto _ : state) {
    const ProvenRules proven = ProveRules(table);
    std::string file;
    WriteRulesFile(RulesFile(), proven.rules, file);
    benchmark::DoNotOptimize(file.data());
  }
  state.SetItemsProcessed(state.iterations() * (table.RowCount() - 1));
}
BENCHMARK(BM_SaveRules)->Apply(BoardSizes)->Apply(TimedLikeTheRest);

// A later revision of each board, 1 in 200 of its components renumbered (1,000 of 200,000) and
// 20 values changed, read and merged with the earlier revision's map, as "Load MPF" leaves it.
struct MergedRevision {
  RenumberedRevision files;
  ComponentTable table;
  RevisionReport report;
};

const MergedRevision& MergedRevisionOf(int components) {
  static std::map<int, std::unique_ptr<MergedRevision>> revisions;
  std::unique_ptr<MergedRevision>& revision = revisions[components];
  if (!revision) {
    revision = std::make_unique<MergedRevision>();
    revision->files = MakeRenumberedRevision(components, components / 200, 20);
    revision->table = ComponentTable(15);
    ReadNetlist(SharedBytes(nullptr, revision->files.netlist), revision->table);
    RevisionMerge merge = MergeMapFileWithReport(revision->files.earlier_map, revision->table);
    ApplyPartChanges(revision->table, merge.merge.changes, /*undo=*/false);
    revision->report = std::move(merge.report);
  }
  return *revision;
}

// 14. "Compare with the earlier netlist" after that merge: the earlier netlist's PARTS and both
// netlists' NETS read, the values changed and the renumbered components found.
void BM_CompareWithEarlier(benchmark::State& state) {
  const MergedRevision& revision = MergedRevisionOf(Components(state));
  RevisionComparison comparison;
  for (auto _ : state) {
    comparison = CompareWithEarlier(revision.files.earlier_netlist, revision.files.netlist,
                                    revision.table, revision.report);
    benchmark::DoNotOptimize(comparison.renumbered.data());
  }
  state.counters["renumbered"] = static_cast<double>(comparison.renumbered.size());
  state.counters["ambiguous"] = static_cast<double>(comparison.ambiguous.size());
  state.counters["value_changes"] = static_cast<double>(comparison.value_changes.size());
  state.SetBytesProcessed(
      state.iterations() *
      static_cast<int64_t>(revision.files.earlier_netlist.size() + revision.files.netlist.size()));
  state.SetItemsProcessed(state.iterations() * revision.files.components);
}
BENCHMARK(BM_CompareWithEarlier)->Apply(BoardSizes)->Apply(TimedLikeTheRest);

}  // namespace
}  // namespace tavrino::bench

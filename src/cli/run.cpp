#include "cli/run.h"

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/mapfile/map_file.h"
#include "core/mapfile/revision_report.h"
#include "core/netlist/alt_writer.h"
#include "core/rules/part_rules.h"
#include "core/rules/proven_rules.h"
#include "core/session/board_session.h"
#include "core/session/board_texts.h"
#include "core/table/component_table.h"
#include "core/table/part_change.h"
#include "core/textfile/file_names.h"
#include "core/textfile/text_encoding.h"
#include "fileio/file_io.h"
#include "fileio/process_io.h"

namespace tavrino::cli {
namespace {

int FileError(const FileResult& result) {
  std::string message = "tavrino-cli: ";
  message.append(tavrino::FailureHeadline(result.status)).append(": ");
  message.append(tavrino::FailureDetail(result)).append("\n");
  PrintToStandardError(message);
  return kFileFailed;
}

FileResult ReadInput(const std::string& path, tavrino::InputFile& input) {
  return path == kStandardStream ? input.OpenStandardInput() : input.Open(path);
}

FileResult StageOutput(const std::string& path, const tavrino::WritePieces& write,
                       tavrino::FileSaves& saves) {
  if (!IsStandardOutput(path)) return saves.Stage(path, write);
  std::string bytes;
  write([&bytes](std::string_view piece) { bytes.append(piece); });
  saves.StageStandardOutput(bytes);
  return {tavrino::FileStatus::kDone, path, {}};
}

FileResult StageOutput(const std::string& path, std::string_view bytes, tavrino::FileSaves& saves) {
  return StageOutput(
      path, [bytes](const tavrino::PutPiece& put) { put(bytes); }, saves);
}

// Problem lines name the file as it was given and the line by its number, so that editors and
// CI logs can jump to it.
void ReportMapProblems(const std::string& map_path,
                       const std::vector<tavrino::MapLineProblem>& problems) {
  PrintToStandardError(tavrino::MapProblemLines(map_path, problems));
}

void ReportRuleProblems(const std::string& rules_path,
                        const std::vector<tavrino::RuleLineProblem>& problems) {
  PrintToStandardError(tavrino::RuleProblemLines(rules_path, problems));
}

// What the rules did and found, for the summary.
struct RulesSummary {
  int named = 0;
  int named_new = 0;  // of them, rows that were NEW
  tavrino::RulesSave saved;
};

std::string Summary(const ComponentTable& table, int components, tavrino::PartCounts counts,
                    const Options& options, const RulesSummary& rules,
                    const std::optional<tavrino::RevisionComparison>& comparison) {
  std::string out;
  out.append(tavrino::ComponentsCount(components)).append("\n");
  out.append(tavrino::NoPartsCount(counts.no_part)).append("\n");
  out.append(tavrino::NewCount(counts.marked_new)).append("\n");
  if (comparison) {
    out.append(tavrino::ValueChangedCount(*comparison)).append("\n");
    out.append(tavrino::RenumberedCount(*comparison)).append("\n");
  }
  if (!options.rules.empty()) {
    out.append("Named by rules :").append(std::to_string(rules.named));
    out.append(tavrino::NamedNewSuffix(rules.named_new)).append("\n");
  }
  if (!options.save_rules.empty()) {
    out.append("Rules saved :").append(std::to_string(rules.saved.update.rules)).append(" ");
    out.append(tavrino::RulesSaveCounts(rules.saved)).append("\n");
  }
  for (int row = 1; row < table.RowCount(); ++row) {
    if (tavrino::IsStillToDo(table.PartStateOf(row))) {
      out.append(tavrino::RowToDoLine(table, row)).append("\n");
    }
  }
  if (comparison) out.append(tavrino::ComparisonLines(*comparison, table));
  for (const tavrino::LeftOutRule& left_out : rules.saved.left_out) {
    out.append(tavrino::LeftOutLine(left_out)).append("\n");
  }
  return out;
}

// Read byte by byte, UTF-16 would be a file without a PARTS section or a map whose every line
// fails, and any text file would pass as a board of no components (and a CI gate with it): such
// a file is refused as a whole, before anything is written.
int Refuse(const std::string& refusal) {
  PrintToStandardError("tavrino-cli: " + refusal + "\n");
  return kFileFailed;
}

// The earlier netlist, when one is given and can be read: its bytes, else why not, told on
// standard error. A bad earlier netlist fails nothing: the maps merge as they would without it.
struct Earlier {
  tavrino::InputFile file;
  bool readable = false;
};

void ReportNotCompared(std::string_view reason) {
  PrintToStandardError("tavrino-cli: " + tavrino::EarlierNotCompared(reason) + "\n");
}

void ReadEarlier(const Options& options, Earlier& earlier) {
  if (options.earlier.empty()) return;
  if (FileResult read = ReadInput(options.earlier, earlier.file); !read.ok()) {
    std::string reason(tavrino::FailureHeadline(read.status));
    reason.append(": ").append(tavrino::FailureDetail(read));
    ReportNotCompared(reason);
    return;
  }
  earlier.readable = true;
}

// Merges each map in turn, with the revision report of each when one is asked for, and compares
// the revision each map leaves with the earlier netlist when there is one; `comparison` is the
// last map's. The merged parts are named where they stand in the maps, which `map_files` keeps
// open for as long as the table lives.
int MergeMaps(const Options& options, std::string_view netlist, Earlier& earlier,
              ComponentTable& table, std::deque<tavrino::InputFile>& map_files, std::string& report,
              std::optional<tavrino::RevisionComparison>& comparison) {
  for (const std::string& map_path : options.maps) {
    tavrino::InputFile& map = map_files.emplace_back();
    if (FileResult read = ReadInput(map_path, map); !read.ok()) return FileError(read);
    if (auto refusal = tavrino::RefuseText(map_path, map.Bytes())) return Refuse(*refusal);
    std::vector<tavrino::MapLineProblem> problems;
    if (options.report.empty() && !earlier.readable) {
      table.ShareBytes(tavrino::SharedBytes(nullptr, map.Bytes()));
      problems = tavrino::MergeMapFile(map.Bytes(), table);
    } else {
      tavrino::RevisionMerge revision = tavrino::MergeMapFileWithReport(map.Bytes(), table);
      tavrino::ApplyPartChanges(table, revision.merge.changes, /*undo=*/false);
      problems = std::move(revision.merge.problems);
      if (earlier.readable) {
        tavrino::EarlierComparison compared = tavrino::CompareRevision(
            options.earlier, earlier.file.Bytes(), netlist, table, revision.report);
        if (compared.refusal) {
          ReportNotCompared(*compared.refusal);
          earlier.readable = false;
        } else {
          comparison = std::move(compared.comparison);
          if (options.carry_renumbered) {
            tavrino::ApplyPartChanges(table, tavrino::CarryRenumbered(table, *comparison),
                                      /*undo=*/false);
          }
        }
      }
      if (!options.report.empty()) {
        if (!report.empty()) report.append("\r\n");
        report.append(
            earlier.readable
                ? tavrino::RevisionReportText(revision.report, options.netlist, map_path,
                                              *comparison, options.earlier, table)
                : tavrino::RevisionReportText(revision.report, options.netlist, map_path));
      }
    }
    if (!options.quiet) ReportMapProblems(map_path, problems);
  }
  return kDone;
}

// Applies the rules files in the order given: each names only the components still without a
// part, so an earlier file's rules win. Rules that contradict each other end the run before
// anything is written.
int ApplyRules(const Options& options, ComponentTable& table, RulesSummary& summary) {
  for (const std::string& rules_path : options.rules) {
    tavrino::InputFile file;
    if (FileResult read = ReadInput(rules_path, file); !read.ok()) return FileError(read);
    if (auto refusal = tavrino::RefuseText(rules_path, file.Bytes())) return Refuse(*refusal);
    const tavrino::RulesApplication rules = tavrino::ApplyRulesFile(file.Bytes(), table);
    if (!options.quiet) ReportRuleProblems(rules_path, rules.problems);
    if (!rules.conflicts.empty()) {
      PrintToStandardError(
          tavrino::RuleConflictLines("tavrino-cli: ", rules_path, rules.conflicts));
      return kFileFailed;
    }
    tavrino::ApplyPartChanges(table, rules.changes, /*undo=*/false);
    summary.named += static_cast<int>(rules.changes.size());
    summary.named_new += rules.marked_new;
  }
  return kDone;
}

// The rules file that --save-rules writes: the rules the table proves, merged with those of the
// file it replaces.
int MakeRulesFile(const Options& options, const ComponentTable& table, RulesSummary& summary) {
  std::string existing;
  if (!IsStandardOutput(options.save_rules)) {
    if (FileResult read = tavrino::ReadFileToReplace(options.save_rules, existing); !read.ok()) {
      return FileError(read);
    }
    // Merged byte by byte, UTF-16 rules would be kept as lines that hold no rule, and the
    // proven ones appended in another encoding.
    if (auto refusal = tavrino::RefuseText(options.save_rules, existing)) return Refuse(*refusal);
  }
  summary.saved = tavrino::SaveRulesFile(table, existing);
  return kDone;
}

}  // namespace

int Run(const Options& options) {
  // Refused before anything is read or written: the output would destroy the only copy of
  // the netlist that the run reads from.
  for (const auto& [name, output] : OutputsOf(options)) {
    if (!output->empty() && !IsStandardOutput(*output) && options.netlist != kStandardStream &&
        tavrino::IsSameFile(*output, options.netlist)) {
      return Refuse(tavrino::OverNetlistRefusal(*output));
    }
  }
  // Nor may one output replace another: the run would end well with one of them lost.
  const auto outputs = OutputsOf(options);
  for (size_t i = 0; i < outputs.size(); ++i) {
    const std::string& first = *outputs[i].second;
    if (first.empty() || IsStandardOutput(first)) continue;
    for (size_t j = i + 1; j < outputs.size(); ++j) {
      const std::string& second = *outputs[j].second;
      if (second.empty() || IsStandardOutput(second) || !tavrino::IsOneOutputFile(first, second)) {
        continue;
      }
      return Refuse(tavrino::OneFileRefusal(outputs[i].first, outputs[j].first, second));
    }
  }

  tavrino::InputFile netlist_file;
  if (FileResult read = ReadInput(options.netlist, netlist_file); !read.ok()) {
    return FileError(read);
  }
  const std::string_view netlist = netlist_file.Bytes();
  // The cells point into the netlist and the maps as they were mapped: the files outlive the
  // table.
  std::deque<tavrino::InputFile> map_files;
  ComponentTable table(1);
  const tavrino::NetlistReading reading =
      tavrino::ReadBoardNetlist(options.netlist, tavrino::SharedBytes(nullptr, netlist), table);
  if (reading.refusal) return Refuse(*reading.refusal);
  const int components = reading.components;

  Earlier earlier;
  ReadEarlier(options, earlier);
  std::string report;
  std::optional<tavrino::RevisionComparison> comparison;
  if (int status = MergeMaps(options, netlist, earlier, table, map_files, report, comparison);
      status != kDone) {
    return status;
  }
  RulesSummary rules;
  if (int status = ApplyRules(options, table, rules); status != kDone) return status;
  if (!options.save_rules.empty()) {
    if (int status = MakeRulesFile(options, table, rules); status != kDone) {
      return status;
    }
  }

  // All outputs are replaced or none: a map saved beside an ALT that could not be would no
  // longer describe the board in use. Both files are written as they are made, a piece at a
  // time.
  tavrino::FileSaves saves;
  if (!options.alt.empty()) {
    const auto write = [&](const tavrino::PutPiece& put) {
      tavrino::WriteAltNetlist(netlist, table, put);
    };
    if (FileResult staged = StageOutput(options.alt, write, saves); !staged.ok()) {
      return FileError(staged);
    }
  }
  if (!options.save_map.empty()) {
    const auto write = [&table](const tavrino::PutPiece& put) {
      tavrino::WriteMapFile(table, put);
    };
    if (FileResult staged = StageOutput(options.save_map, write, saves); !staged.ok()) {
      return FileError(staged);
    }
  }
  if (!options.report.empty()) {
    if (FileResult staged = StageOutput(options.report, report, saves); !staged.ok()) {
      return FileError(staged);
    }
  }
  if (!options.save_rules.empty()) {
    if (FileResult staged = StageOutput(options.save_rules, rules.saved.bytes, saves);
        !staged.ok()) {
      return FileError(staged);
    }
  }
  // Made while the disk takes the files staged, and printed once they are in place.
  const tavrino::PartCounts counts = tavrino::CountParts(table);
  std::string summary;
  if (!options.quiet) summary = Summary(table, components, counts, options, rules, comparison);
  if (FileResult written = saves.Commit(); !written.ok()) return FileError(written);

  if (!options.quiet) {
    // Standard output carries the file written to it and nothing else.
    bool output_taken = false;
    for (const auto& [name, output] : OutputsOf(options)) output_taken |= IsStandardOutput(*output);
    if (output_taken) {
      PrintToStandardError(summary);
    } else if (int status = PrintToStandardOutput(summary); status != kDone) {
      return status;
    }
  }
  const size_t values_changed =
      options.check_values && comparison ? comparison->value_changes.size() : 0;
  if (options.check && counts.no_part + counts.marked_new + values_changed > 0) {
    return kNeedsAttention;
  }
  return kDone;
}

// Scripts read the summary and the help from standard output, so a failed write of them fails
// the run like that of a file.
int PrintToStandardOutput(std::string_view text) {
  const FileResult result = tavrino::WriteText(tavrino::TextStream::kOutput, text);
  return result.ok() ? kDone : FileError(result);
}

// Errors are the last thing a run says: a failure to write them has nobody left to be told.
void PrintToStandardError(std::string_view text) {
  (void)tavrino::WriteText(tavrino::TextStream::kError, text);
}

}  // namespace tavrino::cli

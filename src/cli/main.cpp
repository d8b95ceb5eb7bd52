// tavrino-cli: the netlist conversion of the window, for scripts and CI jobs.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/mapfile/map_file.h"
#include "core/mapfile/revision_report.h"
#include "core/netlist/alt_writer.h"
#include "core/netlist/netlist_reader.h"
#include "core/rules/part_rules.h"
#include "core/rules/proven_rules.h"
#include "core/table/component_table.h"
#include "core/table/part_change.h"
#include "core/textfile/file_names.h"
#include "core/textfile/text_encoding.h"
#include "core/textfile/text_lines.h"
#include "fileio/file_io.h"
#include "fileio/process_io.h"

namespace {

using tavrino::ComponentTable;
using tavrino::FileResult;

constexpr int kDone = 0;
constexpr int kFileFailed = 1;
constexpr int kUsage = 2;
constexpr int kNeedsAttention = 3;

// The help speaks the language of the system it runs on: a Windows user types cmd's commands at
// cmd's prompt, asks for help with /? and writes to NUL rather than /dev/null.
#ifdef _WIN32
constexpr std::string_view kStandardStreamsHelp =
    "read from standard input (once), as is a --rules FILE of \"-\". A FILE of \"-\"\n"
    "for --alt, --save-map, --report or --save-rules is written to standard output\n"
    "(one of them); the summary then goes to standard error.\n";
constexpr std::string_view kOutputsHelp =
    "components. A regular output file is replaced only once every byte is on disk,\n"
    "so a failed write leaves the old file as it was; a device such as NUL is\n"
    "written into, never replaced. When one output cannot be written, none is\n"
    "replaced. An output that is the netlist itself is refused.\n";
constexpr std::string_view kHelpOption = "  -h, --help, /?        print this help and exit\n";
constexpr std::string_view kPrompt = "    > tavrino-cli.exe ";
constexpr std::string_view kPipeExample =
    "    > type board.net | tavrino-cli.exe - --map board.mpf --alt - > board.alt\n";
#else
constexpr std::string_view kStandardStreamsHelp =
    "read from standard input (once), as is a --rules FILE of \"-\". A FILE of \"-\"\n"
    "or /dev/stdout for --alt, --save-map, --report or --save-rules is written to\n"
    "standard output (one of them); the summary then goes to standard error.\n";
constexpr std::string_view kOutputsHelp =
    "components. A regular output file is replaced only once every byte is on disk,\n"
    "so a failed write leaves the old file as it was; a device or a FIFO is written\n"
    "into, never replaced. When one output cannot be written, none is replaced. An\n"
    "output that is the netlist itself is refused.\n";
constexpr std::string_view kHelpOption = "  -h, --help            print this help and exit\n";
constexpr std::string_view kPrompt = "    $ tavrino-cli ";
constexpr std::string_view kPipeExample =
    "    $ cat board.net | tavrino-cli - --map board.mpf --alt - > board.alt\n";
#endif

// Kept within 80 columns and laid out as help2man reads it: "Options:" and "Examples:" head
// their sections of the manual page, and "Exit status:" one of its own (through
// packaging/help_for_manual_page.sh); "$ " marks a command.
std::string HelpText() {
  std::string help =
      "Usage: tavrino-cli [OPTION]... NETLIST\n"
      "Read the OrCAD netlist NETLIST, merge map files into its components and write\n"
      "the P-CAD ALT netlist and the map file, byte for byte as the Tavrino window\n"
      "does.\n"
      "\n"
      "Options and NETLIST may come in any order; \"--\" ends the options, so that\n"
      "\"-- -x.net\" reads a netlist named -x.net. A NETLIST or --map FILE of \"-\" is\n";
  help.append(kStandardStreamsHelp);
  help.append(
      "\n"
      "NETLIST must have a line beginning with PARTS, or the run ends with status 1\n"
      "and writes nothing; a PARTS section without components is a netlist of 0\n");
  help.append(kOutputsHelp);
  help.append(
      "\n"
      "The summary counts the components, those without a part and those marked NEW,\n"
      "then lists each of them with its remark (the value) when it has one, as\n"
      "\"no part: row 4 U1 SO8 (LM358)\" or \"NEW: row 2 U2 DIP14\". Map lines that\n"
      "could not be read are reported on standard error, each as FILE:LINE: and the\n"
      "reason, and so are components a map names that are gone from NETLIST\n"
      "(\"board.mpf:50: C45 gone from the netlist\"); neither fails the run.\n"
      "\n"
      "A rules FILE names parts by footprint and remark (the value), one rule a line:\n"
      "FOOTPRINT<TAB>REMARK<TAB>PART. A REMARK of * matches any remark, an empty one\n"
      "no remark; a rule with the component's own remark wins over *. Lines that\n"
      "begin with # are comments; other lines that hold no rule are reported on\n"
      "standard error as FILE:LINE: and the reason, and skipped. With --rules the\n"
      "summary says how many components the rules named (\"Named by rules :2\"), and\n"
      "with --save-rules how many rules were saved (\"Rules saved :4 (1 new, ...)\"),\n"
      "then lists each footprint and remark whose components do not all have the\n"
      "same part (\"left out: ...\").\n"
      "\n"
      "Options:\n"
      "  -m, --map=FILE        merge the map file FILE into the components; may be\n"
      "                          repeated: maps are merged in the order given, the\n"
      "                          later one winning\n"
      "  -o, --alt=FILE        write the ALT netlist to FILE\n"
      "  -s, --save-map=FILE   write the map file of the components, after every\n"
      "                          merge, to FILE\n"
      "      --report=FILE     write the revision report of each map merged to FILE:\n"
      "                          the components whose footprint changed, those new\n"
      "                          to the netlist, those gone from it and the map\n"
      "                          lines that could not be read\n"
      "      --rules=FILE      after the maps, give each component without a part\n"
      "                          the part that a rule of FILE names; may be\n"
      "                          repeated: the rules of an earlier FILE win\n"
      "      --save-rules=FILE\n"
      "                          write to FILE the rules that the components\n"
      "                          prove, merged with the rules FILE holds: its\n"
      "                          rules stay unless the components prove another\n"
      "                          part\n"
      "  -c, --check           exit with status 3 while any component has no part or\n"
      "                          is marked NEW\n"
      "  -q, --quiet           print nothing but errors\n");
  help.append(kHelpOption);
  help.append(
      "      --version         print the version and exit\n"
      "\n"
      "Examples:\n"
      "  Merge the map, write the ALT netlist and save the map again, now also listing\n"
      "  the components added since:\n"
      "\n");
  help.append(kPrompt).append("board.net --map board.mpf --alt board.alt --save-map board.mpf\n");
  help.append(
      "\n"
      "  Gate a CI job: status 3 while a component still needs a part:\n"
      "\n");
  help.append(kPrompt).append("--quiet --check --map board.mpf --alt board.alt board.net\n");
  help.append(
      "\n"
      "  Read the netlist from standard input and write the ALT netlist to standard\n"
      "  output; the summary goes to standard error:\n"
      "\n");
  help.append(kPipeExample);
  help.append(
      "\n"
      "Exit status:\n"
      "  0   done\n"
      "  1   a file could not be read or written (\"Error open file: PATH: REASON\",\n"
      "      \"Error write file: PATH: REASON\"), NETLIST has no PARTS section,\n"
      "      NETLIST, a map or a rules file is UTF-16 text (\"PATH: UTF-16 text: ...\"),\n"
      "      or two rules of a rules file give one footprint and remark different\n"
      "      parts (\"PATH: lines 3 and 7 give ...\")\n"
      "  2   usage error\n"
      "  3   --check found components without a part or marked NEW\n");
  return help;
}

// "-" names standard input as NETLIST, map or rules, standard output as any output file.
using tavrino::kStandardStream;

// /dev/stdout is taken as standard output too: as a path it leads to the file that standard
// output has open, which a save would replace, losing what a shell's ">>" appends to.
bool IsStandardOutput(const std::string& path) {
  return path == kStandardStream || path == "/dev/stdout";
}

struct Options {
  std::string netlist;
  std::vector<std::string> maps;
  std::vector<std::string> rules;
  std::string alt;  // empty: not written
  std::string save_map;
  std::string report;
  std::string save_rules;
  bool check = false;
  bool quiet = false;
};

// What the command line asks for once it is read.
enum class Request { kRun, kHelp, kVersion };

// A command line that cannot be run; what() names the problem in one line.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class Switch {
  kMap,
  kAlt,
  kSaveMap,
  kReport,
  kRules,
  kSaveRules,
  kCheck,
  kQuiet,
  kHelp,
  kVersion
};

struct OptionName {
  char short_name;  // 0: none
  std::string_view long_name;
  Switch what;
  bool takes_file;
};

constexpr OptionName kOptionNames[] = {
    {'m', "map", Switch::kMap, true},          {'o', "alt", Switch::kAlt, true},
    {'s', "save-map", Switch::kSaveMap, true}, {0, "report", Switch::kReport, true},
    {0, "rules", Switch::kRules, true},        {0, "save-rules", Switch::kSaveRules, true},
    {'c', "check", Switch::kCheck, false},     {'q', "quiet", Switch::kQuiet, false},
    {'h', "help", Switch::kHelp, false},       {0, "version", Switch::kVersion, false},
};

const OptionName* FindLongOption(std::string_view name) {
  for (const OptionName& option : kOptionNames) {
    if (option.long_name == name) return &option;
  }
  return nullptr;
}

const OptionName* FindShortOption(char name) {
  for (const OptionName& option : kOptionNames) {
    if (option.short_name == name) return &option;
  }
  return nullptr;
}

UsageError NotExpected(const std::string& arg) {
  return UsageError("The following argument was not expected: " + arg);
}

// Stores the FILE of `option`, spelled `spelled` on the command line.
void SetFile(const OptionName& option, const std::string& spelled, const std::string& file,
             Options& options) {
  if (file.empty()) throw UsageError("option " + spelled + " needs a FILE");
  if (option.what == Switch::kMap || option.what == Switch::kRules) {
    (option.what == Switch::kMap ? options.maps : options.rules).push_back(file);
    return;
  }
  std::string& output = option.what == Switch::kAlt       ? options.alt
                        : option.what == Switch::kSaveMap ? options.save_map
                        : option.what == Switch::kReport  ? options.report
                                                          : options.save_rules;
  if (!output.empty()) throw UsageError("option " + spelled + " given more than once");
  output = file;
}

// Sets a flag; help and version end the reading of the command line, as they end the run.
Request SetFlag(const OptionName& option, Options& options) {
  switch (option.what) {
    case Switch::kCheck:
      options.check = true;
      break;
    case Switch::kQuiet:
      options.quiet = true;
      break;
    case Switch::kHelp:
      return Request::kHelp;
    case Switch::kVersion:
      return Request::kVersion;
    default:
      break;
  }
  return Request::kRun;
}

// The output options with the file each names (empty when not given), in the order written.
std::vector<std::pair<std::string_view, const std::string*>> OutputsOf(const Options& options) {
  return {{"--alt", &options.alt},
          {"--save-map", &options.save_map},
          {"--report", &options.report},
          {"--save-rules", &options.save_rules}};
}

// Reads the arguments after the program name in the usual way of command-line tools: options
// and NETLIST in any order, "--opt=FILE" or "--opt FILE", "-oFILE" or "-o FILE", flags combined
// as "-qc", "--" before arguments that are never options. Throws UsageError.
Request ParseCommandLine(const std::vector<std::string>& args, Options& options) {
  bool options_ended = false;
  bool has_netlist = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A FILE may begin with "-" ("-" itself above all), so the next argument is taken as it is.
    auto next_file = [&](const std::string& spelled) -> std::string {
      if (i + 1 == args.size()) throw UsageError("option " + spelled + " needs a FILE");
      return args[++i];
    };

#ifdef _WIN32
    // What Windows' own commands answer with their help.
    if (!options_ended && arg == "/?") return Request::kHelp;
#endif
    if (options_ended || arg == kStandardStream || !arg.starts_with('-')) {
      if (has_netlist) throw NotExpected(arg);
      options.netlist = arg;
      has_netlist = true;
    } else if (arg == "--") {
      options_ended = true;
    } else if (arg.starts_with("--")) {
      const size_t equals = arg.find('=');
      const std::string spelled = arg.substr(0, equals);
      const OptionName* option = FindLongOption(std::string_view(spelled).substr(2));
      if (option == nullptr) throw NotExpected(arg);
      if (option->takes_file) {
        SetFile(*option, spelled,
                equals == std::string::npos ? next_file(spelled) : arg.substr(equals + 1), options);
      } else if (equals != std::string::npos) {
        throw UsageError("option " + spelled + " takes no value");
      } else if (Request request = SetFlag(*option, options); request != Request::kRun) {
        return request;
      }
    } else {
      for (size_t k = 1; k < arg.size(); ++k) {
        const OptionName* option = FindShortOption(arg[k]);
        if (option == nullptr) throw NotExpected(arg);
        const std::string spelled = {'-', arg[k]};
        if (option->takes_file) {
          SetFile(*option, spelled, k + 1 < arg.size() ? arg.substr(k + 1) : next_file(spelled),
                  options);
          break;
        }
        if (Request request = SetFlag(*option, options); request != Request::kRun) return request;
      }
    }
  }

  if (!has_netlist) throw UsageError("NETLIST is required");
  int readers_of_input = options.netlist == kStandardStream;
  for (const std::string& map : options.maps) readers_of_input += map == kStandardStream;
  int rules_from_input = 0;
  for (const std::string& rules : options.rules) rules_from_input += rules == kStandardStream;
  if (readers_of_input + rules_from_input > 1) {
    throw UsageError(rules_from_input == 0
                         ? "standard input (\"-\") can be read only once: by NETLIST or one --map"
                         : "standard input (\"-\") can be read only once: by NETLIST, one --map "
                           "or one --rules");
  }
  // The message names the first two outputs that ask for it.
  std::vector<std::string_view> to_standard_output;
  for (const auto& [name, path] : OutputsOf(options)) {
    if (IsStandardOutput(*path)) to_standard_output.push_back(name);
  }
  if (to_standard_output.size() > 1) {
    throw UsageError("standard output (\"-\") can take only one of " +
                     std::string(to_standard_output[0]) + " and " +
                     std::string(to_standard_output[1]));
  }
  if (!options.report.empty() && options.maps.empty()) {
    throw UsageError("option --report needs a --map to report on");
  }
  return Request::kRun;
}

// Errors are the last thing a run says: a failure to write them has nobody left to be told.
void PrintToStandardError(std::string_view text) {
  (void)tavrino::WriteText(tavrino::TextStream::kError, text);
}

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

// Scripts read the summary and the help from standard output, so a failed write of them fails
// the run like that of a file.
int PrintToStandardOutput(std::string_view text) {
  const FileResult result = tavrino::WriteText(tavrino::TextStream::kOutput, text);
  return result.ok() ? kDone : FileError(result);
}

// The merge report names the file as it was given and the line by its number, so that
// editors and CI logs can jump to it.
void ReportMapProblems(const std::string& map_path,
                       const std::vector<tavrino::MapLineProblem>& problems) {
  std::string report;
  // A line is the path and some forty bytes, more only for long references.
  report.reserve(problems.size() * (map_path.size() + 48));
  char number[16];
  for (const tavrino::MapLineProblem& problem : problems) {
    const char* number_end = std::to_chars(number, number + sizeof number, problem.line_number).ptr;
    report.append(map_path).append(":").append(number, static_cast<size_t>(number_end - number));
    report.append(": ");
    tavrino::DescribeProblem(problem, report);
    report.append("\n");
  }
  PrintToStandardError(report);
}

// Reported as the map's lines are.
void ReportRuleProblems(const std::string& rules_path,
                        const std::vector<tavrino::RuleLineProblem>& problems) {
  std::string report;
  for (const tavrino::RuleLineProblem& problem : problems) {
    report.append(rules_path).append(":").append(std::to_string(problem.line_number)).append(": ");
    report.append(tavrino::DescribeFault(problem.fault)).append("\n");
  }
  PrintToStandardError(report);
}

// A file as the revision report names it: by its name alone, as the window names it, so that
// both write the same bytes for the same files.
std::string_view NameInReport(const std::string& path) {
  return path == kStandardStream ? std::string_view("standard input") : tavrino::NamePart(path);
}

// What the rules did and found, for the summary.
struct RulesSummary {
  int named = 0;
  tavrino::RulesFileUpdate saved;
  std::vector<tavrino::LeftOutRule> left_out;
};

// A row that the summary lists: one without a part, or marked NEW.
struct ListedRow {
  int row;
  bool marked_new;
};

// The rows to list, in table order, and their counts.
std::vector<ListedRow> RowsToList(const ComponentTable& table, tavrino::PartCounts& counts) {
  std::vector<ListedRow> listed;
  counts = {};
  for (int row = 1; row < table.RowCount(); ++row) {
    const tavrino::PartState state = table.PartStateOf(row);
    if (state == tavrino::PartState::kNamed) continue;
    const bool marked_new = state == tavrino::PartState::kMarkedNew;
    listed.push_back({row, marked_new});
    ++(marked_new ? counts.marked_new : counts.no_part);
  }
  return listed;
}

std::string Summary(const ComponentTable& table, int components,
                    const std::vector<ListedRow>& listed, tavrino::PartCounts counts,
                    const Options& options, const RulesSummary& rules) {
  std::string out = "Components : " + std::to_string(components) + "\n" +
                    "No parts :" + std::to_string(counts.no_part) + "\n" +
                    "New :" + std::to_string(counts.marked_new) + "\n";
  if (!options.rules.empty()) out += "Named by rules :" + std::to_string(rules.named) + "\n";
  if (!options.save_rules.empty()) {
    out += "Rules saved :" + std::to_string(rules.saved.rules) + " (" +
           std::to_string(rules.saved.added) + " new, " + std::to_string(rules.saved.changed) +
           " changed, " + std::to_string(rules.left_out.size()) + " left out)\n";
  }
  // One line each, some thirty bytes, written straight into the string, which grows when a line
  // would not fit. The references lie all over the netlist: each is asked for some lines
  // ahead, so that the cache misses overlap.
  constexpr size_t kAhead = 8;
  constexpr size_t kMostDigits = 10;  // of a row number
  size_t used = out.size();
  out.resize(used + 40 * listed.size());
  for (size_t i = 0; i < listed.size(); ++i) {
    if (i + kAhead < listed.size()) {
      __builtin_prefetch(table.Cell(tavrino::kRefDes, listed[i + kAhead].row).data());
    }
    const int row = listed[i].row;
    const std::string_view label = listed[i].marked_new ? "NEW: row " : "no part: row ";
    const std::string_view reference = tavrino::ReferenceAsShown(table.Cell(tavrino::kRefDes, row));
    // The remark is where the netlist carries the value, which a rule for the row needs; the
    // footprint then stands without its blanks, as the rule gives it.
    const std::string_view remark = tavrino::WithoutOuterBlanks(table.Cell(tavrino::kRemark, row));
    const std::string_view footprint =
        remark.empty() ? table.Cell(tavrino::kFootPrint, row)
                       : tavrino::WithoutOuterBlanks(table.Cell(tavrino::kFootPrint, row));
    const size_t most =
        label.size() + kMostDigits + reference.size() + footprint.size() + remark.size() + 6;
    if (out.size() - used < most) out.resize(std::max(2 * out.size(), used + most));
    char* to = tavrino::PutBytes(out.data() + used, label);
    to = std::to_chars(to, to + kMostDigits, row).ptr;
    *to++ = ' ';
    to = tavrino::PutBytes(to, reference);
    *to++ = ' ';
    to = tavrino::PutBytes(to, footprint);
    if (!remark.empty()) {
      to = tavrino::PutBytes(to, " (");
      to = tavrino::PutBytes(to, remark);
      *to++ = ')';
    }
    *to++ = '\n';
    used = static_cast<size_t>(to - out.data());
  }
  out.resize(used);
  for (const tavrino::LeftOutRule& left_out : rules.left_out) {
    out.append("left out: ").append(tavrino::DescribeLeftOut(left_out)).append("\n");
  }
  return out;
}

// Read byte by byte, UTF-16 would be a file without a PARTS section or a map whose every line
// fails: the file is refused as a whole, before anything is written.
int RefuseUtf16Text(const std::string& path) {
  PrintToStandardError("tavrino-cli: " + path + ": " + std::string(tavrino::kUtf16TextMessage) +
                       "\n");
  return kFileFailed;
}

// Merges each map in turn, with the revision report of each when one is asked for. The merged
// parts are named where they stand in the maps, which `map_files` keeps open for as long as
// the table lives.
int MergeMaps(const Options& options, ComponentTable& table,
              std::deque<tavrino::InputFile>& map_files, std::string& report) {
  for (const std::string& map_path : options.maps) {
    tavrino::InputFile& map = map_files.emplace_back();
    if (FileResult read = ReadInput(map_path, map); !read.ok()) return FileError(read);
    if (tavrino::IsUtf16Text(map.Bytes())) return RefuseUtf16Text(map_path);
    std::vector<tavrino::MapLineProblem> problems;
    if (options.report.empty()) {
      table.ShareBytes(tavrino::SharedBytes(nullptr, map.Bytes()));
      problems = tavrino::MergeMapFile(map.Bytes(), table);
    } else {
      tavrino::RevisionMerge revision = tavrino::MergeMapFileWithReport(map.Bytes(), table);
      tavrino::ApplyPartChanges(table, revision.merge.changes, /*undo=*/false);
      problems = std::move(revision.merge.problems);
      if (!report.empty()) report.append("\r\n");
      tavrino::WriteRevisionReport(revision.report, NameInReport(options.netlist),
                                   NameInReport(map_path), report);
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
    if (tavrino::IsUtf16Text(file.Bytes())) return RefuseUtf16Text(rules_path);
    const tavrino::PartRules rules = tavrino::ReadPartRules(file.Bytes());
    if (!options.quiet) ReportRuleProblems(rules_path, rules.problems);
    if (!rules.conflicts.empty()) {
      std::string message;
      for (const tavrino::RuleConflict& conflict : rules.conflicts) {
        message.append("tavrino-cli: ").append(rules_path).append(": ");
        message.append(tavrino::DescribeConflict(conflict)).append("\n");
      }
      PrintToStandardError(message);
      return kFileFailed;
    }
    const std::vector<tavrino::PartChange> changes = tavrino::ApplyPartRules(table, rules.rules);
    tavrino::ApplyPartChanges(table, changes, /*undo=*/false);
    summary.named += static_cast<int>(changes.size());
  }
  return kDone;
}

// The rules file that --save-rules writes: the rules the table proves, merged with those of the
// file it replaces.
int MakeRulesFile(const Options& options, const ComponentTable& table, RulesSummary& summary,
                  std::string& out) {
  std::string existing;
  if (!IsStandardOutput(options.save_rules)) {
    if (FileResult read = tavrino::ReadFileToReplace(options.save_rules, existing); !read.ok()) {
      return FileError(read);
    }
    // Merged byte by byte, UTF-16 rules would be kept as lines that hold no rule, and the
    // proven ones appended in another encoding.
    if (tavrino::IsUtf16Text(existing)) return RefuseUtf16Text(options.save_rules);
  }
  tavrino::ProvenRules proven = tavrino::ProveRules(table);
  summary.saved = tavrino::WriteRulesFile(existing, proven.rules, out);
  summary.left_out = std::move(proven.left_out);
  return kDone;
}

int Run(const Options& options) {
  // Refused before anything is read or written: the output would destroy the only copy of
  // the netlist that the run reads from.
  for (const auto& [name, output] : OutputsOf(options)) {
    if (!output->empty() && !IsStandardOutput(*output) && options.netlist != kStandardStream &&
        tavrino::IsSameFile(*output, options.netlist)) {
      PrintToStandardError("tavrino-cli: refusing to write over the netlist: " + *output + "\n");
      return kFileFailed;
    }
  }

  tavrino::InputFile netlist_file;
  if (FileResult read = ReadInput(options.netlist, netlist_file); !read.ok()) {
    return FileError(read);
  }
  const std::string_view netlist = netlist_file.Bytes();
  if (tavrino::IsUtf16Text(netlist)) return RefuseUtf16Text(options.netlist);
  // Any text file would otherwise pass as a board of 0 components, and a CI gate with it.
  if (!tavrino::HasPartsSection(netlist)) {
    PrintToStandardError("tavrino-cli: " + options.netlist + ": no PARTS section\n");
    return kFileFailed;
  }
  // The cells point into the netlist and the maps as they were mapped: the files outlive the
  // table.
  std::deque<tavrino::InputFile> map_files;
  ComponentTable table(1);
  const int components = tavrino::ReadNetlist(tavrino::SharedBytes(nullptr, netlist), table);

  std::string report;
  if (int status = MergeMaps(options, table, map_files, report); status != kDone) return status;
  RulesSummary rules;
  if (int status = ApplyRules(options, table, rules); status != kDone) return status;
  std::string rules_file;
  if (!options.save_rules.empty()) {
    if (int status = MakeRulesFile(options, table, rules, rules_file); status != kDone) {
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
    if (FileResult staged = StageOutput(options.save_rules, rules_file, saves); !staged.ok()) {
      return FileError(staged);
    }
  }
  // Made while the disk takes the files staged, and printed once they are in place.
  tavrino::PartCounts counts;
  std::string summary;
  if (!options.quiet) {
    const std::vector<ListedRow> listed = RowsToList(table, counts);
    summary = Summary(table, components, listed, counts, options, rules);
  } else if (options.check) {
    counts = tavrino::CountParts(table);
  }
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
  if (options.check && counts.no_part + counts.marked_new > 0) return kNeedsAttention;
  return kDone;
}

}  // namespace

int main(int argc, char** argv) {
  tavrino::UseBinaryStandardStreams();
  Options options;
  Request request;
  try {
    request = ParseCommandLine(tavrino::Utf8Arguments(argc, argv), options);
  } catch (const UsageError& error) {
    PrintToStandardError("tavrino-cli: " + std::string(error.what()) +
                         "\nTry 'tavrino-cli --help' for more information.\n");
    return kUsage;
  }
  switch (request) {
    case Request::kHelp:
      return PrintToStandardOutput(HelpText());
    case Request::kVersion:
      return PrintToStandardOutput("tavrino-cli " TAVRINO_VERSION "\n");
    case Request::kRun:
      break;
  }
  return Run(options);
}
